/*
 * Runs each load as a routine that shares a SceneInfo entry with the rest of the manager. The
 * entry has to exist first, so LoadSceneWithName sets its condition before it calls
 * LoadAsyncScene. The routine holds the switch back, polls once a frame until the condition allows
 * it, then waits, runs the entry's end action and drops the entry. Changing the condition from
 * outside therefore steers a load already running. A covered load starts from the transition
 * screen's callback and closes the screen through its end action.
 */
#include "core/scene/SceneLoadManager.h"

#include <algorithm>
#include <utility>

#include "core/SceneName.h"
#include "core/logger/VLogger.h"
#include "core/scene/LoadingTransitionManager.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace Vankit::SceneSystem {

using Logger::VLogger;

namespace {
bool Matches(const SceneInfo& entry, const std::string& nameScene) {
    // The stored name is searched for the requested one, not the reverse: asking for "Level_1"
    // finds an entry "Level_10", but asking for "Level_10" does not find an entry "Level_1".
    return entry.sceneName.find(nameScene) != std::string::npos;
}

// Stored as an entry's end action. It reads the hooks when the load ends, so hooks set while the
// load is running still count.
void AfterActiveSceneStep() { SceneLoadManager::SetAfterActiveScene(); }

// The transition screen when one is alive (never searched for, never made).
LoadingTransitionManager* LiveTransition() {
    if (!LoadingTransitionManager::IsInstanceValid()) return nullptr;
    return LoadingTransitionManager::Instance().get();
}

bool FadeProgressRunning(LoadingTransitionManager* screen) {
    return screen && screen->currentTransitionTypeRunning == TransitionType::FadeProgress;
}
}  // namespace

void SceneLoadManager::RegisterProcessState() {
    Engine::ProcessState::Register("Vankit.SceneLoadManager.Hooks", [] {
        callbackBeforeActiveSceneDontReset = nullptr;
        callbackBeforeActiveScene = nullptr;
        callbackAfterActiveSceneDontReset = nullptr;
        callbackAfterActiveScene = nullptr;
    });
}

// ---- loads ----

void SceneLoadManager::LoadSceneWithName(std::string nameScene, bool conditionActiveScene, LoadSceneMode loadSceneMode,
                                         bool useTransitionFX, float delay) {
    if (nameScene.empty()) {
        // An empty name would match every entry.
        VLogger::LogError("Scene name is empty: nothing to load", kChannel);
        return;
    }
    // With a default of 1.5, a delay of 0 waits 1.5 seconds and a delay of 0.2 waits 0.2.
    if (delay <= 0) delay = delayTimeCallbackEndLoadScene;
    if (!useTransitionFX) {
        // Creates or updates the entry that LoadAsyncScene looks up. With false the load runs but
        // stops short of the switch until SetActiveScene. If that scene is already loading, only
        // the condition changes and no second load starts.
        SetConditionActiveScene(nameScene, conditionActiveScene);
        LoadAsyncScene(nameScene, loadSceneMode, delay);
        return;
    }
    // The in-animation takes time and the manager may be destroyed meanwhile, so the callback
    // holds a weak handle and does nothing once the manager is gone.
    Engine::Ref<SceneLoadManager> self(this);
    ActiveTransitionLoadScene([self, nameScene, loadSceneMode, delay] {
        if (SceneLoadManager* manager = self.get()) manager->StartCoveredLoad(nameScene, loadSceneMode, delay);
    });
}

void SceneLoadManager::StartCoveredLoad(std::string nameScene, LoadSceneMode loadSceneMode, float delay) {
    // Has to be read before the next call, which adds an entry when none matches.
    const bool existed = GetSceneInfo(nameScene) != nullptr;
    SetConditionActiveScene(nameScene, true);
    std::shared_ptr<SceneInfo> entry = GetSceneInfo(nameScene);
    if (!entry) return;
    entry->coveredByTransition = true;
    // SetConditionActiveScene has just put the after-switch hooks here, so they run first and the
    // screen opens only after them. Because that call replaces the end action each time, repeated
    // covered calls do not stack up several closings.
    Action previous = std::move(entry->callbackEndLoadScene);
    entry->callbackEndLoadScene = [previous = std::move(previous)] {
        if (previous) previous();
        DisableTransitionLoadScene(nullptr);
    };
    // An entry without an operation has no load running that would close the screen.
    if (!existed || !entry->loadingOperation) LoadAsyncScene(nameScene, loadSceneMode, delay);
}

void SceneLoadManager::LoadSceneHome(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX,
                                     float delay) {
    LoadSceneWithName(Core::SceneName::nameSceneHome, conditionActiveScene, loadSceneMode, useTransitionFX, delay);
}

