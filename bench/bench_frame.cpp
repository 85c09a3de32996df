// Frame-loop cost: 1,000 ticking components against a plain loop of virtual calls over the same
// objects; 1,000 components without Tick against an empty frame; routine resume against a
// plain std::function call.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

struct Ticker : Engine::Component {
    int count = 0;
    void Tick() override { benchmark::DoNotOptimize(++count); }
};
struct Idle : Engine::Component {
    int count = 0;
};

void Fresh() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
}

template <class C>
std::vector<C*> Scene(int count) {
    Fresh();
    std::vector<C*> out;
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Bench"});
    sm.RegisterBuilder("Bench", [&](Engine::Scene& s) {
        for (int i = 0; i < count; ++i) out.push_back(&s.CreateObject("o").AddComponent<C>());
    });
    sm.LoadNow("Bench");
    Engine::FrameLoop::Main().RunFrame();  // starts
    return out;
}

void BM_Frame_1000Ticking(benchmark::State& state) {
    auto comps = Scene<Ticker>(1000);
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Frame_1000Ticking);

void BM_Baseline_1000VirtualCalls(benchmark::State& state) {
    auto comps = Scene<Ticker>(1000);
    std::vector<Engine::Component*> base(comps.begin(), comps.end());
    for (auto _ : state)
        for (Engine::Component* c : base) c->Tick();
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Baseline_1000VirtualCalls);

void BM_Frame_1000Idle(benchmark::State& state) {
    auto comps = Scene<Idle>(1000);
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Frame_1000Idle);

void BM_Frame_Empty(benchmark::State& state) {
    auto comps = Scene<Idle>(0);
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Frame_Empty);

Engine::Routine Spin(int* n) {
    for (;;) {
        ++*n;
        co_await Engine::NextFrame{};
    }
}

// One routine per component, each resumed once per frame; the figure per resume is the frame time
// minus an empty frame, divided by 1,000.
void BM_Frame_1000RoutineResumes(benchmark::State& state) {
    auto comps = Scene<Idle>(1000);
    for (Idle* c : comps) c->StartRoutine(Spin(&c->count));
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    state.counters["resumes"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Frame_1000RoutineResumes);

void BM_Baseline_1000FunctionCalls(benchmark::State& state) {
    std::vector<int> counts(1000);
    std::vector<std::function<void()>> fns;
    for (int& c : counts) fns.emplace_back([&c] { benchmark::DoNotOptimize(++c); });
    for (auto _ : state)
        for (auto& f : fns) f();
    state.counters["calls"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Baseline_1000FunctionCalls);

}  // namespace
