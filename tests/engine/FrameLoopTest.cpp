/*
 * Drives the engine's frame loop with a controlled clock and checks what happens in which frame. A
 * small component counts its normal and fixed ticks, which shows how time scale and long frames
 * turn into deltas and steps. The other tests cover callbacks that change the structure calling
 * them: posts made while the queue drains, event handlers added or removed during a raise, and
 * frame hooks doing the same during a phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

struct Stepper : Component {
    int ticks = 0, fixed = 0;
    // Starts at -1, a value no delta takes, so a recorded 0 proves that a tick ran while time
    // stood still.
    float lastDelta = -1;
    void Tick() override {
        ++ticks;
        lastDelta = Time::delta();
    }
    void FixedTick() override {
        ++fixed;
        // During a fixed tick the delta is the fixed step of 0.02 s, not the length of the frame.
        EXPECT_FLOAT_EQ(Time::delta(), 0.02f);
    }
};

class FrameLoopTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before a scene can be loaded.
        EngineTest::SetUp();
        LoadScene("S", [this](Scene& s) { stepper = &s.CreateObject("Stepper").AddComponent<Stepper>(); });
    }
    Stepper* stepper = nullptr;
};

TEST_F(FrameLoopTest, VirtualDeltaAndFixedStepsFollowTheTimeScale) {
    Application::SetTargetFrameRate(30);  // recorded only
    Frames(60);
    EXPECT_EQ(stepper->ticks, 60);
    // 60 frames of 1/60 s make one second, which holds 1 / 0.02 = 50 fixed steps. The requested
    // rate of 30 changes neither number.
    EXPECT_EQ(stepper->fixed, 50);
    EXPECT_NEAR(Time::unscaledDelta(), 1.0 / 60, 1e-6);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    // At scale 0 frames still tick, so the count goes from 60 to 90, but no virtual time passes
    // and no fixed step falls due.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(stepper->fixed, 50);
    EXPECT_EQ(stepper->ticks, 90);
    EXPECT_EQ(stepper->lastDelta, 0.0f);
}

TEST_F(FrameLoopTest, ScaledDeltaIsCappedAtAThirdOfASecond) {
    Frames(1);
    clock->Advance(2.0);
    Time::SetTimeScale(2);
    Frames(1);
    EXPECT_NEAR(Time::unscaledDelta(), 2.0 + 1.0 / 60, 1e-5);
    // The frame lasts about 2.017 s unscaled. It is cut to 1/3 s first and multiplied by the scale
    // of 2 afterwards, hence 2/3; without the cap it would be about 4.03.
    EXPECT_NEAR(stepper->lastDelta, 2.0f / 3.0f, 1e-5);
}

TEST_F(FrameLoopTest, PostMadeDuringTheDrainRunsNextFrame) {
    std::vector<std::int64_t> ran;
    MainThreadQueue::Main().Post([&] {
        ran.push_back(Time::frameCount());
        // The inner post waits for the next frame, so work that keeps posting itself cannot hold
        // up a single drain forever.
        MainThreadQueue::Main().Post([&] { ran.push_back(Time::frameCount()); });
    });
    Frames(2);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(FrameLoopTest, EventRaisesOverASnapshotAndSkipsDeadOwners) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the token
    // assigned further down.
    EventToken second = 0;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);  // removed during the raise: not called
        e.Add([&](int) { calls.push_back("added"); });
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Add(*stepper, [&](int) { calls.push_back("owned"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "owned"}));
    calls.clear();
    Destroy(*stepper);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added"}));  // the dead owner's handler is dropped
    // The first handler ran in both raises and added one handler each time, so three remain:
    // itself and two "added" ones. The second of those missed the raise that created it.
    EXPECT_EQ(e.Count(), 3u);
}

}  // namespace

// Hooks run per phase in the order added. One added during a run starts next time; one removed
// during a run (itself, a later one, or one of another phase) does not run again, and the others
// each run once.
TEST_F(FrameLoopTest, HooksAddedOrRemovedWhileRunningLeaveTheOthersRunningOnce) {
    auto& hooks = FrameHooks::Main();
    std::vector<std::string> ran;
    // The ids are captured by reference because the hooks remove each other, and some are assigned
    // only after the capturing hook was added.
    FrameHooks::HookId first = 0, later = 0, other = 0, added = 0;
    first = hooks.AddHook(FramePhase::LateTick, "first", [&] {
        ran.push_back("first");
        hooks.RemoveHook(first);
        hooks.RemoveHook(other);
        if (!added) added = hooks.AddHook(FramePhase::LateTick, "added", [&] { ran.push_back("added"); });
    });
    other = hooks.AddHook(FramePhase::Tweens, "other", [&] { ran.push_back("other"); });
    hooks.AddHook(FramePhase::LateTick, "second", [&] {
        ran.push_back("second");
        hooks.RemoveHook(later);
    });
    later = hooks.AddHook(FramePhase::LateTick, "later", [&] { ran.push_back("later"); });
    hooks.AddHook(FramePhase::LateTick, "last", [&] { ran.push_back("last"); });
    hooks.Run(FramePhase::LateTick);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "last"}));
    ran.clear();
    // Running the other phase proves that the removal made from LateTick reached it: "other" would
    // otherwise appear first in the list.
    hooks.Run(FramePhase::Tweens);
    hooks.Run(FramePhase::LateTick);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "last", "added"}));
    const auto names = hooks.HookNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "first") + std::count(names.begin(), names.end(), "later"), 0);
}