void SceneLoadManager::LoadSceneGamePlay(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX,
                                         float delay) {
    LoadSceneWithName(Core::SceneName::nameSceneGamePlay, conditionActiveScene, loadSceneMode, useTransitionFX, delay);
}

void SceneLoadManager::LoadCurrentScene(bool conditionActiveScene, LoadSceneMode loadSceneMode, bool useTransitionFX,
                                        float delay) {
    // With no active scene the name is empty, which LoadSceneWithName rejects with a logged error.
    LoadSceneWithName(GetCurrentSceneName(), conditionActiveScene, loadSceneMode, useTransitionFX, delay);
}

void SceneLoadManager::LoadSceneLevel(int level, bool conditionActiveScene, LoadSceneMode loadSceneMode,
                                      bool useTransitionFX, float delay) {
    // Level 3 gives "Level_3". The number is not checked here; a level outside the build list is
    // reported when the load routine tries to start it.
    LoadSceneWithName(Core::SceneName::nameSceneLevel + std::to_string(level), conditionActiveScene, loadSceneMode,
                      useTransitionFX, delay);
}

void SceneLoadManager::LoadSceneWithIndex(int sceneIndex, bool conditionActiveScene, LoadSceneMode loadSceneMode,
                                          bool useTransitionFX, float delay) {
    // Checked before the name is looked up, because a bad index yields an empty name and the log
    // would then complain about the name instead of the index.
    if (!HaveScene(sceneIndex)) {
        VLogger::LogError("Scene with build index " + std::to_string(sceneIndex) + " is not in the build list",
                          kChannel);
        return;
    }
    LoadSceneWithName(GetSceneNameByBuildIndex(sceneIndex), conditionActiveScene, loadSceneMode, useTransitionFX,
                      delay);
}

void SceneLoadManager::LoadAsyncScene(std::string nameScene, LoadSceneMode loadSceneMode, float delay) {
    std::shared_ptr<SceneInfo> entry = GetSceneInfo(nameScene);
    if (!entry) {
        VLogger::LogError("Scene " + nameScene + " has no load entry", kChannel);
        return;
    }
    if (entry->loadingOperation) return;  // a load of that scene is running
    StartRoutine(WaitLoadAsyncScene(std::move(nameScene), loadSceneMode, delay));
}

Engine::Routine SceneLoadManager::WaitLoadAsyncScene(std::string nameScene, LoadSceneMode loadSceneMode, float delay) {
    // The routine keeps its own shared pointer, so the entry stays valid here even if
    // RemoveSceneInfo takes it off the list during the load.
    std::shared_ptr<SceneInfo> entry = GetSceneInfo(nameScene);
    if (!entry) co_return;
    VLogger::LogInfo("Scene " + nameScene + " is loading...", kChannel);
    Engine::AsyncOperation operation = Engine::SceneManager::Main().LoadSceneAsync(nameScene, loadSceneMode);
    if (!operation) {
        VLogger::LogError("Scene " + nameScene + " is Null", kChannel);
        AbandonLoad(entry);
        co_return;
    }
    entry->loadingOperation = operation;
    // Set before the start callback and the first poll, so the scene cannot switch until the loop
    // has read the condition.
    operation.SetAllowSceneActivation(false);
    if (entry->callbackStartLoadScene) entry->callbackStartLoadScene();
    while (true) {
        // Tested before isDone, so an operation that reports both failed and done takes the error
        // path and its end action does not run.
        if (operation.failed()) {
            VLogger::LogError("Scene " + nameScene + " failed to load: " + operation.error(), kChannel);
            AbandonLoad(entry);
            co_return;
        }
        if (operation.isDone()) break;
        // The condition is read again each frame, which is how SetActiveScene releases a waiting
        // load: at 0.95 with false the loop keeps turning, and with true the switch is allowed.
        // Permission is not withdrawn afterwards, so setting the condition back to false then has
        // no effect.
        if (operation.progress() >= 0.9f && entry->conditionActiveScene) operation.SetAllowSceneActivation(true);
        // Looked up again each frame, since the screen can appear or be destroyed while the load
        // runs.
        if (LoadingTransitionManager* screen = LiveTransition(); FadeProgressRunning(screen))
            screen->FillLoading(operation.progress(), nullptr);
        co_await Engine::NextFrame{};
    }
    // The loop leaves before drawing the finished state, so the bar is brought to 100% here.
    if (LoadingTransitionManager* screen = LiveTransition(); FadeProgressRunning(screen))
        screen->FillLoading(1, nullptr);
    // Counts real time, so a paused or slowed game does not stretch the wait.
    const Engine::WaitForSecondsRealtime endWait{delay};
    co_await endWait;
    if (entry->callbackEndLoadScene) {
        // Runs a copy, because a hook called from it may set the condition again and so replace
        // the entry's action while it is executing.
        Action end = entry->callbackEndLoadScene;
        end();
    }
    // Dropped last, so the end action can still find the entry by name.
    RemoveEntry(entry);
}

