// engine/tween/RigidbodyTweens: a body moved on the fixed step through MovePosition.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/RigidbodyTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Notes, in each fixed step, where the body stands (after the previous step's simulation) and
// whether a move is pending yet (the tween writes after FixedTick).
struct StepWatch : Component {
    Rigidbody* body = nullptr;
    std::vector<float> heights;
    int pendingSeen = 0;
    void FixedTick() override {
        heights.push_back(body->position().y);
        if (body->pendingMovePosition()) ++pendingSeen;
    }
};

class RigidbodyTweensTest : public TestSupport::EngineTest {
protected:
    Rigidbody& Body(const char* name, const Vector3& at, bool kinematic) {
        GameObject& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        rb.SetUseGravity(false);
        return rb;
    }
};

// 2 m in 0.1 s on 0.02 s steps: each step moves the body 0.4 m (the first step already advances,
// as every fixed tween made between steps), and a frame without a step moves nothing.
TEST_F(RigidbodyTweensTest, TheBodyMovesOnceInEachFixedStep) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        Rigidbody& rb = Body("Rise", {0, 0, 0}, kinematic);
        auto& watch = rb.gameObject().AddComponent<StepWatch>();
        watch.body = &rb;
        Frames(1);
        watch.heights.clear();
        Tween t = RigidbodyTweens::Move(rb, {0, 2, 0}, 0.1f).SetEase(Ease::Linear);
        // 60 frames a second, 50 steps: the watch sees the height after each earlier step.
        Frames(9);
        ASSERT_GE(watch.heights.size(), 7u);
        const float expected[] = {0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.0f};
        for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(watch.heights[i], expected[i], 1e-4f) << "step " << i;
        EXPECT_EQ(watch.pendingSeen, 0);  // MovePosition is consumed by the step it was written in
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(rb.position().y, 2.0f, 1e-4f);
        EXPECT_NEAR(rb.transform().position().y, 2.0f, 1e-4f);
        world().Destroy(rb.gameObject());
        Frames(1);
    }
}

// A kinematic body moved by the tween has the move's velocity: it pushes a dynamic box.
TEST_F(RigidbodyTweensTest, AKinematicBodyPushesWhatItMeets) {
    Rigidbody& pusher = Body("Pusher", {-2, 0, 0}, true);
    Rigidbody& box = Body("Box", {0, 0, 0}, false);
    Frames(1);
    RigidbodyTweens::Move(pusher, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(12);  // ten steps: 8 m/s
    EXPECT_NEAR(pusher.velocity().x, 8.0f, 0.01f);
    EXPECT_GT(box.position().x, 0.1f);
}

TEST_F(RigidbodyTweensTest, KillByBodyStopsTheBodyWhereItStands) {
    Rigidbody& rb = Body("Rise", {0, 0, 0}, true);
    bool killed = false;
    RigidbodyTweens::Move(rb, {0, 2, 0}, 1.0f).SetEase(Ease::Linear).OnKill([&] { killed = true; });
    Frames(6);  // five steps
    EXPECT_TRUE(Tweens::IsTweening(rb));
    EXPECT_FALSE(Tweens::IsTweening(rb.transform()));
    EXPECT_EQ(Tweens::Kill(rb), 1u);
    EXPECT_TRUE(killed);
    const float where = rb.position().y;
    EXPECT_NEAR(where, 0.2f, 1e-4f);
    Frames(30);
    EXPECT_EQ(rb.position().y, where);
}

// On time scale 0 no fixed step runs, so the body holds; a destroyed body ends the tween silently.
TEST_F(RigidbodyTweensTest, HeldByTimeScaleZeroAndEndedByADestroyedBody) {
    Rigidbody& rb = Body("Rise", {0, 0, 0}, true);
    bool completed = false;
    Tween t = RigidbodyTweens::Move(rb, {0, 2, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Frames(6);
    Time::SetTimeScale(0);
    const float held = rb.position().y;
    Frames(30);
    EXPECT_EQ(rb.position().y, held);
    Time::SetTimeScale(1);
    world().Destroy(rb.gameObject());
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::Count(), 0u);
}

}  // namespace
