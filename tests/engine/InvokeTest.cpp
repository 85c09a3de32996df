/*
 * Checks calls scheduled by name: when they fall due, how they repeat, and what cancels, refuses
 * or drops them. RegisterOps fills Caller's type record with named operations, and Make creates an
 * object whose Tick runs a given action on one chosen frame, which fixes the moment the delay is
 * counted from. The tests then advance the virtual clock with Frames and compare the recorded
 * frame numbers. Since a frame lasts 1/60 s, a delay in seconds times 60 gives the number of
 * frames to wait at time scale 1.
 */
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Invokes.h"
#include "engine/scene/Operations.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Records the frame of each call of its named operations; "Stop" cancels "Beat", "Kill" destroys
// the object, "Again" schedules itself with no delay.
struct Caller : Component {
    std::vector<std::int64_t> pings, beats;
    std::vector<bool> invokingInside;
    int agains = 0;
    void Ping() {
        pings.push_back(Time::frameCount());
        // Asks from inside the call itself, because single and repeating calls differ there: a
        // single one no longer counts as pending, a repeating one does.
        invokingInside.push_back(IsInvoking("Ping"));
    }
    void Beat() {
        beats.push_back(Time::frameCount());
        invokingInside.push_back(IsInvoking("Beat"));
    }
};

void RegisterOps() {
    auto& r = RecordOf<Caller>();
    AddOperation<&Caller::Ping>("Ping");
    AddOperation<&Caller::Beat>("Beat");
    // Plain lambdas can be operations too; they receive the component by base reference and cast
    // when they need the derived type.
    r.operations["StopBeat"] = {OperationArgKind::None, [](Component& c, const OperationArg&) { c.CancelInvoke("Beat"); }};
    r.operations["Kill"] = {OperationArgKind::None,
                            [](Component& c, const OperationArg&) { World::Main().Destroy(c.gameObject()); }};
    r.operations["Again"] = {OperationArgKind::None, [](Component& c, const OperationArg&) {
                                 auto& self = static_cast<Caller&>(c);
                                 // The first two runs schedule another and the third does not, so
                                 // agains stops at 3.
                                 if (++self.agains < 3) self.Invoke("Again", 0);
                             }};
    // Declared with an Int argument so that a call by name alone has something to be refused for.
    r.operations["Takes"] = {OperationArgKind::Int, [](Component&, const OperationArg&) {}};
}

// Invokes made from Tick of a chosen frame.
struct TickCaller : Caller {
    std::int64_t onFrame = -1;
    std::function<void(TickCaller&)> action;
    void Tick() override {
        // A null action is skipped, which allows callers that do nothing in Tick.
        if (Time::frameCount() == onFrame && action) action(*this);
    }
};

class InvokeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterOps();
        auto& r = RecordOf<TickCaller>();
        // The operations are registered on Caller's record only; this link lets them be found by
        // name for a TickCaller.
        r.base = &RecordOf<Caller>();
    }
    TickCaller& Make(std::int64_t frame, std::function<void(TickCaller&)> action) {
        auto& c = GameObject::Create("C").AddComponent<TickCaller>();
        c.onFrame = frame;
        c.action = std::move(action);
        return c;
    }
};

// On the virtual clock (1/60 s a frame): a delay made in Tick of frame 5 is due in the frame whose
// time is that far past frame 5's, in phase 10 of that frame.
TEST_F(InvokeTest, DelaysFallDueOnScaledTimeOnTheFrameTheyName) {
    struct Case {
        float delay;
        std::int64_t frame;
    };
    // Calls fall due after Tick in the same frame, so a zero delay made in frame 5 runs in frame
    // 5. Half a second is 30 frames, giving 35, one second gives 65, and a negative delay acts
    // like zero.
    const Case cases[] = {{0.0f, 5}, {1.0f / 60.0f, 6}, {0.5f, 35}, {1.0f, 65}, {-2.0f, 5}};
    std::vector<TickCaller*> callers;
    for (const Case& c : cases) {
        // Taken by value because the action runs in frame 5, long after this loop has ended.
        const float delay = c.delay;
        callers.push_back(&Make(5, [delay](TickCaller& self) { self.Invoke("Ping", delay); }));
    }
    Frames(80);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TickCaller& caller = *callers[i];
        ASSERT_EQ(caller.pings.size(), 1u) << cases[i].delay;
        EXPECT_EQ(caller.pings[0], cases[i].frame) << cases[i].delay;
        EXPECT_FALSE(caller.invokingInside[0]) << "a single call is not pending while it runs";
        EXPECT_FALSE(caller.IsInvoking());
    }
}

