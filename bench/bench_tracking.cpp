// LogEvent of a TrackingEvent with six TrackingParam pairs to 1, 3 and 10 counting adapters,
// beside a hand-written loop that builds the same text-keyed pairs once per event and calls each
// adapter. The manager keeps the name normalisation, the key conversion and the per-adapter guard.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/TrackingManager.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

namespace {
using namespace Vankit::Analytics;

// Measures what one event costs when it passes through the manager and when a plain loop calls the
// adapters itself. Both cases use the same static parameter list and the same adapter, whose
// logging work is one addition, so the difference lies in the path to it. The counts are summed
// after timing and handed to DoNotOptimize, which keeps the calls observable. The manager case
// works on process-wide state and resets it before and after its run, while the loop keeps its
// adapters and pairs local.
class CountingAdapter : public TrackingAdapter {
public:
    void LogEvent(const std::string& e) override { count += e.size(); }
    void LogEvent(const std::string& e, const TrackingDictionary& p) override { count += e.size() + p.size(); }
    void LogEvent(const std::string& e, const TrackingPairs& p) override { count += e.size() + p.size(); }
    void SetUserProperty(const std::string&, const std::string&) override {}
    std::string TypeName() const override { return "CountingAdapter"; }
    std::size_t count = 0;
};

// Built on the first call and then shared by reference, so neither case pays for making the list
// per event.
const std::vector<std::pair<TrackingParam, TrackingValue>>& Params() {
    static const std::vector<std::pair<TrackingParam, TrackingValue>> params{
        {TrackingParam::level, 12},           {TrackingParam::play_mode, "mode_1"}, {TrackingParam::success, true},
        {TrackingParam::time, 35.5f},         {TrackingParam::check_point, 3},      {TrackingParam::reason, "lose"},
    };
    return params;
}

std::vector<std::shared_ptr<CountingAdapter>> MakeAdapters(int n) {
    std::vector<std::shared_ptr<CountingAdapter>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<CountingAdapter>());
    return out;
}

void BM_TrackingManagerLogEvent(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    Engine::ProcessState::ResetForTests();
    auto& manager = TrackingManager::I();
    auto adapters = MakeAdapters(static_cast<int>(state.range(0)));
    for (auto& a : adapters) manager.AddAdapter(a);
    for (auto _ : state) manager.LogEvent(TrackingEvent::level_end, Params());
    std::size_t total = 0;
    for (auto& a : adapters) total += a->count;
    benchmark::DoNotOptimize(total);
    Engine::ProcessState::ResetForTests();
    Engine::Log::SetEnabled(true);
}

void BM_HandWrittenLoop(benchmark::State& state) {
    auto adapters = MakeAdapters(static_cast<int>(state.range(0)));
    std::vector<TrackingAdapter*> list;
    for (auto& a : adapters) list.push_back(a.get());
    for (auto _ : state) {
        const std::string name = "level_end";
        TrackingPairs pairs;
        // Six is the length of Params(), so the pair array is allocated once per event; a longer
        // list would make it grow inside the timed loop.
        pairs.reserve(6);
        for (const auto& [k, v] : Params()) pairs.emplace_back(std::string(NameOf(k)), v);
        // Each call adds 9 characters of name and 6 pairs, so an adapter's count rises by 15 per
        // event.
        for (TrackingAdapter* a : list) a->LogEvent(name, pairs);
    }
    std::size_t total = 0;
    for (auto& a : adapters) total += a->count;
    benchmark::DoNotOptimize(total);
}

}  // namespace

BENCHMARK(BM_TrackingManagerLogEvent)->Arg(1)->Arg(3)->Arg(10);
BENCHMARK(BM_HandWrittenLoop)->Arg(1)->Arg(3)->Arg(10);
