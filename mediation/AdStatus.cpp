/*
 * Measures how long ago an ad was last shown and decides whether its interval has passed.
 * SetLastShowTime stores a start tick, ElapsedSeconds compares it with the current UTC tick, and
 * both IsIntervalReady and GetIntervalSec build on that one result. Tick arithmetic clamps at the
 * 64-bit limits, so an extreme offset gives a very long or very short wait and not a wrapped one.
 */
#include "mediation/AdStatus.h"

#include <limits>

#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/time/Clock.h"

namespace Vankit::Mediation {

namespace {
constexpr const char* kChannel = "Mediation";

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit was crossed.
std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// An overflowing product has no zero operand, so comparing the signs is enough: unlike signs clamp
// to the minimum, like signs to the maximum.
std::int64_t SaturatedMul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}
}  // namespace

std::int64_t AdStatus::ElapsedSeconds() const {
    const std::int64_t now = Engine::UtcNowTicks();
    std::int64_t diff = 0;
    // The subtraction overflows upward only for a negative stored tick and downward only for a
    // non-negative one, hence the test on LastShowTimeTick.
    if (__builtin_sub_overflow(now, LastShowTimeTick, &diff))
        diff = LastShowTimeTick < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return diff / Engine::kTicksPerSecond;
}

bool AdStatus::IsIntervalReady() const {
    const std::int64_t elapsed = ElapsedSeconds();
    Logger::VLogger::LogDebug(Engine::Format("Remaining: {0} of {1}", elapsed, IntervalSec), kChannel);
    // Elapsed time has whole-second steps: with IntervalSec 30, 29.9 seconds count as 29 and the
    // gate stays shut until 30.
    return IntervalSec <= static_cast<float>(elapsed);
}

void AdStatus::SetLastShowTime(std::int64_t secAdd) {
    // A positive offset puts the start in the future: secAdd 10 with IntervalSec 30 makes the
    // elapsed time -10, so GetIntervalSec reports 40 seconds to wait.
    LastShowTimeTick = SaturatedAdd(Engine::UtcNowTicks(), SaturatedMul(secAdd, Engine::kTicksPerSecond));
    Logger::VLogger::LogDebug(Engine::Format("Set Time: {0}, will show in {1} seconds", GetIntervalSec(), IntervalSec),
                              kChannel);
}

float AdStatus::GetIntervalSec() const { return IntervalSec - static_cast<float>(ElapsedSeconds()); }

}  // namespace Vankit::Mediation
