// World costs at sizes a factor 10 apart, each beside a linear baseline: building N template
// objects with one component (allocation only, no lifecycle, no ordering). A case grows
// linearly when its time per 10x grows about as the baseline's does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Scene;
using Engine::World;

struct Starter : Component {
    int started = 0;
    void OnStart() override { ++started; }
};
struct Ticker : Component {
    int ticks = 0;
    void Tick() override { ++ticks; }
};
struct Waiter : Component {
    static Engine::Routine Forever() {
        for (;;) co_await Engine::NextFrame{};
    }
    void OnStart() override { StartRoutine(Forever()); }
};

void Fresh() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Engine::MainThreadQueue::MarkMainThread();
    Engine::Log::SetEnabled(false);
}

void Frame() { Engine::FrameLoop::Main().RunFrame(); }

// Loads scene `name` built by `build` at once (single mode).
Scene& Load(const std::string& name, Engine::SceneManager::Builder build) {
    auto& sm = Engine::SceneManager::Main();
    auto list = sm.BuildList();
    if (sm.BuildIndexOf(name) < 0) list.push_back(name);
    sm.SetBuildList(list);
    sm.RegisterBuilder(name, std::move(build));
    return *sm.LoadNow(name);
}

template <class C>
void Roots(Scene& s, int n) {
    for (int i = 0; i < n; ++i) s.CreateObject("R").AddComponent<C>();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// Linear baseline.
void BM_Baseline_TemplateObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) World::Main().CreateTemplate("T").AddComponent<Starter>();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Baseline_TemplateObjects)->Apply(Sizes);

// A scene of N roots loaded, then its first frame (the pending starts, sorted by scene order).
void BM_World_FirstFrameAfterRoots(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        Load("Roots", [n](Scene& s) { Roots<Starter>(s, n); });
        Frame();
    }
}
BENCHMARK(BM_World_FirstFrameAfterRoots)->Apply(Sizes);

// N run-time roots made one by one (each its own batch), then the first frame.
void BM_World_CreateRootsAtRunTime(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Load("Empty", [](Scene&) {});
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) GameObject::Create("R").AddComponent<Starter>();
        Frame();
    }
}
BENCHMARK(BM_World_CreateRootsAtRunTime)->Apply(Sizes);

// A small effect template: a root with a component and one child.
GameObject& EffectTemplate() {
    auto& t = World::Main().CreateTemplate("Effect");
    t.AddComponent<Starter>();
    World::Main().CreateTemplate("Sparks").transform().SetParent(&t.transform());
    return t;
}

// Pool prewarm: N copies instantiated one by one, then the first frame.
void BM_World_InstantiateCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Load("Empty", [](Scene&) {});
        GameObject& t = EffectTemplate();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) Engine::Instantiate(t);
        Frame();
    }
}
BENCHMARK(BM_World_InstantiateCopies)->Apply(Sizes);

// N instantiated copies destroyed, released in the frame's deferred-destroy phase.
void BM_World_DestroyCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Load("Empty", [](Scene&) {});
        GameObject& t = EffectTemplate();
        copies.clear();
        for (int i = 0; i < n; ++i) copies.push_back(Engine::Instantiate(t));
        Frame();
        state.ResumeTiming();
        for (GameObject* c : copies) Engine::Destroy(*c);
        Frame();
    }
}
BENCHMARK(BM_World_DestroyCopies)->Apply(Sizes);

// N ticking roots destroyed (each leaves the tick list).
void BM_World_DestroyTickingRoots(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Scene& s = Load("Ticking", [n](Scene& sc) { Roots<Ticker>(sc, n); });
        Frame();
        std::vector<GameObject*> roots = s.GetRootGameObjects();
        state.ResumeTiming();
        for (GameObject* r : roots) Engine::Destroy(*r);
        Frame();
    }
}
BENCHMARK(BM_World_DestroyTickingRoots)->Apply(Sizes);

// A scene of N ticking roots unloaded by a single load of an empty scene.
void BM_World_UnloadScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Load("Ticking", [n](Scene& sc) { Roots<Ticker>(sc, n); });
        Frame();
        state.ResumeTiming();
        Load("Empty", [](Scene&) {});
    }
}
BENCHMARK(BM_World_UnloadScene)->Apply(Sizes);

// A parent chain N deep in a scene: load, first frame, unload.
void BM_World_DeepChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        Load("Chain", [n](Scene& s) {
            GameObject* parent = nullptr;
            for (int i = 0; i < n; ++i) {
                GameObject& o = s.CreateObject("L", parent);
                o.AddComponent<Starter>();
                parent = &o;
            }
        });
        Frame();
        Load("Empty", [](Scene&) {});
    }
}
BENCHMARK(BM_World_DeepChain)->Apply(Sizes);

// N roots with one running routine each destroyed, beside the same roots without routines.
// Times the destroys and the frame that releases the objects. Destroy stops an object's routines
// at once, so that frame resumes none of them: the routine case pays only for stopping them
// (coroutine frame and state released), not for a resume pass.
template <class C>
void DestroyRoots(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        Scene& s = Load("Roots", [n](Scene& sc) { Roots<C>(sc, n); });
        Frame();
        std::vector<GameObject*> roots = s.GetRootGameObjects();
        state.ResumeTiming();
        for (GameObject* r : roots) Engine::Destroy(*r);
        Frame();
    }
}
void BM_World_DestroyRootsWithoutRoutines(benchmark::State& state) { DestroyRoots<Starter>(state); }
void BM_World_DestroyRootsWithRoutines(benchmark::State& state) { DestroyRoots<Waiter>(state); }
BENCHMARK(BM_World_DestroyRootsWithoutRoutines)->Apply(Sizes);
BENCHMARK(BM_World_DestroyRootsWithRoutines)->Apply(Sizes);

}  // namespace
