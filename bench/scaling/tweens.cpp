// Killing the tweens of N targets one by one (Tweens::Kill per target), at sizes a factor 10
// apart, beside its linear baseline: the same N tweens made and ended by one Tweens::KillAll.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/object/Object.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace {

// Times making N tweens, one per target, together with ending them, either target by target or in
// one call. Each iteration makes its own targets and frees them at its end, and both cases time
// that work too, so growth with N includes it. No frame is run, so the tweens are ended before
// they advance.
struct Target : Engine::Object {
    float value = 0;
};

void Fresh() {
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
}

std::vector<std::unique_ptr<Target>> Start(int n) {
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_unique<Target>();
        // The getter and setter keep this raw pointer. It stays valid when the vector grows,
        // because the object does not move with its unique_ptr, but the tween has to end before
        // the target is freed.
        Target* raw = t.get();
        Engine::Tween::To([raw] { return raw->value; }, [raw](float x) { raw->value = x; }, 1.0f, 1.0f).SetTarget(*raw);
        targets.push_back(std::move(t));
    }
    return targets;
}

void BM_Scaling_TweenKillEachTarget(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fresh();
    for (auto _ : state) {
        auto targets = Start(n);
        for (const auto& t : targets) Engine::Tweens::Kill(*t);
        // The kills have to show in the count at once, as no frame runs here to drop ended tweens
        // later.
        if (Engine::Tweens::Count() != 0) state.SkipWithError("tweens left");
    }
    state.SetComplexityN(n);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Scaling_TweenKillEachTarget)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_Scaling_TweenBaselineKillAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fresh();
    for (auto _ : state) {
        auto targets = Start(n);
        Engine::Tweens::KillAll();
    }
    state.SetComplexityN(n);
    Engine::ProcessState::ResetForTests();
}
BENCHMARK(BM_Scaling_TweenBaselineKillAll)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