// Serves both failure exits of the load routine. The end action that would normally close the
// screen is skipped there, so the screen is closed directly.
void SceneLoadManager::AbandonLoad(const std::shared_ptr<SceneInfo>& entry) {
    RemoveEntry(entry);
    if (entry->coveredByTransition) DisableTransitionLoadScene(nullptr);
}

void SceneLoadManager::RemoveEntry(const std::shared_ptr<SceneInfo>& entry) {
    // Compares the pointer, not the name, since a name search could hit another scene's entry. An
    // entry already removed is simply not found.
    auto it = std::find(listSceneInfo.begin(), listSceneInfo.end(), entry);
    if (it != listSceneInfo.end()) listSceneInfo.erase(it);
}

// ---- activation condition and hooks ----

void SceneLoadManager::SetActiveScene(std::string nameScene) {
    // Without this test SetConditionActiveScene would create an entry for a load nobody prepared,
    // run the before-switch hooks and kill the tweens.
    if (!GetSceneInfo(nameScene)) return;
    SetConditionActiveScene(std::move(nameScene), true);
}

void SceneLoadManager::SetConditionActiveScene(std::string nameScene, bool conditionActiveScene) {
    // The before-switch hooks run now, when permission is given, even if the data is not in yet;
    // each call with true runs them again. They come before the lookup, so changes they make to
    // the list are seen below.
    if (conditionActiveScene) SetBeforeActiveScene();
    if (std::shared_ptr<SceneInfo> entry = GetSceneInfo(nameScene)) {
        // Allowing the switch replaces the end action; disallowing it leaves the action as it is.
        // A new entry made with false has no end action until it is allowed.
        if (conditionActiveScene) entry->callbackEndLoadScene = AfterActiveSceneStep;
        entry->conditionActiveScene = conditionActiveScene;
        return;
    }
    auto entry = std::make_shared<SceneInfo>();
    entry->sceneName = std::move(nameScene);
    entry->conditionActiveScene = conditionActiveScene;
    if (conditionActiveScene) entry->callbackEndLoadScene = AfterActiveSceneStep;
    listSceneInfo.push_back(std::move(entry));
}

std::shared_ptr<SceneInfo> SceneLoadManager::GetSceneInfo(const std::string& nameScene) const {
    for (const auto& entry : listSceneInfo)
        if (Matches(*entry, nameScene)) return entry;
    return nullptr;
}

void SceneLoadManager::RemoveSceneInfo(const std::string& nameScene) {
    for (auto it = listSceneInfo.rbegin(); it != listSceneInfo.rend(); ++it)
        if (Matches(**it, nameScene)) {
            // A reverse iterator's base() is one past the element it refers to, hence the extra
            // step. With three entries and a match on the last, it.base() is end() and
            // std::next(it).base() is index 2. The loop must stop here, as erase invalidates the
            // iterators.
            listSceneInfo.erase(std::next(it).base());
            return;
        }
}

void SceneLoadManager::SetBeforeActiveScene() {
    if (callbackBeforeActiveSceneDontReset) {
        // Copied first, so the hook may replace or clear its own slot while it runs.
        Action hook = callbackBeforeActiveSceneDontReset;
        hook();
    }
    // The slot is emptied before the call, so a hook that stores a new one-shot keeps it for the
    // next run.
    if (Action hook = std::exchange(callbackBeforeActiveScene, nullptr)) hook();
    // Comes last, so tweens started by the hooks above are killed as well.
    Engine::Tweens::KillAll();
}

void SceneLoadManager::SetAfterActiveScene() {
    if (callbackAfterActiveSceneDontReset) {
        Action hook = callbackAfterActiveSceneDontReset;
        hook();
    }
    // Same order as before the switch, but tweens are left running, so these hooks can start
    // animations in the new scene.
    if (Action hook = std::exchange(callbackAfterActiveScene, nullptr)) hook();
}

// ---- transition screen ----

void SceneLoadManager::ActiveTransitionLoadScene(Action callBack) {
    if (LoadingTransitionManager* screen = LiveTransition()) {
        // The callback goes in as the end of the in-animation, so a covered load starts only once
        // the old scene is hidden. Without a screen it runs at once and the load still goes ahead.
        screen->ActiveLoading(transitionType, nullptr, std::move(callBack));
        return;
    }
    if (callBack) callBack();
}

