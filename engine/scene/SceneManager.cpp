#include "engine/scene/SceneManager.h"

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

SceneManager& SceneManager::Main() {
    static SceneManager* m = [] {
        auto* s = new SceneManager();
        ProcessState::Register("Engine.SceneManager", [s] { s->Reset(); });
        return s;
    }();
    return *m;
}

void SceneManager::Reset() {
    buildList_.clear();
    builders_.clear();
    pending_.clear();
    SceneLoaded.Clear();
    SceneUnloaded.Clear();
}

void SceneManager::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::HasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void SceneManager::SetAssetsRoot(std::string dir) { Resources::SetAssetsRoot(std::move(dir)); }
const std::string& SceneManager::AssetsRoot() const { return Resources::AssetsRoot(); }

SceneManager::Builder SceneManager::BuilderFor(std::string_view name) const {
    if (BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list.");
        return {};
    }
    if (auto it = builders_.find(name); it != builders_.end()) return it->second;
    if (SceneFile::Exists(name)) return SceneFile::Builder(std::string(name));
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it has no builder and no file " +
               Resources::FileLabel(SceneFile::AssetPathOf(name)) + ".");
    return {};
}

bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    if (!BuilderFor(name)) return false;
    pending_.push_back({std::string(name), mode});
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        return false;
    }
    return LoadScene(buildList_[static_cast<std::size_t>(buildIndex)], mode);
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    Builder builder = BuilderFor(name);
    if (!builder) return nullptr;
    World& world = World::Main();
    std::vector<std::string> replaced;
    if (mode == LoadMode::Single)
        for (Scene* s : world.LoadedScenes()) replaced.push_back(s->name());
    Scene& scene = world.BeginScene(std::string(name), BuildIndexOf(name));
    try {
        builder(scene);
    } catch (const SceneFileError& e) {
        Log::Error(e.what(), std::string(name));
        Log::Error("Scene '" + std::string(name) + "' failed to build; the load was dropped.");
        world.DiscardScene(scene);
        return nullptr;
    } catch (...) {
        Log::Exception(std::current_exception(), std::string(name));
        Log::Error("Scene '" + std::string(name) + "' failed to build; the load was dropped.");
        world.DiscardScene(scene);
        return nullptr;
    }
    world.ActivateScene(scene, mode);
    for (const std::string& r : replaced) SceneUnloaded.Raise(r);
    SceneLoaded.Raise(scene, mode);
    return &scene;
}

void SceneManager::ActivatePending() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (const Pending& p : pending) LoadNow(p.name, p.mode);
}

}  // namespace Engine
