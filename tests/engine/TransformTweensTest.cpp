#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class TransformTweensTest : public TestSupport::EngineTest {};

TEST_F(TransformTweensTest, LocalMoveRunsInAStraightLineUnderTheParent) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    GameObject& o = GameObject::Create("O");
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition({0, 0, 0});
    TransformTweens::LocalMove(o.transform(), {2, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);  // made between frames: 30 frames are half the time
    EXPECT_NEAR(o.transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o.transform().localPosition().y, 2.0f, 1e-4f);
    Frames(30);
    EXPECT_TRUE(o.transform().localPosition().Equals({2, 4, 0}));
    EXPECT_TRUE(parent.transform().localPosition().Equals({100, 0, 0}));
}

// Each axis goes the shortest way from the start's Euler angles: the y angle halfway shows the
// direction taken, and the end is the asked rotation itself.
TEST_F(TransformTweensTest, LocalRotateTakesTheShortestWayOnEachAxis) {
    struct Case {
        float startY, endY, halfwayY;
    };
    const Case cases[] = {
        {10, 350, 0},     // -20 degrees through 0, not +340
        {350, 10, 0},     // +20 through 360
        {0, 90, 45},
        {0, -90, 315},    // -90 is 270: a quarter turn back
        {0, 540, 90},     // 540 is 180: half a turn, either side (ties go positive)
        {30, 30 + 720, 30},
    };
    for (const Case& c : cases) {
        GameObject& o = GameObject::Create("R");
        o.transform().SetLocalRotation(Quaternion::Euler(0, c.startY, 0));
        Tween t = TransformTweens::LocalRotate(o.transform(), {0, c.endY, 0}, 1.0f).SetEase(Ease::Linear);
        Frames(30);
        EXPECT_NEAR(Quaternion::Angle(o.transform().localRotation(), Quaternion::Euler(0, c.halfwayY, 0)), 0.0f, 0.05f)
            << c.startY << " -> " << c.endY;
        Frames(30);
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(Quaternion::Angle(o.transform().localRotation(), Quaternion::Euler(0, c.endY, 0)), 0.0f, 0.01f);
        World::Main().Destroy(o);
        Frames(1);
    }
}

TEST_F(TransformTweensTest, BothTargetTheTransformSoOneKillEndsThem) {
    GameObject& o = GameObject::Create("O");
    TransformTweens::LocalMove(o.transform(), {5, 0, 0}, 1.0f);
    TransformTweens::LocalRotate(o.transform(), {0, 0, 90}, 1.0f);
    Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(o.transform()));
    EXPECT_EQ(Tweens::Kill(o.transform()), 2u);
    const Vector3 where = o.transform().localPosition();
    Frames(60);
    EXPECT_TRUE(o.transform().localPosition().Equals(where));
}

TEST_F(TransformTweensTest, ADestroyedTransformEndsTheTweenWithoutAWrite) {
    GameObject& o = GameObject::Create("O");
    bool completed = false;
    TransformTweens::LocalRotate(o.transform(), {0, 90, 0}, 0.5f).OnComplete([&] { completed = true; });
    Frames(5);
    World::Main().Destroy(o);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::Count(), 0u);
}

