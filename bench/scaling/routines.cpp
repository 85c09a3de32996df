// Stopping every routine of N owners, one routine each, by owner (what destroying N objects
// does) against stopping the same routines by handle (the linear baseline); both end with one
// frame pass, which drops the ended routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

// Compares two ways of ending the same set of suspended routines. Each iteration builds a fresh
// scene with timing paused, times the stop calls and one Frame phase of the scheduler, then pauses
// again to check that no routine is left and to reset the process state. The two cases differ only
// in the callable passed to Run, so setup and checks are identical.
struct Owner : Engine::Component {};

// Has no end of its own, so each routine is still waiting when the stop calls reach it.
Engine::Routine Waiting() {
    for (;;) co_await Engine::NextFrame{};
}

// Both lists are in creation order with one entry per routine, so either case makes N stop calls.
struct Owners {
    std::vector<Owner*> owners;
    std::vector<Engine::RoutineHandle> handles;
};

// A scene of `count` owners, each running one routine.
Owners Build(int count) {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Owners out;
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Bench"});
    // Captures `out` by reference, so the scene has to load before Build returns.
    sm.RegisterBuilder("Bench", [&](Engine::Scene& s) {
        for (int i = 0; i < count; ++i) out.owners.push_back(&s.CreateObject("o").AddComponent<Owner>());
    });
    sm.LoadNow("Bench");
    Engine::FrameLoop::Main().RunFrame();
    // Started after the first frame, so that frame has none of these routines to resume.
    for (Owner* o : out.owners) out.handles.push_back(o->StartRoutine(Waiting()));
    return out;
}

template <class Stop>
void Run(benchmark::State& state, Stop stop) {
    for (auto _ : state) {
        state.PauseTiming();
        Owners set = Build(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        stop(set);
        Engine::RoutineScheduler::Main().RunPhase(Engine::WaitPhase::Frame);
        state.PauseTiming();
        if (Engine::RoutineScheduler::Main().Count() != 0) state.SkipWithError("routines left running");
        Engine::ProcessState::ResetForTests();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Routines_StopAllByOwner(benchmark::State& state) {
    Run(state, [](Owners& set) {
        for (Owner* o : set.owners) Engine::RoutineScheduler::Main().StopAll(*o);
    });
}
// The count is fixed at 5, so each size builds its scene five times, however short the timed part
// is.
BENCHMARK(BM_Routines_StopAllByOwner)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(5)
    ->Unit(benchmark::kMillisecond)->Complexity();

void BM_Baseline_StopEachByHandle(benchmark::State& state) {
    Run(state, [](Owners& set) {
        for (const auto& h : set.handles) Engine::RoutineScheduler::Main().Stop(h);
    });
}
BENCHMARK(BM_Baseline_StopEachByHandle)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(5)
    ->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
