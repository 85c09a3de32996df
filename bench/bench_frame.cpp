// Frame-loop cost: 1,000 ticking components against a plain loop of virtual calls over the same
// objects; 1,000 components without Tick against an empty frame; routine resume against a
// plain std::function call; the real idle frame (the engine's hooks installed, the shipped SPL
// scene loaded with its canvases) with 1,000 unchanged rects against the same frame without them
// (goal: at most 1.1x).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "core/CoreRegistration.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/Waits.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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

// The app's own boot components (not linked here): present, doing nothing.
struct BootReport : Engine::Component {
    static constexpr const char* kTypeName = "BootReport";
};
struct UiTour : Engine::Component {
    static constexpr const char* kTypeName = "UiTour";
};

std::string AssetsRoot() {
    const std::string here = __FILE__;
    const std::size_t at = here.rfind("/bench/");
    return (at == std::string::npos ? std::string(".") : here.substr(0, at)) + "/assets";
}

// The app's start-up without its report: types, facilities, the SPL scene; then `rects` rects
// (an image each) under the scene's first root canvas, and a few frames to settle.
void ShippedScene(int rects) {
    Fresh();
    Engine::Log::SetOutput([](const Engine::LogLine&) {});
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
    Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
    Engine::RegisterComponent<BootReport>(Engine::TypeRegistry::Main());
    Engine::RegisterComponent<UiTour>(Engine::TypeRegistry::Main());
    Engine::InstallEngineFacilities();
    auto& sm = Engine::SceneManager::Main();
    sm.SetAssetsRoot(AssetsRoot());
    sm.SetBuildList({"SPL"});
    sm.LoadNow("SPL");
    for (int i = 0; i < 3; ++i) Engine::FrameLoop::Main().RunFrame();
    Engine::Canvas* root = nullptr;
    for (Engine::Canvas* c : Engine::Canvas::AllCanvases())
        if (c->isRootCanvas()) root = root ? root : c;
    if (!root) return;
    for (int i = 0; i < rects; ++i) {
        auto& o = Engine::GameObject::Create("Rect");
        o.transform().SetParent(&root->transform(), false);
        auto& r = o.AddComponent<Engine::RectTransform>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 1});
        r.SetSizeDelta({-static_cast<float>(i % 50), -10});
        o.AddComponent<Engine::Image>();
    }
    for (int i = 0; i < 3; ++i) Engine::FrameLoop::Main().RunFrame();
}

void BM_Frame_ShippedIdle(benchmark::State& state) {
    const int rects = static_cast<int>(state.range(0));
    ShippedScene(rects);
    if (Engine::Canvas::AllCanvases().empty()) state.SkipWithError("the SPL scene has no canvas");
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    state.counters["canvases"] = static_cast<double>(Engine::Canvas::AllCanvases().size());
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Frame_ShippedIdle)->Arg(0)->Arg(1000);

}  // namespace
