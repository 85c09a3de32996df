#pragma once
// The injectable engine clock: monotonic seconds, UTC time and the local offset.
// Tests step a ManualClock; the app drives a VirtualClock (one frame delta per frame);
// only --realtime uses SystemClock.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace Engine {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; never goes back.
    virtual double Monotonic() const = 0;
    virtual UtcTime UtcNow() const = 0;
    virtual int LocalOffsetMinutes() const = 0;
    // Local wall-clock time, as a UTC-typed value shifted by the local offset.
    UtcTime LocalNow() const { return UtcNow() + std::chrono::minutes(LocalOffsetMinutes()); }
    // Manual clocks advance here; the system clock ignores it.
    virtual void Advance(double /*seconds*/) {}
    virtual bool IsReal() const { return false; }
};

// Stepped by hand (tests) or by the frame loop (the app's virtual clock).
class ManualClock : public Clock {
public:
    explicit ManualClock(UtcTime start = DefaultStart(), int offsetMinutes = 0)
        : start_(start), offset_(offsetMinutes) {}
    double Monotonic() const override { return seconds_.load(std::memory_order_acquire); }
    UtcTime UtcNow() const override {
        return start_ + std::chrono::microseconds(static_cast<std::int64_t>(Monotonic() * 1e6 + 0.5));
    }
    int LocalOffsetMinutes() const override { return offset_; }
    void Advance(double seconds) override {
        if (seconds > 0) seconds_.store(seconds_.load(std::memory_order_relaxed) + seconds, std::memory_order_release);
    }
    void SetLocalOffsetMinutes(int minutes) { offset_ = minutes; }
    void SetUtcStart(UtcTime start) { start_ = start; }
    // 2026-01-01T09:00:00Z
    static UtcTime DefaultStart();

private:
    UtcTime start_;
    int offset_;
    std::atomic<double> seconds_{0};  // read from worker threads (timers, stand-ins)
};

class SystemClock : public Clock {
public:
    SystemClock();
    double Monotonic() const override;
    UtcTime UtcNow() const override;
    int LocalOffsetMinutes() const override { return offset_; }
    void SetLocalOffsetMinutes(int minutes) { offset_ = minutes; }
    bool IsReal() const override { return true; }

private:
    std::chrono::steady_clock::time_point start_;
    int offset_ = 0;
};

// The process's engine clock (a ManualClock until set).
Clock& EngineClock();
void SetEngineClock(std::shared_ptr<Clock> clock);

// Ticks: 100 ns units since 0001-01-01 00:00, of a time in the UtcNow or LocalNow form.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
inline std::int64_t ToTicks(UtcTime time) { return time.time_since_epoch().count() * 10 + kTicksAtUnixEpoch; }
// The engine clock's UTC and local time now, in ticks.
inline std::int64_t UtcNowTicks() { return ToTicks(EngineClock().UtcNow()); }
inline std::int64_t LocalNowTicks() { return ToTicks(EngineClock().LocalNow()); }
// Day of the week of a time in the UtcNow or LocalNow form: Sunday 0 ... Saturday 6.
inline int DayOfWeek(UtcTime time) {
    const auto days = std::chrono::floor<std::chrono::days>(time).time_since_epoch().count();
    return static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}
// The engine clock's local day of the week.
inline int LocalDayOfWeek() { return DayOfWeek(EngineClock().LocalNow()); }

}  // namespace Engine
