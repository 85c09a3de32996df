/*
 * Turns raw 32-bit generator output into ranges, points and yes/no draws. NextUInt feeds every
 * distribution, so each call advances the one sequence, and adding or reordering draws changes all
 * later values for a given seed.
 */
#include "engine/math/Random.h"

#include "engine/core/ProcessState.h"

namespace Engine {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::Seed(std::uint32_t seed) { engine_.seed(seed); }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(engine_()); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can exceed INT_MAX.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Accept only draws below the largest multiple of span that fits in 32 bits.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t u;
    // For a span of 6 the limit is 4294967292, so only the top four outputs are redrawn.
    do {
        u = NextUInt();
    } while (u >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(u % span));
}

// Keeps the top 24 bits, which a float holds exactly; the divisor 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

bool Random::Chance(float p) {
    const float v = Value();
    if (p <= 0.0f) return false;
    // Value() can be exactly 1, where v < p would fail.
    if (p >= 1.0f) return true;
    return v < p;
}

namespace {
// True while the reset callback is registered; the callback clears it.
bool g_registered = false;
}  // namespace

Random& GlobalRandom() {
    static Random instance(Random::kDefaultSeed);
    if (!g_registered) {
        g_registered = true;
        // Reseeds in place; re-registers on next use if the registry forgot it (Shutdown).
        ProcessState::Register("Engine.GlobalRandom", [] {
            instance.Seed(Random::kDefaultSeed);
            g_registered = false;
        });
    }
    return instance;
}

void SeedGlobalRandom(std::uint32_t seed) { GlobalRandom().Seed(seed); }

}  // namespace Engine
