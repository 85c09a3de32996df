#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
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

}  // namespace
