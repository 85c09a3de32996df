/*
 * Checks the seeded generator in three ways: exact values that pin the sequence, properties that
 * must hold over many draws, and equality between two generators that should be in step. Every
 * draw advances the state, so the order and number of draws before a check are part of what it
 * expects. Seeds are fixed, which makes even the statistical checks repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"

namespace {
using Engine::Random;

std::vector<int> Ints(Random& r, int n, int lo, int hi) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(r.Range(lo, hi));
    return v;
}

TEST(Random, SeedPinsTheSequence) {
    // Regression table: changing the engine or a distribution changes these.
    Random raw(5489);
    EXPECT_EQ(raw.NextUInt(), 3499211612u);  // std::mt19937's documented first output
    // Each table starts from a fresh generator, because an expected value belongs to its position
    // in the sequence.
    Random r(42);
    EXPECT_EQ(Ints(r, 6, 0, 100), (std::vector<int>{42, 67, 76, 14, 26, 35}));
    Random f(42);
    EXPECT_FLOAT_EQ(f.Value(), 0.37454012f);
    EXPECT_FLOAT_EQ(f.Range(-1.0f, 1.0f), 0.593086f);
}

TEST(Random, SameSeedSameSequenceAndReseed) {
    Random a(7), b(7);
    EXPECT_EQ(Ints(a, 20, -50, 50), Ints(b, 20, -50, 50));
    const float v = a.Value();
    a.Seed(7);
    Random c(7);
    EXPECT_EQ(Ints(a, 5, 0, 1000), Ints(c, 5, 0, 1000));
    // Both a and b had made 20 int draws when v was taken, so b's next value must equal it.
    // Reseeding a in between must not affect b.
    EXPECT_EQ(b.Value(), v);
}

TEST(Random, IntRangeBoundsAndDegenerateRanges) {
    Random r(1);
    bool sawMin = false, sawMax = false;
    // The upper bound is excluded, so the possible values are -3 to 1. 2000 draws over five values
    // leave practically no chance of missing either end.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        sawMin |= v == -3;
        sawMax |= v == 1;
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(9, 10), 9);
    for (int i = 0; i < 100; ++i) {
        // This span is 2^32 - 1, too large for an int, so computing hi - lo in int would overflow.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: plain modulo would put half the draws in the lowest third.
    const int lo = -1610612736, hi = 1610612736;
    Random r(3);
    int lowThird = 0;
    const int n = 3000;
    // The lowest third is the first 2^30 values. Modulo would map two of the four 2^30 blocks of a
    // 32-bit draw onto it, giving 0.5. The tolerance of 0.05 is more than five standard deviations
    // at 3000 draws.
    for (int i = 0; i < n; ++i) lowThird += r.Range(lo, hi) < lo + (1 << 30) ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(lowThird) / n, 1.0 / 3.0, 0.05);
}

TEST(Random, FloatRangesCircleAndChance) {
    Random r(11);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const Engine::Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    EXPECT_FALSE(r.Chance(0.0f));
    EXPECT_TRUE(r.Chance(1.0f));
    // Chance draws once whatever p is, so later values do not depend on it.
    Random a(5), b(5);
    a.Chance(0.0f);
    b.Chance(0.5f);
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, GlobalSourceSeedsAndResetsToDefault) {
    Engine::SeedGlobalRandom(99);
    Random expected99(99);
    EXPECT_EQ(Engine::GlobalRandom().NextUInt(), expected99.NextUInt());
    Engine::ProcessState::ResetForTests();
    Random expectedDefault(Random::kDefaultSeed);
    EXPECT_EQ(Engine::GlobalRandom().NextUInt(), expectedDefault.NextUInt());
    // The extra draw moves the source off its start, so the next check passes only if the reset
    // rewinds it. The literal 12345 pins the default seed itself.
    Engine::GlobalRandom().NextUInt();
    Engine::ProcessState::ResetForTests();
    Random again(12345);
    EXPECT_EQ(Engine::GlobalRandom().NextUInt(), again.NextUInt());
}

}  // namespace
