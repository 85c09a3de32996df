/*
 * Checks the engine's scalar helpers, vectors, quaternions and colours against values worked out
 * by hand. The tests hold no shared state and run in any order; the two helpers at the top carry
 * the comparisons that need a tolerance. Quaternions are mostly judged by what they do to vectors,
 * since one rotation has two quaternion forms. Where a test calls Equals instead, it demands the
 * exact result, which matters for zero vectors, clamped ends and identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {
using Engine::Color;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Compares component by component with EXPECT, so one wrong component doesn't hide the others. The
// default tolerance suits values near 1; callers pass a wider one where several rotations pile up
// rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation: both map a few probe vectors alike.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // Going through vectors makes q and -q count as equal, which a comparison of components would
    // not. The slanted probe (1, 2, 3) is there beside the three axes to catch errors that leave
    // an axis in place.
    for (const Vector3& v : {Vector3::right, Vector3::up, Vector3::forward, Vector3(1, 2, 3)}) ExpectNear(a * v, b * v, 1e-4f);
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 2), 0);
    // Lerp holds t to 1, so 1.5 gives the end value 10; the unclamped form goes on to 0 + 10 * 1.5
    // = 15.
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // Equal ends leave a range of zero to divide by; the result is pinned to 0 rather than NaN or
    // infinity.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 4, 1), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -1, 0.25f), -0.25f);
    // Negative input wraps upwards: -1 + 3 = 2, where fmod would keep the sign and give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // The wave has a period of twice the length, here 6: 4 is one past the peak, so 3 - 1 = 2, and
    // 7 is 1 into the next period.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
    // The difference is brought to the short way round: 350 - 10 = 340 becomes 340 - 360 = -20. A
    // half turn is ambiguous and comes out as +180, as the 540 case shows.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
    // Zero counts as positive, so the result is never 0 for these callers to multiply by.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, RoundToIntSendsHalvesToEven) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The last two pairs sit just
    // beside a tie and must round to the nearest integer as usual.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                                           {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));       // below 8 * FLT_EPSILON
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
    // Floats near 1e6 are 0.0625 apart, so both sums are exact. A relative limit of 1e-6 allows a
    // difference of 1 here: 0.5 passes and 2 does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative 1e-6
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(Vector, NormalizedKeepsZeroAndTinyVectorsZero) {
    EXPECT_TRUE(Vector3::zero.normalized().Equals(Vector3::zero));
    // Dividing by so small a length would blow rounding noise up to a unit direction, so the
    // result must be exactly zero, not merely short.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero));
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized().Equals(Vector2::zero));
    EXPECT_TRUE(Vector4(0, 1e-6f, 0, 0).normalized().Equals(Vector4::zero));
    ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(Vector2(3, 4).normalized().magnitude(), 1.0f);
}

TEST(Vector, EqualityIsApproximateAndEqualsIsExact) {
    const Vector3 a(1, 2, 3);
    // Near 1 floats are about 1.2e-7 apart, so adding 1e-6 gives a different float: == must accept
    // it and Equals must refuse it.
    const Vector3 b(1 + 1e-6f, 2, 3);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a != Vector3(1.0001f, 2, 3));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 1e-6f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));
}

TEST(Vector, LeftHandedAxesAndOperations) {
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).Equals(Vector3::forward));
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward).Equals(Vector3::right));
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    // (2, 4, 6) - (1, 1, 1) = (1, 3, 5); small whole numbers are exact in float, so Equals is fair
    // here.
    EXPECT_TRUE((Vector3(1, 2, 3) * 2 - Vector3(1, 1, 1) / 1).Equals({1, 3, 5}));
    EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2).Equals({10, 0, 0}));
    EXPECT_TRUE(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2).Equals({20, 0, 0}));
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {4, 8}, -1).Equals({0, 0}));
}

TEST(Vector, MoveTowardsStopsAtTarget) {
    // The target is 5 away, so a step of 1 covers a fifth of (0, 3, 4). The next line asks for
    // more than the distance and must land on the target without overshooting.
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1).Equals({0, 0.6f, 0.8f}));
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 10).Equals({0, 3, 4}));
    // Start and target coincide, so there is no direction to normalise; the result must still be
    // the point itself.
    EXPECT_TRUE(Vector2::MoveTowards({1, 1}, {1, 1}, 1).Equals({1, 1}));
    EXPECT_TRUE(Vector4::MoveTowards({0, 0, 0, 0}, {2, 0, 0, 0}, 0.5f).Equals({0.5f, 0, 0, 0}));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    // right -(Z 90)-> up -(X 90)-> forward; the other order would leave up.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right, Vector3::forward);
    // In a product the rightmost rotation acts first, so this reads Z, then X, then Y.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) * Quaternion::AngleAxis(25, Vector3::right) *
                                Quaternion::AngleAxis(-70, Vector3::forward);
    ExpectSameRotation(Quaternion::Euler(25, 40, -70), composed);
}

TEST(Quaternion, EulerAnglesInvertEulerInRange) {
    // Each row is the input and the angles expected back, where a negative input returns as its
    // equivalent in [0, 360): -30 as 330, -45 as 315.
    const Vector3 cases[][2] = {
        {{10, 20, 30}, {10, 20, 30}},      {{-30, 200, -45}, {330, 200, 315}}, {{0, 0, 0}, {0, 0, 0}},
        {{45, -90, 180}, {45, 270, 180}}, {{-80, 10, 350}, {280, 10, 350}},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c[0]).eulerAngles();
        SCOPED_TRACE(Engine::Vector3(c[0]).ToString() + " -> " + e.ToString());
        ExpectNear(e, c[1], 2e-3f);
        // The upper bound is strict. A tiny negative angle such as -1e-6 plus 360 rounds to
        // 360.0f, so wrapping by addition alone can break it.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // At x = ±90 only y - z or y + z is defined; the angles still give the same rotation.
    for (const Vector3& gimbal : {Vector3(90, 30, 20), Vector3(-90, 30, 20)}) {
        const Quaternion q = Quaternion::Euler(gimbal);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
    }
}

TEST(Quaternion, AllZeroCountsAsIdentity) {
    const Quaternion zero;
    EXPECT_TRUE((zero * Vector3(1, 2, 3)).Equals({1, 2, 3}));
    // With four zero components there is no length to divide by, so a plain normalise or inverse
    // would give NaN; identity is the agreed answer.
    EXPECT_TRUE(Quaternion::Normalize(zero).Equals(Quaternion::identity));
    EXPECT_TRUE(zero == Quaternion::identity);
    EXPECT_TRUE(Quaternion::Inverse(zero).Equals(Quaternion::identity));
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE((zero * q).Equals(q));
    EXPECT_EQ(Quaternion::Angle(zero, Quaternion::identity), 0.0f);
    ExpectNear(zero.eulerAngles(), Vector3::zero);
}

TEST(Quaternion, InverseAngleAndAxis) {
    const Quaternion q = Quaternion::Euler(33, -12, 71);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Yaws of 10 and 350 are 20 degrees apart the short way, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    // A zero axis has no direction and gives identity, while the axis of length 5 on the next line
    // must be normalised first or the rotation would be distorted.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero).Equals(Quaternion::identity));
    ExpectSameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0));
}

TEST(Quaternion, SlerpIsExactAndTakesTheShortestPath) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    // t = 2 is held to 1 and gives b; the unclamped call carries on at the same rate to 2 * 90 =
    // 180 degrees.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    // -b is the same rotation; the path still spans 90 degrees, not 270.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    // Nearly parallel inputs fall back to a normalized lerp.
    const Quaternion c = Quaternion::Euler(0, 0.01f, 0);
    const Quaternion mid = Quaternion::Slerp(a, c, 0.5f);
    // The dot of a quaternion with itself is its squared length, so this checks that the result is
    // still a unit quaternion.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    ExpectSameRotation(mid, Quaternion::Euler(0, 0.005f, 0));
}

TEST(Color, LerpEqualityAndText) {
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f).Equals({0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 3).Equals(Color::white));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color::gray);
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    // 0.0625 is exact in binary and so a true tie at three decimals. The expected text rounds it
    // away from zero, where round-half-to-even formatting would print 0.062.
    EXPECT_EQ(Color(0.0625f, 0.5f, 0.25f, 0).ToString(), "RGBA(0.063, 0.500, 0.250, 0.000)");
    // Channels are clamped before scaling, so 1.5 gives 255 and -1 gives 0, and they are rounded
    // rather than cut: 0.5 * 255 = 127.5 becomes 128.
    const Engine::Color32 c32(Color(1.5f, 0.5f, -1, 1));
    EXPECT_EQ(c32, Engine::Color32(255, 128, 0, 255));
    EXPECT_TRUE(Engine::Color32(255, 0, 51, 255).ToColor() == Color(1, 0, 0.2f, 1));
}

}  // namespace
