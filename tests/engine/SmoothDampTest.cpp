/*
 * Checks the scalar and vector SmoothDamp against fixed numbers and against each other. Each call
 * returns the new position and updates the velocity passed by reference, so a multi-step run must
 * feed both back into the next call. The tests cover a long approach, one-step edge cases and
 * motion along a slanted line.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

using namespace Engine;

namespace {

// The check values: float, dt 0.02, smooth time 0.35, at most 12 m/s, from 0 to 10.
TEST(SmoothDampTest, MatchesTheCheckValues) {
    float x = 0, v = 0;
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.35f, 12.0f, 0.02f);
    EXPECT_NEAR(x, 0.024806f, 5e-7f);
    EXPECT_NEAR(v, 2.447001f, 5e-6f);
    // Speed is measured from the distance moved, not from v: the first step averages 0.024806 /
    // 0.02 = 1.24 m/s while v already reads 2.447.
    float peak = (x - 0.0f) / 0.02f;
    for (int step = 2; step <= 76; ++step) {
        const float before = x;
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.35f, 12.0f, 0.02f);
        peak = std::max(peak, (x - before) / 0.02f);
    }
    EXPECT_LT(10.0f - x, 0.08f);
    EXPECT_GT(10.0f - x, 0.0f);
    EXPECT_NEAR(peak, 11.63f, 0.005f);
}

TEST(SmoothDampTest, SnapsToTheTargetInsteadOfPassingItAndIgnoresNoTime) {
    float v = 50.0f;  // fast enough to overshoot in one step
    // One step at 50 m/s would cover 1 m with only 0.1 m left to go.
    const float x = Mathf::SmoothDamp(9.9f, 10.0f, v, 0.35f, 1000.0f, 0.02f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(v, 0.0f);
    float w = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, w, 0.35f, 12.0f, 0.0f), 1.0f);
    EXPECT_EQ(w, 3.0f);
    // A smooth time of 0 counts as 0.0001 s: it arrives without dividing by zero.
    float z = 0;
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(0.0f, 10.0f, z, 0.0f, 1.0e6f, 0.02f)));
}

TEST(SmoothDampTest, VectorsFollowTheScalarAlongALineAndCutTheSpeedByLength) {
    // The unit vector (0.6, 0, 0.8). Capping each axis separately could bend the path off this
    // line.
    const Vector3 dir = Vector3(3, 0, 4) / 5.0f;
    Vector3 p, vel;
    float x = 0, v = 0;
    for (int i = 0; i < 30; ++i) {
        p = Vector3::SmoothDamp(p, dir * 10.0f, vel, 0.35f, 12.0f, 0.02f);
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.35f, 12.0f, 0.02f);
        EXPECT_NEAR(p.magnitude(), x, 1e-4f) << i;
        EXPECT_NEAR(Vector3::Dot(p.normalized(), dir), 1.0f, 1e-5f);
    }
    Vector3 fast{0, 0, 60};
    const Vector3 end = Vector3::SmoothDamp({0, 0, 9.9f}, {0, 0, 10}, fast, 0.35f, 1000.0f, 0.02f);
    EXPECT_TRUE(end.Equals({0, 0, 10}));
    EXPECT_TRUE(fast.Equals(Vector3::zero));
}

}  // namespace
