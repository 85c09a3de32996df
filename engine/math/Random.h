#pragma once
// Seeded random source over std::mt19937 with our own distributions, so a seed gives the same
// values with every standard library. Not thread-safe: each instance belongs to one thread.
#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"

namespace Engine {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 12345;

    explicit Random(std::uint32_t seed);
    void Seed(std::uint32_t seed);

    // Uniform in [minInclusive, maxExclusive) without modulo bias; minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // minInclusive + (maxInclusive - minInclusive) * Value(); both bounds reachable.
    float Range(float minInclusive, float maxInclusive);
    // Uniform over 2^24 evenly spaced values in [0, 1], both ends included.
    float Value();
    // Uniform point with x² + y² <= 1 (rejection sampling).
    Vector2 InsideUnitCircle();
    // True with probability p; always draws once, so the sequence does not depend on p.
    bool Chance(float p);
    // The next raw 32-bit output of the generator.
    std::uint32_t NextUInt();

private:
    std::mt19937 engine_;
};

// Process-wide default source, seeded with Random::kDefaultSeed; ResetForTests reseeds it so.
// Main thread only.
Random& GlobalRandom();
void SeedGlobalRandom(std::uint32_t seed);

}  // namespace Engine