TEST_F(InvokeTest, RepeatingRunsAtTheRateUntilCancelledAndStaysInvokingInside) {
    auto& caller = Make(1, [](TickCaller& self) { self.InvokeRepeating("Beat", 0.5f, 0.25f); });
    Frames(1);
    EXPECT_TRUE(caller.IsInvoking("Beat"));
    EXPECT_TRUE(caller.IsInvoking());
    EXPECT_FALSE(caller.IsInvoking("Ping"));
    Frames(75);  // to frame 76
    // Made in frame 1, the first beat waits 0.5 s or 30 frames and lands on 31; each further 0.25
    // s adds 15 frames.
    EXPECT_EQ(caller.beats, (std::vector<std::int64_t>{31, 46, 61, 76}));
    EXPECT_TRUE(caller.invokingInside.back());
    caller.CancelInvoke("Beat");
    EXPECT_FALSE(caller.IsInvoking());
    // The next beat would have come at frame 91, well within these 60 frames, so an unchanged
    // count proves the cancel.
    Frames(60);
    EXPECT_EQ(caller.beats.size(), 4u);
}

TEST_F(InvokeTest, TimeScaleHoldsAndHalvesTheClock) {
    auto& caller = Make(1, [](TickCaller& self) { self.Invoke("Ping", 1.0f); });
    Frames(1);
    Time::SetTimeScale(0);
    // At scale 0 these 120 frames, up to frame 121, add nothing to the delay.
    Frames(120);
    EXPECT_TRUE(caller.pings.empty());
    Time::SetTimeScale(0.5f);
    // At half scale a frame adds 1/120 s, so one second needs 120 frames: 119 fall just short and
    // the next, frame 241, makes the call.
    Frames(119);
    EXPECT_TRUE(caller.pings.empty());
    Frames(1);
    ASSERT_EQ(caller.pings.size(), 1u);
    EXPECT_EQ(caller.pings[0], 241);
}

TEST_F(InvokeTest, CallsCancelDestroyAndRescheduleSafelyDuringAPass) {
    // Both due in the same frame: StopBeat (made first) cancels the Beat that has not run yet.
    auto& a = Make(1, [](TickCaller& self) {
        self.Invoke("StopBeat", 0.1f);
        self.InvokeRepeating("Beat", 0.1f, 0.1f);
    });
    // Kill destroys the object; its later entry never runs and the table drops both.
    auto& b = Make(1, [](TickCaller& self) {
        self.Invoke("Kill", 0.2f);
        self.Invoke("Ping", 0.2f);
        // Beats in frame 1, with its next beat due in frame 31. Kill runs at frame 13 and the test
        // stops at frame 30, so this entry can only leave the table by being dropped with its
        // object.
        self.InvokeRepeating("Beat", 0.0f, 0.5f);
    });
    // An entry made during a pass waits for the next one: three frames, not one.
    auto& c = Make(1, [](TickCaller& self) { self.Invoke("Again", 0.0f); });
    Frames(30);
    EXPECT_TRUE(a.beats.empty());
    EXPECT_FALSE(a.IsInvoking());
    EXPECT_EQ(c.agains, 3);
    // The table is shared by all components, so zero covers the three callers at once.
    EXPECT_EQ(Invokes::Count(), 0u);
    (void)b;
}

TEST_F(InvokeTest, UnknownOrArgumentTakingOperationsAreRefusedWithTheTypeNamed) {
    // Frame -1 and a null action keep Tick idle; the calls below are made directly.
    auto& caller = Make(-1, nullptr);
    caller.Invoke("Missing", 1.0f);
    caller.Invoke("Takes", 1.0f);
    // A negative repeat rate is refused, although a negative first delay is accepted.
    caller.InvokeRepeating("Ping", 1.0f, -1.0f);
    EXPECT_FALSE(caller.IsInvoking());
    // Read from the record so that the expected text follows the name the log uses.
    const std::string type = caller.Record().name;
    EXPECT_TRUE(log->Has(LogType::Error, "Trying to Invoke method: " + type + ".Missing couldn't be called."));
    EXPECT_TRUE(log->Has(LogType::Error, "Trying to Invoke method: " + type + ".Takes couldn't be called."));
    EXPECT_TRUE(log->Has(LogType::Error, "Trying to Invoke method: " + type + ".Ping couldn't be called."));
}

TEST_F(InvokeTest, InvokesOutliveDeactivationButNotTheComponent) {
    auto& caller = Make(1, [](TickCaller& self) { self.Invoke("Ping", 0.5f); });
    Frames(1);
    caller.gameObject().SetActive(false);
    // Reaches frame 31, the very frame in which the 0.5 s call is due, with the object inactive
    // the whole way.
    Frames(30);
    EXPECT_EQ(caller.pings.size(), 1u);
    caller.gameObject().SetActive(true);
    // The first chosen frame has passed, so the caller is aimed at the coming one for its second
    // action.
    caller.onFrame = Time::frameCount() + 1;
    caller.action = [](TickCaller& self) { self.InvokeRepeating("Beat", 0.1f, 0.1f); };
    Frames(2);
    // Destroys the component alone while its repeating call is pending: the first beat was still 6
    // frames away when it was scheduled, and only one further frame has run.
    World::Main().Destroy(caller);
    Frames(60);
    EXPECT_EQ(Invokes::Count(), 0u);
}

}  // namespace
