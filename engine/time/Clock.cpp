/*
 * Provides the process-wide clock and the clock that follows real time. EngineClock() reads an
 * atomic pointer and, when none is set, installs a ManualClock under a mutex; SetEngineClock()
 * puts another clock in place under the same mutex. Both register a reset hook that clears only
 * the pointer, so the next read after a reset starts a new ManualClock.
 */
#include "engine/time/Clock.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/ProcessState.h"

namespace Engine {

UtcTime ManualClock::DefaultStart() {
    using namespace std::chrono;
    return time_point_cast<microseconds>(sys_days{year{2026} / January / 1} + hours{9});
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Monotonic() const {
    // steady_clock does not jump when the system time is changed, which keeps this value from
    // going back.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime SystemClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

namespace {
// The current clock is read lock-free on every frame and from worker threads. Clocks that were
// replaced stay owned here, so a reference taken just before a replacement never dangles.
std::atomic<Clock*> g_current{nullptr};
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<Clock>>& Owned() {
    static std::vector<std::shared_ptr<Clock>> owned;
    return owned;
}
void RegisterReset() {
    ProcessState::Register("EngineClock", [] { g_current.store(nullptr, std::memory_order_release); });
}
}  // namespace

Clock& EngineClock() {
    // Acquire pairs with the release stores, so a thread that sees the pointer also sees the fully
    // built clock.
    if (Clock* c = g_current.load(std::memory_order_acquire)) return *c;
    std::lock_guard lock(ClockMutex());
    // Checked again because another thread may have installed a clock while this one waited for
    // the mutex.
    if (!g_current.load(std::memory_order_relaxed)) {
        auto clock = std::make_shared<ManualClock>();
        Owned().push_back(clock);
        g_current.store(clock.get(), std::memory_order_release);
    }
    RegisterReset();
    return *g_current.load(std::memory_order_acquire);
}

void SetEngineClock(std::shared_ptr<Clock> clock) {
    {
        std::lock_guard lock(ClockMutex());
        Owned().push_back(clock);
        g_current.store(clock.get(), std::memory_order_release);
    }
    RegisterReset();
}

}  // namespace Engine
