#pragma once
// Timers on the engine's monotonic clock. Schedule and Cancel from any thread; the frame loop
// calls Pump(EngineClock().Monotonic()) right before draining the main-thread queue, and Pump
// posts each due item to the queue, so timer items run on the main thread during that drain.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Engine {

class MainThreadQueue;

class TimerService {
public:
    using TimerId = std::uint64_t;  // never 0, never reused

    // Due items go to `queue`.
    explicit TimerService(MainThreadQueue& queue);
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Posts to MainThreadQueue::Main(); ProcessState reset drops its pending timers.
    static TimerService& Main();

    // `dueMonotonic` in engine-clock seconds; NaN or an empty function is an argument error.
    TimerId Schedule(double dueMonotonic, std::function<void()> fn);
    // True when the timer was pending (it will not be posted); false once posted or unknown.
    bool Cancel(TimerId id);
    // Posts every item due at or before `nowMonotonic`, by due time, then schedule order.
    // Due times within kDueTolerance after `nowMonotonic` count as reached, so a clock that
    // sums frame deltas (6 x 1/60 s < 0.1 s in doubles) does not post a frame late.
    void Pump(double nowMonotonic);
    static constexpr double kDueTolerance = 1e-6;  // one microsecond, the UTC clock's resolution
    std::size_t Pending() const;
    // Due time of the earliest pending timer.
    std::optional<double> NextDue() const;
    void Clear();

private:
    using Key = std::pair<double, TimerId>;  // (due, schedule order)
    MainThreadQueue* queue_;
    mutable std::mutex mutex_;
    std::map<Key, std::function<void()>> timers_;
    std::unordered_map<TimerId, double> dueById_;
    TimerId nextId_ = 1;
};

}  // namespace Engine
