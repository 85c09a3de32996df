// Tween cost: one pass of the tween phase over 1,000 running float tweens (getter/setter tweens,
// looping, the thirteen eases in turn) against a plain loop that advances the same clocks,
// evaluates the same eases and writes the same floats; and the UI's own tweens over 1,000
// rects under a canvas (scale, anchored move, image fade, and the three mixed as the game plays
// them), against the same plain loop (goal: at most 2x).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/math/Ease.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace {

constexpr int kTweens = 1000;
constexpr int kEases = 13;
constexpr double kDelta = 1.0 / 60.0;

Engine::Ease EaseOf(int i) { return static_cast<Engine::Ease>(i % kEases); }
// Durations from 0.5 s to 2 s, so the tweens loop at different frames.
float DurationOf(int i) { return 0.5f + 0.015f * static_cast<float>(i % 100); }

void Fresh() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
}

// One tween pass per iteration, each a frame of kDelta seconds.
void RunPasses(benchmark::State& state) {
    auto& t = Engine::Time::Mutable();
    t.scaledDelta = kDelta;
    t.unscaledDelta = kDelta;
    for (auto _ : state) {
        ++t.frameCount;
        Engine::Tweens::UpdateFrame();
        benchmark::ClobberMemory();
    }
}

void BM_Tween_1000Floats(benchmark::State& state) {
    Fresh();
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i), DurationOf(i))
            .SetEase(EaseOf(i))
            .SetLoops(-1, Engine::LoopType::Restart);
    }
    RunPasses(state);
    benchmark::DoNotOptimize(values.data());
    if (Engine::Tweens::Count() != kTweens) state.SkipWithError("tweens ended");
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Tween_1000Floats);

void BM_Baseline_1000Floats(benchmark::State& state) {
    struct Plain {
        double elapsed = 0;
        double duration = 0;
        float start = 0, end = 0;
        Engine::Ease ease = Engine::Ease::Linear;
    };
    std::vector<float> values(kTweens, 0.0f);
    std::vector<Plain> plain(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Plain& p = plain[static_cast<std::size_t>(i)];
        p.duration = DurationOf(i);
        p.end = 1.0f + static_cast<float>(i);
        p.ease = EaseOf(i);
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            Plain& p = plain[static_cast<std::size_t>(i)];
            p.elapsed += kDelta;
            if (p.elapsed >= p.duration) p.elapsed -= p.duration;
            const float f = static_cast<float>(p.elapsed / p.duration);
            values[static_cast<std::size_t>(i)] = p.start + (p.end - p.start) * Engine::EvaluateEase(p.ease, f);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Baseline_1000Floats);

enum class UiKind { Scale = 0, Move = 1, Fade = 2, Mix = 3 };

// 1,000 rects with an image each under one screen-space canvas, each with a looping UI tween.
void BM_Tween_1000Ui(benchmark::State& state) {
    Fresh();
    const auto kind = static_cast<UiKind>(state.range(0));
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"Bench"});
    sm.RegisterBuilder("Bench", [](Engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
    });
    sm.LoadNow("Bench");
    Engine::Canvas* canvas = Engine::Canvas::AllCanvases().front();
    for (int i = 0; i < kTweens; ++i) {
        auto& o = Engine::GameObject::Create("Rect");
        o.transform().SetParent(&canvas->transform(), false);
        auto& r = o.AddComponent<Engine::RectTransform>();
        r.SetSizeDelta({40, 40});
        auto& image = o.AddComponent<Engine::Image>();
        const UiKind k = kind == UiKind::Mix ? static_cast<UiKind>(i % 3) : kind;
        Engine::Tween tween;
        switch (k) {
            case UiKind::Scale: tween = Engine::UiTweens::Scale(r, 1.2f, DurationOf(i)); break;
            case UiKind::Move: tween = Engine::UiTweens::AnchorPos(r, {100.0f, static_cast<float>(i)}, DurationOf(i)); break;
            default: tween = Engine::UiTweens::Fade(image, 0.0f, DurationOf(i)); break;
        }
        tween.SetEase(EaseOf(i)).SetLoops(-1, Engine::LoopType::Restart);
    }
    RunPasses(state);
    if (Engine::Tweens::Count() != kTweens) state.SkipWithError("tweens ended");
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Tween_1000Ui)->ArgName("scale0_move1_fade2_mix3")->DenseRange(0, 3);

}  // namespace
