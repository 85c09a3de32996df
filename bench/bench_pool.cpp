// Pooling against making and destroying: each frame takes 1,000 objects from a pool and returns
// them, beside a frame that instantiates 1,000 copies of the same template and destroys them.
// The template is a small effect: a root with a pooled component and one child.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/pooling/PoolBase.h"
#include "core/pooling/PoolServer.h"
#include "core/pooling/PoolSubServer.h"
#include "core/pooling/PoolingRegistration.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using Vankit::Pooling::PoolBase;
using Vankit::Pooling::PoolServer;
using Vankit::Pooling::PoolSO;
using Vankit::Pooling::PoolSOEntry;
using Vankit::Pooling::PoolSubServer;

// Measures a frame that borrows and returns 1,000 pooled objects against one that creates and
// destroys as many. Both benchmarks start from Fresh, which builds the template, the pool table
// and the scene, and end with Done, which clears them away. Because Fresh prewarms the pool for
// both, the baseline's frames also run with those pooled objects in the world.
constexpr int kPerFrame = 1000;

// Borrowed pointers into the world Fresh built; they are good only until the next ResetForTests.
struct Setup {
    Engine::GameObject* templ = nullptr;
    PoolSubServer* sub = nullptr;
};

// A fresh world with an effect template and a scene whose sub-server prewarms kPerFrame copies.
Setup Fresh() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Engine::MainThreadQueue::MarkMainThread();
    Engine::Log::SetEnabled(false);
    Vankit::Pooling::RegisterTypes(Engine::TypeRegistry::Main());

    Setup s;
    s.templ = &Engine::World::Main().CreateTemplate("Effect");
    s.templ->AddComponent<PoolBase>();
    auto& child = Engine::World::Main().CreateTemplate("Sparks");
    child.transform().SetParent(&s.templ->transform());

    auto table = std::make_shared<PoolSO>();
    PoolSOEntry row;
    row.Key = "vfx_impact";
    // Aliasing an empty shared_ptr gives a pointer that owns nothing, so dropping the table never
    // deletes the template.
    row.Prefabs.emplace_back(std::shared_ptr<Engine::GameObject>(std::shared_ptr<void>(), s.templ), "");
    // Matches the number taken at once in the benchmark, so the pool has no need to grow.
    row.CountStartSpawn = kPerFrame;
    table->Entries.push_back(row);

    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Bench"});
    // The builder captures locals by reference, so it may run only while Fresh is still active;
    // LoadNow below is where it fills in s.sub.
    sm.RegisterBuilder("Bench", [&](Engine::Scene& scene) {
        s.sub = &scene.CreateObject("Pools").AddComponent<PoolSubServer>();
        s.sub->SO = Engine::Asset<PoolSO>(table, "");
    });
    sm.LoadNow("Bench");
    // One untimed frame lets the new components start before measuring begins.
    Engine::FrameLoop::Main().RunFrame();
    return s;
}

// Turns logging back on only after the reset, undoing what Fresh switched off for the benchmarks
// that follow.
void Done() {
    Engine::ProcessState::ResetForTests();
    Engine::Log::SetEnabled(true);
}

void BM_Pool_TakeAndReturn1000(benchmark::State& state) {
    Fresh();
    PoolServer& server = *PoolServer::I();
    std::vector<Vankit::Pooling::IPoolable*> out(kPerFrame);
    for (auto _ : state) {
        // All 1,000 are out together before the first goes back; returning each at once could keep
        // reusing a single object.
        for (auto& p : out) p = server.Pool("vfx_impact", 0);
        for (auto* p : out) server.ReturnPool(p, 0, true);
        // The baseline needs a frame to carry out its destroys, so one is run here too and both
        // figures include that cost.
        Engine::FrameLoop::Main().RunFrame();
    }
    // The queue name is the key plus prefab index 0. A length equal to the prewarmed 1,000 after
    // the loop shows that everything came back and nothing was added.
    if (server.QueueLength("vfx_impact_0") != kPerFrame) state.SkipWithError("the pool grew");
    Done();
}
BENCHMARK(BM_Pool_TakeAndReturn1000)->Unit(benchmark::kMicrosecond);

void BM_Baseline_InstantiateAndDestroy1000(benchmark::State& state) {
    Setup s = Fresh();
    Engine::Transform* parent = &s.sub->transform();
    std::vector<Engine::GameObject*> out(kPerFrame);
    for (auto _ : state) {
        for (auto& o : out) o = Engine::Instantiate(*s.templ, parent);
        for (auto* o : out) Engine::Destroy(*o);
        Engine::FrameLoop::Main().RunFrame();  // the deferred destroys
    }
    Done();
}
BENCHMARK(BM_Baseline_InstantiateAndDestroy1000)->Unit(benchmark::kMicrosecond);

}  // namespace