void SceneLoadManager::DisableTransitionLoadScene(Action callBack) {
    // Being static, this can be called from a stored end action that holds no manager. The
    // callback waits for the end of the out-animation, or runs at once without a screen.
    if (LoadingTransitionManager* screen = LiveTransition()) {
        screen->DisableLoading(nullptr, std::move(callBack));
        return;
    }
    if (callBack) callBack();
}

// ---- unloads ----

void SceneLoadManager::UnloadSceneWithName(std::string nameScene, Action callBack) {
    Engine::Scene* scene = GetSceneByName(nameScene);
    // A scene that is not loaded or is marked changed is left alone, and the callback is dropped
    // without being run.
    if (!scene || Engine::SceneManager::Main().IsSceneMarkedChanged(*scene)) {
        VLogger::LogError("Scene " + nameScene + " does not exist or has been activated", kChannel);
        return;
    }
    StartRoutine(WaitUnloadAsyncScene(std::move(nameScene), std::move(callBack)));
}

Engine::Routine SceneLoadManager::WaitUnloadAsyncScene(std::string nameScene, Action callBack) {
    // The load entry goes first and stays gone even when the unload cannot start. In that case the
    // callback does not run.
    RemoveSceneInfo(nameScene);
    Engine::AsyncOperation operation = Engine::SceneManager::Main().UnloadSceneAsync(nameScene);
    if (!operation) {
        VLogger::LogError("Scene " + nameScene + " is Null", kChannel);
        co_return;
    }
    while (!operation.isDone()) co_await Engine::NextFrame{};
    if (callBack) callBack();
    VLogger::LogInfo("Scene " + nameScene + " is unloaded!!!", kChannel);
}

// ---- queries ----

int SceneLoadManager::TotalSceneInBuild() {
    return static_cast<int>(Engine::SceneManager::Main().BuildList().size());
}

Engine::Scene* SceneLoadManager::GetSceneByBuildIndex(int buildIndex) {
    if (!HaveScene(buildIndex)) return nullptr;
    for (Engine::Scene* scene : Engine::World::Main().LoadedScenes())
        if (scene->buildIndex() == buildIndex) return scene;
    return nullptr;
}

Engine::Scene* SceneLoadManager::GetSceneByName(const std::string& nameScene) {
    return Engine::World::Main().FindScene(nameScene);
}

std::string SceneLoadManager::GetSceneNameByBuildIndex(int buildIndex) {
    if (!HaveScene(buildIndex)) return "";
    // The range test above matters for the cast: a negative index would turn into a huge unsigned
    // one.
    return Engine::SceneManager::Main().BuildList()[static_cast<std::size_t>(buildIndex)];
}

int SceneLoadManager::GetSceneBuildIndexByName(const std::string& nameScene) {
    return Engine::SceneManager::Main().BuildIndexOf(nameScene);
}

int SceneLoadManager::GetCurrentSceneBuildIndex() {
    Engine::Scene* active = Engine::SceneManager::Main().ActiveScene();
    return active ? active->buildIndex() : -1;
}

std::string SceneLoadManager::GetCurrentSceneName() {
    Engine::Scene* active = Engine::SceneManager::Main().ActiveScene();
    return active ? active->name() : "";
}

std::vector<Engine::Scene*> SceneLoadManager::ListAllSceneInBuild() {
    std::vector<Engine::Scene*> scenes;
    const int count = TotalSceneInBuild();
    // Scenes that are not loaded keep their place as null: with three in the build list and only
    // index 1 loaded, the result is null, the scene, null. Callers must test each handle.
    for (int i = 0; i < count; ++i) scenes.push_back(GetSceneByBuildIndex(i));
    return scenes;
}

bool SceneLoadManager::HaveScene(const std::string& nameScene) { return GetSceneBuildIndexByName(nameScene) >= 0; }

// With three scenes in the build list, 0 to 2 pass, while -1 and 3 do not.
bool SceneLoadManager::HaveScene(int buildIndex) { return buildIndex >= 0 && buildIndex < TotalSceneInBuild(); }

void SceneLoadManager::DeclareFields(Engine::Serial::TableBuilder<SceneLoadManager>& t) {
    // Only these two settings come from scene data; the entry list and the static hooks exist at
    // run time only.
    t.Field("transitionType", &SceneLoadManager::transitionType)
        .Field("delayTimeCallbackEndLoadScene", &SceneLoadManager::delayTimeCallbackEndLoadScene)
        .Duration();

}

}  // namespace Vankit::SceneSystem
