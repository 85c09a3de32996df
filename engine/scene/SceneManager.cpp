/*
 * Turns requests to load or unload scenes into changes of the World, mostly at one point,
 * ActivatePending. LoadScene and the async calls check a request at once but only queue it. Build
 * makes a scene from a registered builder or a scene file and runs the build checks, and Activate
 * then hands it to the World and raises the events. LoadNow does both steps in one call, while
 * StepAsync spreads them over several passes and keeps its progress in a state shared with the
 * caller's AsyncOperation.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

// The instance is made on first use and is not deleted; its Reset is registered with ProcessState
// at the same moment, so the registration happens once.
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
    async_.clear();
    checks_.clear();
    changed_.clear();
    SceneLoaded.Clear();
    SceneUnloaded.Clear();
}

void SceneManager::MarkSceneChanged(const Scene& scene, bool changed) {
    // Erasing first keeps a handle in the list at most once, however often the scene is marked.
    std::erase(changed_, scene.handle());
    if (changed) changed_.push_back(scene.handle());
}

bool SceneManager::IsSceneMarkedChanged(const Scene& scene) const {
    return std::find(changed_.begin(), changed_.end(), scene.handle()) != changed_.end();
}

void SceneManager::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

// The first match wins: with the list A, B, A the name A gives 0. A name that is not listed gives
// -1.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::HasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void SceneManager::SetAssetsRoot(std::string dir) { Resources::SetAssetsRoot(std::move(dir)); }
const std::string& SceneManager::AssetsRoot() const { return Resources::AssetsRoot(); }

// The build list is tested first, so even a registered builder is refused for an unlisted name. A
// registered builder wins over a scene file of the same name. An empty Builder means failure, and
// the error is already logged here.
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
    MainThread::Require("SceneManager::LoadScene");
    // The builder is only tested here and is looked up again in Build, so one registered in
    // between is the one that runs.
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

// On success the caller owns the next step: the scene is built but not yet active, and must go to
// Activate or DiscardScene.
Result<Scene*> SceneManager::Build(std::string_view name) {
    MainThread::Require("SceneManager::Build");
    Builder builder = BuilderFor(name);
    if (!builder) return Error{"Scene '" + std::string(name) + "' has no builder or is not in the build list."};
    World& world = World::Main();
    Scene& scene = world.BeginScene(std::string(name), BuildIndexOf(name));
    // Failures after BeginScene return through this lambda so that the half-built scene is
    // discarded. The text is taken by value, so it does not depend on the scene.
    auto fail = [&](std::string why) -> Result<Scene*> {
        Log::Error("Scene '" + std::string(name) + "' failed to build; the load was dropped.");
        world.DiscardScene(scene);
        return Error{std::move(why)};
    };
    // A file builder's error is the load's error line; anything else thrown is an exception line.
    try {
        builder(scene);
    } catch (const SceneFileError& e) {
        Log::Error(e.what(), std::string(name));
        return fail(e.what());
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        Log::Exception(e, std::string(name));
        return fail(Log::WhatOf(e));
    }
    if (!checks_.empty()) {
        const std::string label = HasBuilder(name) ? "scene '" + std::string(name) + "'"
                                                   : Resources::FileLabel(SceneFile::AssetPathOf(name));
        // The loop runs over a copy, so a check that calls AddBuildCheck cannot invalidate the
        // iteration; what it adds first runs in the next build.
        const auto checks = checks_;
        for (const auto& [checkName, check] : checks) {
            // Starts as a failure, so the scene passes only on a result the check itself returned.
            Result<void> passed = Error{std::string()};
            try {
                passed = check(scene, label);
            } catch (const std::exception& e) {
                passed = Error{label + ": " + e.what()};
            }
            if (!passed) {
                Log::Error(passed.error(), std::string(name));
                return fail(passed.error());
            }
        }
    }
    return &scene;
}

// A trial build: the scene goes through the builder and the checks, then is discarded without
// being activated, so no load event is raised.
Result<void> SceneManager::CheckBuild(std::string_view name) {
    Result<Scene*> scene = Build(name);
    if (!scene) return std::move(scene).TakeError();
    World::Main().DiscardScene(**scene);
    return {};
}

void SceneManager::Activate(Scene& scene, LoadMode mode) {
    World& world = World::Main();
    // Names are copied before ActivateScene because the replaced scenes may no longer exist when
    // the events are raised. Listeners hear of the unloads first, then of the load.
    std::vector<std::string> replaced;
    if (mode == LoadMode::Single)
        for (Scene* s : world.LoadedScenes()) replaced.push_back(s->name());
    world.ActivateScene(scene, mode);
    for (const std::string& r : replaced) SceneUnloaded.Raise(r);
    SceneLoaded.Raise(scene, mode);
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    const Result<Scene*> scene = Build(name);
    if (!scene) return nullptr;
    Activate(**scene, mode);
    return *scene;
}

void SceneManager::AddBuildCheck(std::string name, BuildCheck check) {
    for (auto& [n, c] : checks_)
        if (n == name) {
            // Replacing in place keeps the check's position in the running order.
            c = std::move(check);
            return;
        }
    checks_.emplace_back(std::move(name), std::move(check));
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    MainThread::Require("SceneManager::LoadSceneAsync");
    if (!BuilderFor(name)) return {};
    auto op = std::make_shared<AsyncOperation::State>();
    op->kind = AsyncOperation::State::Kind::Load;
    op->sceneName = std::string(name);
    op->mode = static_cast<int>(mode);
    async_.push_back({op, nullptr});
    return AsyncOperation(op);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        return {};
    }
    return LoadSceneAsync(buildList_[static_cast<std::size_t>(buildIndex)], mode);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    MainThread::Require("SceneManager::UnloadSceneAsync");
    if (BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be unloaded because it has not been added to the build list.");
        return {};
    }
    Scene* scene = World::Main().FindScene(name);
    if (!scene) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not loaded.");
        return {};
    }
    auto op = std::make_shared<AsyncOperation::State>();
    op->kind = AsyncOperation::State::Kind::Unload;
    op->sceneName = std::string(name);
    // The handle is stored instead of the pointer, since the scene may be gone by the time the
    // operation is stepped.
    op->sceneHandle = scene->handle();
    async_.push_back({op, nullptr});
    return AsyncOperation(op);
}

// Returns true once the operation is finished. A load that may activate takes three passes:
// progress 0.5, then the build at 0.9, then activation at 1. An unload takes two.
bool SceneManager::StepAsync(Async& entry) {
    AsyncOperation::State& op = *entry.op;
    const int step = ++op.step;
    if (step == 1) {
        op.progress = 0.5f;
        return false;
    }
    if (op.kind == AsyncOperation::State::Kind::Unload) {
        if (step < 2) return false;
        World& world = World::Main();
        // If the scene has already gone, nothing matches and the operation still finishes, without
        // an event. The changed mark is dropped before the unload, while the handle can still be
        // read.
        for (Scene* s : world.LoadedScenes())
            if (s->handle() == op.sceneHandle) {
                std::erase(changed_, s->handle());
                world.UnloadScene(*s);
                SceneUnloaded.Raise(op.sceneName);
                break;
            }
        op.progress = 1;
        return true;
    }
    if (!op.ready) {
        Result<Scene*> built = Build(op.sceneName);
        if (!built) {
            op.failed = true;
            op.error = built.error();
            return true;
        }
        entry.built = *built;
        op.ready = true;
        op.progress = 0.9f;
        op.sceneHandle = entry.built->handle();
        return false;
    }
    // A built scene waits here at 0.9, pass after pass, until activation is allowed.
    if (!op.allowSceneActivation) return false;
    Scene* scene = entry.built;
    entry.built = nullptr;
    op.progress = 1;
    // Done before the scene's objects are created, so their steps see a finished operation.
    op.done = true;
    Activate(*scene, static_cast<LoadMode>(op.mode));
    return true;
}

void SceneManager::ActivatePending() {
    MainThread::Require("SceneManager::ActivatePending");
    // Taking the queue out first means a LoadScene made during these loads waits for the next call
    // instead of changing the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const Pending& p : pending) LoadNow(p.name, p.mode);
    if (async_.empty()) return;
    // Operations made during this pass take their first step next frame.
    auto running = std::move(async_);
    async_.clear();
    std::vector<Async> kept;
    std::vector<std::shared_ptr<AsyncOperation::State>> finished;
    for (Async& a : running) {
        bool doneNow = false;
        // An exception ends only its own operation, as failed; the others are still stepped.
        if (!Log::Guard([&] { doneNow = StepAsync(a); }, a.op->sceneName)) {
            a.op->failed = true;
            a.op->error = "exception during the load";
            doneNow = true;
        }
        if (doneNow) {
            a.op->done = true;
            finished.push_back(a.op);
        } else {
            kept.push_back(std::move(a));
        }
    }
    // Older unfinished operations stay ahead of those requested during this pass.
    for (Async& a : async_) kept.push_back(std::move(a));
    async_ = std::move(kept);
    // Raised last, when async_ is complete again, so a handler may start a new operation without
    // it being overwritten.
    for (const auto& op : finished) op->completed.Raise(AsyncOperation(op));
}

}  // namespace Engine
