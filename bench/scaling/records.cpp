// The level record's encode and decode at 100, 1,000 and 10,000 play entries, beside a linear
// baseline over the same text (one pass counting its structural bytes) and one that builds the
// same record in memory (the allocations of a decode, no text). Goal: each grows at most 12x per
// 10x entries; where the in-memory build grows as much, the rest is the machine (caches, heap).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "bench/support/LevelRecords.h"
#include "core/data/GameLevelData.h"
#include "core/data/SerializeFieldContractResolver.h"

using namespace Vankit::Core;

namespace {

using BenchSupport::LevelRecord;

void Entries(benchmark::State& state) { state.counters["entries"] = static_cast<double>(state.range(0)); }

void BM_RecordEncode(benchmark::State& state) {
    auto record = LevelRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = SerializeFieldContractResolver::Serialize(*record);
        benchmark::DoNotOptimize(text.data());
    }
    Entries(state);
}

void BM_RecordDecode(benchmark::State& state) {
    auto record = LevelRecord(static_cast<int>(state.range(0)));
    const std::string text = SerializeFieldContractResolver::Serialize(*record);
    for (auto _ : state) {
        auto read = SerializeFieldContractResolver::Deserialize<GameLevelData>(text);
        if (!read || !*read) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(read.ok() ? read->get() : nullptr);
    }
    Entries(state);
}

// Baseline: one linear pass over the encoded text.
void BM_RecordTextScanBaseline(benchmark::State& state) {
    auto record = LevelRecord(static_cast<int>(state.range(0)));
    const std::string text = SerializeFieldContractResolver::Serialize(*record);
    for (auto _ : state) {
        std::size_t structural = 0;
        for (char c : text) structural += (c == '{' || c == '}' || c == ',' || c == ':');
        benchmark::DoNotOptimize(structural);
    }
    Entries(state);
}

// Baseline: the same record built in memory (the entries, lists, texts and map nodes that a
// decode allocates, and frees with the previous record), without any text.
void BM_RecordBuildBaseline(benchmark::State& state) {
    auto previous = LevelRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto built = LevelRecord(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(built.get());
        previous = std::move(built);
    }
    Entries(state);
}

}  // namespace

BENCHMARK(BM_RecordEncode)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RecordDecode)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RecordTextScanBaseline)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RecordBuildBaseline)->Arg(100)->Arg(1000)->Arg(10000);
