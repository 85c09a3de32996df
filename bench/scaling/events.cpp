// The event bus at 100, 1,000 and 10,000 listeners on one key: adding them, removing them one by
// one, and each of them removing and adding itself again during one dispatch; beside a linear
// baseline (building and calling a vector of std::function of the same length).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"

namespace {

using Vankit::Core::EventDispatcher;

// Times a process-wide dispatcher that holds many handlers under one key. The dispatcher cases
// share this key and have to leave it empty, because the next case starts from an empty list and
// the Listener objects are locals that die with the function. The bus is given their addresses, so
// each vector is sized once and not resized while registered. The baseline uses the same objects
// but leaves the bus alone.
constexpr const char* kKey = "ScalingEvents";

struct Listener {
    long calls = 0;
    void OnEvent() { ++calls; }
    // Runs from inside Dispatch and adds back the registration it removes, so the next iteration
    // starts with the same number of listeners.
    void Cycle() {
        ++calls;
        auto& bus = EventDispatcher::Instance();
        bus.RemoveListener(kKey, this, &Listener::Cycle);
        bus.AddListener(kKey, this, &Listener::Cycle);
    }
};

void BM_ScalingEventsAdd(benchmark::State& state) {
    auto& bus = EventDispatcher::Instance();
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (Listener& l : listeners) bus.AddListener(kKey, &l, &Listener::OnEvent);
        // Empties the key so that the next iteration adds to an empty list again. This bulk
        // removal is part of the measured time.
        bus.RemoveAllListeners(kKey);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ScalingEventsRemove(benchmark::State& state) {
    auto& bus = EventDispatcher::Instance();
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Refilling the key is kept out of the timing, so the removals alone count; they go in the
        // order of registration.
        state.PauseTiming();
        for (Listener& l : listeners) bus.AddListener(kKey, &l, &Listener::OnEvent);
        state.ResumeTiming();
        for (Listener& l : listeners) bus.RemoveListener(kKey, &l, &Listener::OnEvent);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ScalingEventsCycleDuringDispatch(benchmark::State& state) {
    auto& bus = EventDispatcher::Instance();
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (Listener& l : listeners) bus.AddListener(kKey, &l, &Listener::Cycle);
    for (auto _ : state) bus.Dispatch(kKey);
    benchmark::DoNotOptimize(listeners.back().calls);
    bus.RemoveAllListeners(kKey);
    state.SetComplexityN(state.range(0));
}

void BM_ScalingEventsBaseline(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::function<void()>> calls;
        // Without a reserve, the vector's growth is timed along with the calls.
        for (Listener& l : listeners) calls.emplace_back([p = &l] { p->OnEvent(); });
        for (auto& f : calls) f();
        benchmark::DoNotOptimize(calls.data());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ScalingEventsAdd)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ScalingEventsRemove)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ScalingEventsCycleDuringDispatch)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ScalingEventsBaseline)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity();
