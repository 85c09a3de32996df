#pragma once
// Scene loading by name or build index. Scenes are made by builders registered by name; a
// listed name with no code builder loads assets/scenes/<Name>.json (SceneFile). A name or index
// not in the build list gives no load. Loads activate in phase 4 of the next frame; LoadNow
// activates at once (boot, tests).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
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
    // Phase 4: activates the queued loads in order.
    void ActivatePending();
    bool HasPending() const { return !pending_.empty(); }

    Scene* ActiveScene() const { return World::Main().ActiveScene(); }
    // Raised after a scene's objects were created.
    Event<Scene&, LoadMode> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

    void Reset();

private:
    // The code builder, else the scene file's; empty (with the error logged) when neither exists.
    Builder BuilderFor(std::string_view name) const;
    struct Pending {
        std::string name;
        LoadMode mode;
    };
    std::vector<std::string> buildList_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Pending> pending_;
};

}  // namespace Engine
