#pragma once
// Asynchronous scene loads that wait, once their data is in, until their caller allows the
// switch (the activation condition), optionally covered by the transition screen
// (LoadingTransitionManager). One SceneInfo entry per load under way or prepared; entries are
// found by name as a substring ("Level_1" also matches "Level_10"). Process-wide hooks run just
// before a load is allowed to switch and after it has switched. Messages go to VLogger channel
// "SceneLoadManager".
//
// A scene-component singleton. For the end wait and end actions of a load to run, the manager
// (and the transition screen) must outlive the switch: the scene set-up keeps their object
// across loads.
//
// A load that cannot start (a name not in the build list) or whose scene fails to build logs an
// error, drops its entry and, when the transition screen covers it, closes the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/SceneInfo.h"
#include "core/scene/TransitionType.h"
#include "core/base/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/Fwd.h"

namespace Engine {
class Scene;
}

namespace Vankit::SceneSystem {

class SceneLoadManager : public Core::SingletonComponent<SceneLoadManager> {
public:
    static constexpr const char* kTypeName = "SceneLoadManager";
    static constexpr const char* kChannel = "SceneLoadManager";
    using Action = std::function<void()>;
    using LoadSceneMode = Engine::LoadMode;

    TransitionType transitionType = TransitionType::Zoom;
    // Seconds between a load's switch and its end actions, for calls that pass 0 or less.
    float delayTimeCallbackEndLoadScene = 0;
    std::vector<std::shared_ptr<SceneInfo>> listSceneInfo;

    // Process-wide hooks; the two without "DontReset" are cleared after each run. A process reset
    // clears all four.
    static inline Action callbackBeforeActiveSceneDontReset;
    static inline Action callbackBeforeActiveScene;
    static inline Action callbackAfterActiveSceneDontReset;
    static inline Action callbackAfterActiveScene;

    // Loads. `delay` 0 or less: delayTimeCallbackEndLoadScene. A covered load (useTransitionFX)
    // starts once the transition screen's in-animation has ended and always switches when ready.
    void LoadSceneWithName(std::string nameScene, bool conditionActiveScene, LoadSceneMode loadSceneMode,
                           bool useTransitionFX, float delayTimeCallbackEndLoadScene);
    void LoadSceneHome(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX, float delay);
    void LoadSceneGamePlay(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX, float delay);
    void LoadCurrentScene(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX, float delay);
    // "Level_" followed by the level number.
    void LoadSceneLevel(int level, bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX,
                        float delay);
    // The scene at that build index; an index outside the build list logs an error and loads nothing.
    void LoadSceneWithIndex(int sceneIndex, bool conditionActiveScene, LoadSceneMode loadSceneMode,
                            bool useTransitionFX, float delay);

    // Lets a prepared load switch (as SetConditionActiveScene with true); no entry: nothing.
    void SetActiveScene(std::string nameScene);
    void SetConditionActiveScene(std::string nameScene, bool conditionActiveScene);
    // The first entry whose name contains `nameScene`; null when none.
    std::shared_ptr<SceneInfo> GetSceneInfo(const std::string& nameScene) const;
    // Removes the last entry whose name contains `nameScene`.
    void RemoveSceneInfo(const std::string& nameScene);
    // Starts the load routine unless the matching entry already has an operation.
    void LoadAsyncScene(std::string nameScene, LoadSceneMode loadSceneMode, float delayTimeCallbackEndLoadScene);
    void ActiveTransitionLoadScene(Action callBack);
    static void DisableTransitionLoadScene(Action callBack);
    // The "DontReset" hook, then the one-shot hook (cleared); SetBeforeActiveScene then kills
    // every running tween.
    static void SetBeforeActiveScene();
    static void SetAfterActiveScene();
    void SetDelayTimeCallbackEndLoadScene(float seconds) { delayTimeCallbackEndLoadScene = seconds; }
    void SetTransitionType(TransitionType type) { transitionType = type; }

    // Unloads a loaded scene; the callback runs once it is gone.
    void UnloadSceneWithName(std::string nameScene, Action callBack);

    // Queries over the engine's build list and loaded scenes. A scene handle is null when that
    // scene is not loaded.
    static int TotalSceneInBuild();
    static Engine::Scene* GetSceneByBuildIndex(int buildIndex);
    static Engine::Scene* GetSceneByName(const std::string& nameScene);
    // "" for an index outside the build list.
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    // -1 for a name not in the build list.
    static int GetSceneBuildIndexByName(const std::string& nameScene);
    // Of the active scene: -1 and "" when there is none.
    static int GetCurrentSceneBuildIndex();
    static std::string GetCurrentSceneName();
    // One handle per build index, 0 to TotalSceneInBuild() - 1.
    static std::vector<Engine::Scene*> ListAllSceneInBuild();
    // True when the build list has that scene.
    static bool HaveScene(const std::string& nameScene);
    static bool HaveScene(int buildIndex);

    // The hooks' reset on process reset (done by RegisterTypes; safe to call again).
    static void RegisterProcessState();

    static void DeclareFields(Engine::Serial::TableBuilder<SceneLoadManager>& t);

private:
    // The covered load once the in-animation has ended.
    void StartCoveredLoad(std::string nameScene, LoadSceneMode loadSceneMode, float delay);
    Engine::Routine WaitLoadAsyncScene(std::string nameScene, LoadSceneMode loadSceneMode, float delay);
    Engine::Routine WaitUnloadAsyncScene(std::string nameScene, Action callBack);
    // Drops `entry` and, when the transition screen covers it, closes the screen.
    void AbandonLoad(const std::shared_ptr<SceneInfo>& entry);
    void RemoveEntry(const std::shared_ptr<SceneInfo>& entry);
};

}  // namespace Vankit::SceneSystem
