#pragma once
// Scene loading by name or build index. Scenes are made by builders registered by name; a
// listed name with no code builder loads assets/scenes/<Name>.json (SceneFile). A name or index
// not in the build list gives no load. Loads activate in phase 4 of the next frame; LoadNow
// activates at once (boot, tests). Asynchronous loads and unloads (AsyncOperation.h) advance in
// phase 4 too, after the queued loads, in the order they were made. Build checks run on every
// built scene before it activates; a failing check is a build failure (the load is dropped).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/object/Event.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/World.h"

namespace Engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static SceneManager& Main();

    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;  // -1 when not listed
    void RegisterBuilder(std::string name, Builder builder);
    bool HasBuilder(std::string_view name) const;
    // The assets folder of scene files, prefabs and resources (Resources::SetAssetsRoot).
    void SetAssetsRoot(std::string dir);
    const std::string& AssetsRoot() const;

    // Queues a load for the next frame's activation phase; false (with an error) when not listed.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // Builds and activates at once.
    Scene* LoadNow(std::string_view name, LoadMode mode = LoadMode::Single);
    // Phase 4: activates the queued loads in order, then advances the asynchronous operations.
    void ActivatePending();
    bool HasPending() const { return !pending_.empty(); }

    // An asynchronous load (see AsyncOperation.h); an empty operation (with the error logged)
    // when the name or index is not in the build list. The scene is built on the loading frames.
    AsyncOperation LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    AsyncOperation LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // An asynchronous unload of a loaded scene; empty (with the error logged) when the name is not
    // in the build list or no scene of that name is loaded.
    AsyncOperation UnloadSceneAsync(std::string_view name);
    std::size_t AsyncOperationCount() const { return async_.size(); }

    // A check run on every built scene before activation; an error fails the build with its text.
    // `label` names the scene's file ("scenes/Home.json") or, for code builders, "scene 'Home'".
    // Adding a name again replaces its check. A process reset drops the checks.
    using BuildCheck = std::function<Result<void>(Scene&, const std::string& label)>;
    void AddBuildCheck(std::string name, BuildCheck check);

    // Builds the scene with its checks and discards it, so nothing of it runs: an error (the
    // errors logged) when a load of it would fail.
    Result<void> CheckBuild(std::string_view name);

    Scene* ActiveScene() const { return World::Main().ActiveScene(); }
    // A loaded scene's "marked changed" flag (edited since it was loaded; nothing at run time
    // sets it but tools and tests). Unloading or a reset clears it.
    void MarkSceneChanged(const Scene& scene, bool changed = true);
    bool IsSceneMarkedChanged(const Scene& scene) const;
    // Raised after a scene's objects were created.
    Event<Scene&, LoadMode> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

    void Reset();

private:
    // The code builder, else the scene file's; empty (with the error logged) when neither exists.
    Builder BuilderFor(std::string_view name) const;
    // Builds a scene (not yet active, never null); on failure the errors are logged and the
    // result's error is the reason.
    Result<Scene*> Build(std::string_view name);
    void Activate(Scene& scene, LoadMode mode);
    struct Pending {
        std::string name;
        LoadMode mode;
    };
    std::vector<std::string> buildList_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Pending> pending_;
    struct Async {
        std::shared_ptr<AsyncOperation::State> op;
        Scene* built = nullptr;  // loads: the scene being built, until activation
    };
    // One phase-4 pass of an operation; true when it is done.
    bool StepAsync(Async& entry);
    std::vector<Async> async_;
    std::vector<std::pair<std::string, BuildCheck>> checks_;
    std::vector<int> changed_;  // handles of the scenes marked changed
};

}  // namespace Engine
