// Dispatch of a one-int event to 1, 10 and 100 member-function listeners, beside a plain
// mutex + map of std::function lists that copies the list under the lock on every dispatch.
// Then add and remove of 100 listeners on one key, alone and (each listener removing and adding
// itself again) during a dispatch, beside the plain bus adding as many.
#include <benchmark/benchmark.h>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/EventDispatcher.h"

namespace {

struct Target {
    long sum = 0;
    void OnValue(int v) { sum += v; }
};

long Total(const std::vector<Target>& targets) {
    long total = 0;
    for (const Target& t : targets) total += t.sum;
    return total;
}

void BM_EventDispatcher(benchmark::State& state) {
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    std::vector<Target> targets(static_cast<std::size_t>(state.range(0)));
    for (Target& t : targets) bus.AddListener("UpdateDeadCount", &t, &Target::OnValue);
    int value = 0;
    for (auto _ : state) bus.Dispatch("UpdateDeadCount", ++value);
    benchmark::DoNotOptimize(Total(targets));
    bus.RemoveAllListeners();
}

class BaselineBus {
public:
    void Add(const std::string& name, std::function<void(int)> f) {
        std::lock_guard guard(mutex_);
        map_[name].push_back(std::move(f));
    }
    void Dispatch(const std::string& name, int value) {
        std::vector<std::function<void(int)>> copy;
        {
            std::lock_guard guard(mutex_);
            auto it = map_.find(name);
            if (it == map_.end()) return;
            copy = it->second;
        }
        for (auto& f : copy) f(value);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<std::function<void(int)>>> map_;
};

void BM_Baseline(benchmark::State& state) {
    BaselineBus bus;
    const std::string name = "UpdateDeadCount";
    std::vector<Target> targets(static_cast<std::size_t>(state.range(0)));
    for (Target& t : targets) bus.Add(name, [p = &t](int v) { p->OnValue(v); });
    int value = 0;
    for (auto _ : state) bus.Dispatch(name, ++value);
    benchmark::DoNotOptimize(Total(targets));
}

// Per iteration: adds the listeners, then drops the key.
void BM_EventAdd(benchmark::State& state) {
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    std::vector<Target> targets(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (Target& t : targets) bus.AddListener("UpdateDeadCount", &t, &Target::OnValue);
        bus.RemoveAllListeners("UpdateDeadCount");
    }
}

// Per iteration: adds the listeners, then removes them one by one.
void BM_EventAddRemove(benchmark::State& state) {
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    std::vector<Target> targets(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (Target& t : targets) bus.AddListener("UpdateDeadCount", &t, &Target::OnValue);
        for (Target& t : targets) bus.RemoveListener("UpdateDeadCount", &t, &Target::OnValue);
    }
}

struct Cycler {
    long sum = 0;
    void OnValue(int v) {
        sum += v;
        auto& bus = Vankit::Core::EventDispatcher::Instance();
        bus.RemoveListener("UpdateDeadCount", this, &Cycler::OnValue);
        bus.AddListener("UpdateDeadCount", this, &Cycler::OnValue);
    }
};

// Per iteration: one dispatch in which every listener removes and adds itself again.
void BM_EventAddRemoveDuringDispatch(benchmark::State& state) {
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    std::vector<Cycler> cyclers(static_cast<std::size_t>(state.range(0)));
    for (Cycler& c : cyclers) bus.AddListener("UpdateDeadCount", &c, &Cycler::OnValue);
    int value = 0;
    for (auto _ : state) bus.Dispatch("UpdateDeadCount", ++value);
    benchmark::DoNotOptimize(cyclers.back().sum);
    bus.RemoveAllListeners();
}

void BM_BaselineAdd(benchmark::State& state) {
    const std::string name = "UpdateDeadCount";
    std::vector<Target> targets(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        BaselineBus bus;
        for (Target& t : targets) bus.Add(name, [p = &t](int v) { p->OnValue(v); });
    }
}

}  // namespace

BENCHMARK(BM_EventDispatcher)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Baseline)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_EventAdd)->Arg(100);
BENCHMARK(BM_EventAddRemove)->Arg(100);
BENCHMARK(BM_EventAddRemoveDuringDispatch)->Arg(100);
BENCHMARK(BM_BaselineAdd)->Arg(100);
