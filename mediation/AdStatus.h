#pragma once
// The show-interval gate of one ad id: open once IntervalSec whole seconds have passed on the UTC
// clock since the last show (moved by SetLastShowTime's offset). Main thread.
#include <cstdint>

namespace Vankit::Mediation {

class AdStatus {
public:
    // UTC ticks (100 ns) from which the interval counts; 0 (far in the past) leaves the gate open.
    std::int64_t LastShowTimeTick = 0;
    float IntervalSec = 1;

    bool IsIntervalReady() const;
    // The interval counts from now + secAdd seconds; the tick sum saturates instead of overflowing.
    void SetLastShowTime(std::int64_t secAdd);
    // Seconds still to wait; negative once the gate is open.
    float GetIntervalSec() const;

private:
    // Whole seconds since LastShowTimeTick, truncated toward zero.
    std::int64_t ElapsedSeconds() const;
};

}  // namespace Vankit::Mediation
