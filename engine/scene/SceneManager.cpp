#include "engine/scene/SceneManager.h"

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"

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

bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    if (BuildIndexOf(name) < 0 || !HasBuilder(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list.");
        return false;
    }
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
    auto it = builders_.find(name);
    if (BuildIndexOf(name) < 0 || it == builders_.end()) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list.");
        return nullptr;
    }
    World& world = World::Main();
    std::vector<std::string> replaced;
    if (mode == LoadMode::Single)
        for (Scene* s : world.LoadedScenes()) replaced.push_back(s->name());
    Scene& scene = world.BeginScene(std::string(name), BuildIndexOf(name));
    try {
        it->second(scene);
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
