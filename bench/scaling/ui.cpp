// Idle UI frames: a flat canvas of N rects and a chain of rects N deep, nothing changing, at
// sizes a factor 10 apart, beside a linear baseline (one pass over the same N rects' Transforms).
// An idle frame should not grow with N at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// A canvas with N rects, flat (all children of the canvas) or chained (each the child of the last).
std::vector<Engine::RectTransform*> Build(int n, bool chain) {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
    Engine::InstallEngineFacilities();
    std::vector<Engine::RectTransform*> rects;
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Ui"});
    sm.RegisterBuilder("Ui", [&](Engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        Engine::Transform* parent = &canvas.transform();
        for (int i = 0; i < n; ++i) {
            auto& o = s.CreateObject("Rect");
            o.transform().SetParent(parent, false);
            auto& r = o.AddComponent<Engine::RectTransform>();
            r.SetAnchorMin({0, 0});
            r.SetAnchorMax({1, 1});
            r.SetSizeDelta({-1, -1});
            rects.push_back(&r);
            if (chain) parent = &o.transform();
        }
    });
    sm.LoadNow("Ui");
    for (int i = 0; i < 3; ++i) Engine::FrameLoop::Main().RunFrame();
    return rects;
}

void IdleFrames(benchmark::State& state, bool chain) {
    const int n = static_cast<int>(state.range(0));
    Build(n, chain);
    for (auto _ : state) Engine::FrameLoop::Main().RunFrame();
    state.SetComplexityN(n);
    Engine::ProcessState::ResetForTests();
}

void BM_Scaling_UiIdleFlat(benchmark::State& state) { IdleFrames(state, false); }
BENCHMARK(BM_Scaling_UiIdleFlat)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

void BM_Scaling_UiIdleChain(benchmark::State& state) { IdleFrames(state, true); }
BENCHMARK(BM_Scaling_UiIdleChain)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond);

// Linear: one read of each rect's Transform position per iteration.
void BM_Scaling_UiBaselineVisit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rects = Build(n, false);
    for (auto _ : state) {
        float sum = 0;
        for (Engine::RectTransform* r : rects) sum += r->transform().localPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Scaling_UiBaselineVisit)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

}  // namespace
