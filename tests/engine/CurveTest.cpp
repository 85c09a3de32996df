/*
 * Checks curve evaluation between and beyond keys, the editing of keys, and the easing functions
 * with their names. Expected values are worked out from the formulas, so a change to the
 * interpolation shows up as a number that no longer fits. No engine fixture is needed, since
 * curves and eases are plain calculations.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"

namespace {
using Engine::AnimationCurve;
using Engine::Ease;
using Engine::Keyframe;

TEST(AnimationCurve, EaseInOutIsSmoothstepAndClamps) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Steps of 0.125 are exact in binary, so the loop really reaches t = 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
    EXPECT_EQ(c.Evaluate(-3), 0.0f);
    EXPECT_EQ(c.Evaluate(7), 1.0f);
    // Over another range the shape is the same, stretched.
    const AnimationCurve d = AnimationCurve::EaseInOut(2, 10, 6, 20);
    // Time 3 is a quarter of the way from 2 to 6. Smoothstep of 0.25 is 0.15625, and 10 + 10 *
    // 0.15625 = 11.5625.
    EXPECT_NEAR(d.Evaluate(3), 10 + 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
}

// A Keyframe is given as time, value, in tangent, out tangent.
TEST(AnimationCurve, HermiteUsesLeftOutAndRightInTangentsScaledBySegment) {
    // The unused tangents are set large so that reading them would show.
    const AnimationCurve c{Keyframe(0, 0, 100, 1), Keyframe(2, 0, -1, 100)};
    // s = 0.5: h10 * dt * 1 + h11 * dt * (-1) = 0.125 * 2 + 0.125 * 2.
    EXPECT_NEAR(c.Evaluate(1), 0.5f, 1e-6f);
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-6f);
}

TEST(AnimationCurve, DegenerateCurvesAndKeyEditing) {
    // No keys evaluate to 0, and a single key gives its value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve one{Keyframe(3, 7)};
    EXPECT_EQ(one.Evaluate(-1), 7.0f);
    EXPECT_EQ(one.Evaluate(10), 7.0f);
    // Equal start and end times leave one key, as two keys cannot share a time.
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 5).length(), 1);
    EXPECT_EQ(AnimationCurve::Constant(0, 5, 3).Evaluate(2.5f), 3.0f);

    AnimationCurve c{Keyframe(2, 20), Keyframe(0, 0)};  // sorted on construction
    EXPECT_EQ(c[0].time, 0.0f);
    // AddKey returns the new key's index in time order, or -1 when the time is taken; the existing
    // key then keeps its value of 10.
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.Evaluate(1), 10.0f);
    c.RemoveKey(1);
    // An index out of range is ignored.
    c.RemoveKey(9);
    EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // Both tangents that face the first segment are infinite. The jump comes exactly at the next
    // key's time, which already belongs to that key.
    const AnimationCurve step{Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0), Keyframe(2, 9)};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Ease, ValuesAndEndpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out pairs mirror each other: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25, and 1 -
    // 0.125 = 0.875 at 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        // Back: overshoot 1.70158; InOutBack 1.70158 * 1.525.
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
        // t outside [0, 1] is clamped.
        {Ease::OutBack, 1.5f, 1.0f},        {Ease::InOutQuad, -1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << Engine::EnumToString(c.ease) << " " << c.t;
    // Walks the enum by number, so it relies on the values running without gaps from 0 to
    // InOutBack. An ease added after that one needs the bound moved.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(Engine::EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Engine::EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, NamesReadAndWrite) {
    EXPECT_EQ(Engine::EnumToString(Ease::InOutBack), "InOutBack");
    EXPECT_EQ(Engine::EnumFromString<Ease>("OutQuad"), Ease::OutQuad);
    // The second argument turns on matching without regard to case.
    EXPECT_EQ(Engine::EnumFromString<Ease>("outback", true), Ease::OutBack);
    EXPECT_TRUE(Engine::EnumIsDefined(Ease::Linear));
}

}  // namespace
