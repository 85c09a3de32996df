#include "engine/time/Clock.h"

#include <mutex>

#include "engine/core/ProcessState.h"

namespace Engine {

UtcTime ManualClock::DefaultStart() {
    using namespace std::chrono;
    return time_point_cast<microseconds>(sys_days{year{2026} / January / 1} + hours{9});
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Monotonic() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime SystemClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

namespace {
std::shared_ptr<Clock>& Current() {
    static std::shared_ptr<Clock> clock;
    return clock;
}
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

Clock& EngineClock() {
    std::lock_guard lock(ClockMutex());
    auto& c = Current();
    if (!c) {
        c = std::make_shared<ManualClock>();
        ProcessState::Register("EngineClock", [] {
            std::lock_guard l(ClockMutex());
            Current().reset();
        });
    }
    return *c;
}

void SetEngineClock(std::shared_ptr<Clock> clock) {
    {
        std::lock_guard lock(ClockMutex());
        Current() = std::move(clock);
    }
    ProcessState::Register("EngineClock", [] {
        std::lock_guard l(ClockMutex());
        Current().reset();
    });
}

}  // namespace Engine