// The world move runs in world space under a scaled, moved parent; the local position follows.
TEST_F(TransformTweensTest, MoveRunsInAStraightLineInWorldSpace) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    GameObject& o = GameObject::Create("O");
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetPosition({100, 0, 0});
    Tween t = TransformTweens::Move(o.transform(), {110, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Vector3::Distance(o.transform().position(), {105, 2, 0}), 0.0f, 1e-4f);
    Frames(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(Vector3::Distance(o.transform().position(), {110, 4, 0}), 0.0f, 1e-4f);
    EXPECT_TRUE(parent.transform().localPosition().Equals({100, 0, 0}));
}

TEST_F(TransformTweensTest, MoveTargetsTheTransformAndIsSpeedBasedOnWorldDistance) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalScale({10, 10, 10});
    GameObject& o = GameObject::Create("O");
    o.transform().SetParent(&parent.transform(), false);
    // 3 world units at 3 units a second: one second, although the local distance is 0.3.
    Tween t = TransformTweens::Move(o.transform(), {3, 0, 0}, 3.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Frames(29);
    EXPECT_NEAR(o.transform().position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(o.transform().localPosition().x, 0.15f, 1e-5f);
    EXPECT_EQ(Tweens::Kill(o.transform()), 1u);
    Frames(30);
    EXPECT_NEAR(o.transform().position().x, 1.5f, 1e-4f);
}

// The curve at its step ends: swings along the punch that fade, odd ones back by the
// elasticity, rest at the end; a smoothstep between (halfway is the mean).
TEST(PunchCurve, SwingsFadeBackAndRestExactlyOnTheStart) {
    const Vector3 punch{0, 0, -0.3f};
    struct Case {
        int vibrato;
        float elasticity;
        float t;
        float z;  // offset along z
    };
    const Case cases[] = {
        {2, 0.5f, 0.0f, 0.0f},
        {2, 0.5f, 1.0f / 6, -0.15f},            // halfway to the first swing
        {2, 0.5f, 1.0f / 3, -0.3f},             // first swing: the whole punch
        {2, 0.5f, 2.0f / 3, 0.3f * 0.5f * 0.5f},  // second: half the amplitude, back by the elasticity
        {2, 0.0f, 2.0f / 3, 0.0f},              // no elasticity: back to the start, not past it
        {2, 1.0f, 2.0f / 3, 0.15f},
        {2, 9.0f, 2.0f / 3, 0.15f},             // elasticity clamped to 1
        {2, -1.0f, 2.0f / 3, 0.0f},             // and to 0
        {3, 1.0f, 0.75f, -0.3f / 3},            // third swing of three: a third, forward again
        {0, 1.0f, 0.5f, -0.3f},                 // vibrato at least 1: one swing at the middle
        {-5, 1.0f, 0.5f, -0.3f},
        {2, 0.5f, -1.0f, 0.0f},                 // before the start: the start
        {2, 0.5f, 1.5f, 0.0f},                  // past the end (an overshooting ease): the start
        {2147483647, 1.0f, 0.999f, 0.0f},       // huge vibrato: no overflow, near rest close to the end
    };
    for (const Case& c : cases) {
        const Vector3 v = PunchOffset(punch, c.vibrato, c.elasticity, c.t);
        EXPECT_NEAR(v.z, c.z, 1e-3f) << c.vibrato << " " << c.elasticity << " " << c.t;
        EXPECT_EQ(v.x, 0.0f);
    }
    EXPECT_EQ(PunchOffset(punch, 8, 0.5f, 1.0f).z, 0.0f);  // exactly
}

TEST_F(TransformTweensTest, PunchLocalPositionSwingsOnTheClockAndEndsExactlyOnTheStart) {
    GameObject& o = GameObject::Create("Gun");
    const Vector3 start{0.1f, 0.7f, 0.3f};
    o.transform().SetLocalPosition(start);
    bool completed = false;
    Tween t = TransformTweens::PunchLocalPosition(o.transform(), {0, 0, -0.3f}, 1.0f, 2, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { completed = true; });
    const struct {
        int frames;  // since the last row
        float z;
    } rows[] = {{10, 0.3f - 0.15f}, {10, 0.0f}, {20, 0.3f + 0.075f}, {10, 0.3f + 0.0375f}};
    for (const auto& row : rows) {
        Frames(row.frames);
        EXPECT_NEAR(o.transform().localPosition().z, row.z, 1e-4f);
        EXPECT_FLOAT_EQ(o.transform().localPosition().x, start.x);
    }
    Frames(10);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(o.transform().localPosition().x, start.x);  // bit for bit
    EXPECT_EQ(o.transform().localPosition().y, start.y);
    EXPECT_EQ(o.transform().localPosition().z, start.z);
}

TEST_F(TransformTweensTest, APunchEndedEarlyRestsOnTheStartOrWhereItStood) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "completed" : "killed");
        GameObject& o = GameObject::Create("Gun");
        o.transform().SetLocalPosition({0, 1, 0});
        TransformTweens::PunchLocalPosition(o.transform(), {0.5f, 0, 0}, 0.18f, 8, 0.5f);
        Frames(3);
        EXPECT_NE(o.transform().localPosition().x, 0.0f);
        EXPECT_TRUE(Tweens::IsTweening(o.transform()));
        const float where = o.transform().localPosition().x;
        EXPECT_EQ(Tweens::Kill(o.transform(), complete), 1u);
        EXPECT_EQ(o.transform().localPosition().x, complete ? 0.0f : where);
        Frames(20);
        EXPECT_EQ(o.transform().localPosition().x, complete ? 0.0f : where);
        World::Main().Destroy(o);
        Frames(1);
    }
}

}  // namespace
