#pragma once
// The Java side's own worker thread. Stand-ins schedule deliveries (listener and proxy calls) for
// an engine-clock time; Pump(now) runs every delivery due by `now` on the worker thread and waits
// for them, so the frame loop (which pumps before its queue drain) keeps runs repeatable while the
// receiving code still sees a foreign thread. Deliveries made due by a running delivery run in the
// same pump. Each delivery runs inside a catch-all that logs.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

class JavaThread {
public:
    JavaThread() = default;
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    // Any thread. NaN or an empty function is an argument error.
    void Schedule(double dueMonotonic, std::function<void()> fn);
    // Due now on the engine clock (runs at the next pump).
    void Post(std::function<void()> fn);

    // Runs the deliveries due by `nowMonotonic` (within the timer tolerance), by due time then
    // schedule order, on the worker thread; returns when they have run. Returns how many ran.
    std::size_t Pump(double nowMonotonic);
    // Runs every scheduled delivery whatever its time (tests without a frame loop).
    std::size_t RunAll();
    std::size_t Pending() const;

    // The calling thread is the worker thread.
    bool IsCurrent() const;
    // Joins the worker and drops pending deliveries; the next pump starts a new worker.
    void Stop();

private:
    using Key = std::pair<double, std::uint64_t>;
    std::vector<std::function<void()>> TakeDue(double now);
    void Loop();
    static void RunOne(std::function<void()>& fn);

    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::map<Key, std::function<void()>> items_;
    std::vector<std::function<void()>> batch_;
    bool batchDone_ = true;
    bool stopping_ = false;
    std::uint64_t next_ = 1;
    std::thread thread_;
    std::thread::id threadId_;
    std::mutex pumpMutex_;  // one pump at a time
};

}  // namespace Engine
