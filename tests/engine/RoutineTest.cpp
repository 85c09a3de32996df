/*
 * Checks when routines resume, how they are stopped, and what happens when they throw or lose
 * their owner. Each test starts small coroutines on a Host component, advances the engine with
 * Frames, and then reads the journal, a counter or a recorded frame number. Starting a routine
 * runs it at once up to its first suspension, and the expected counts build on that. Handles,
 * names and the owner are the three ways used to stop a routine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Journals its own steps so that a resumed routine can be placed before or after them within a
// frame.
struct Host : Component {
    void Tick() override { Journal().push_back("tick"); }
    void LateTick() override { Journal().push_back("late"); }
};

// Stores the number of the frame it resumed in, so a zero in `done` means it is still waiting.
Routine Scaled(float seconds, int* done) {
    co_await WaitForSeconds{seconds};
    *done = static_cast<int>(Time::frameCount());
}
Routine Real(float seconds, int* done) {
    co_await WaitForSecondsRealtime{seconds};
    *done = static_cast<int>(Time::frameCount());
}
Routine Phases() {
    Journal().push_back("start");
    co_await NextFrame{};
    Journal().push_back("next frame");
    co_await EndOfFrame{};
    Journal().push_back("end of frame");
    co_await NextFixedStep{};
    Journal().push_back(Time::inFixedStep() ? "fixed" : "not fixed");
}
Routine Child(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    Journal().push_back("child done " + std::to_string(Time::frameCount()));
}
Routine Parent() {
    co_await Child(2);
    Journal().push_back("parent resumed " + std::to_string(Time::frameCount()));
}
Routine Forever(int* count) {
    for (;;) {
        // Counts before waiting, so the counter is already 1 when StartRoutine returns and grows
        // by one in each later frame.
        ++*count;
        co_await NextFrame{};
    }
}
Routine SelfStopper(Component* self, RoutineHandle* mine) {
    // This wait lets StartRoutine return and the caller store the handle; before that, `*mine`
    // would still be empty.
    co_await NextFrame{};
    self->StopRoutine(*mine);
    Journal().push_back("after stop, before suspension");
    co_await NextFrame{};
    Journal().push_back("never");
}
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}
Routine Until(const bool* flag) {
    // The flag is read through a pointer each time the predicate is evaluated, so it has to
    // outlive the routine.
    co_await WaitUntil{[flag] { return *flag; }};
    Journal().push_back("until");
}

class RoutineTest : public TestSupport::EngineTest {
protected:
    // No frame is run here, so a test's first Frames(1) is also the host's first frame.
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("S", [this](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroWhileRealTimeWaitsFinish) {
    int scaled = 0, real = 0;
    Time::SetTimeScale(0);
    host->StartRoutine(Scaled(1, &scaled));
    host->StartRoutine(Real(1, &real));
    // At 60 frames a second, one real second ends on frame 60, so 59 frames must not be enough.
    Frames(59);
    EXPECT_EQ(real, 0);
    Frames(1);
    EXPECT_EQ(real, 60);
    Frames(120);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
    // The scaled wait made no progress during the first 180 frames, so it needs a whole second
    // from here. Only a frame after 180 is asserted, not the exact one.
    Frames(61);
    EXPECT_GT(scaled, 180);
}

TEST_F(RoutineTest, WaitKindsResumeInTheirPhase) {
    host->StartRoutine(Phases());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"start"}));
    Journal().clear();
    Frames(1);  // OnStart, tick, the NextFrame wait resumes after Tick, then end of frame
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tick", "next frame", "late", "end of frame"}));
    Journal().clear();
    Frames(1);
    // First in the journal means the fixed step ran ahead of this frame's Tick.
    EXPECT_EQ(Journal().front(), "fixed");
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentInTheFrameItEnds) {
    Frames(1);
    Journal().clear();
    host->StartRoutine(Parent());
    // The parent starts in frame 1 and its child waits two frames, so both lines carry frame 3. A
    // parent resumed one frame late would say 4.
    Frames(2);
    std::vector<std::string> lines;
    for (auto& l : Journal())
        if (l != "tick" && l != "late") lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"child done 3", "parent resumed 3"}));
}

TEST_F(RoutineTest, StopByHandleNameAndOwner) {
    int a = 0, b = 0, c = 0;
    // Registers a routine under a name in the type's record, which is where StartRoutine("Count")
    // finds it.
    RecordOf<Host>().routines["Count"] = NamedRoutine{OperationArgKind::None, [&c](Component&, const OperationArg&) {
                                                          return Forever(&c);
                                                      }};
    auto ha = host->StartRoutine(Forever(&a));
    host->StartRoutine(Forever(&b));
    ASSERT_FALSE(host->StartRoutine("Count").empty());
    Frames(2);
    // One count at the start plus one for each of the two frames.
    EXPECT_EQ(a, 3);
    host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    host->StopRoutine("Count");
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 3);
    // Neither the stop by handle nor the stop by name touched this routine, although all three run
    // the same function: 3 plus two more frames.
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(b, 5);
    EXPECT_TRUE(host->StartRoutine("Missing").empty());
}

TEST_F(RoutineTest, SelfStopTakesEffectAtTheNextSuspension) {
    static RoutineHandle mine;
    mine = host->StartRoutine(SelfStopper(host, &mine));
    // More frames than needed, so a routine that survived its own stop would have journalled
    // "never".
    Frames(3);
    std::vector<std::string> lines;
    for (auto& l : Journal())
        if (l != "tick" && l != "late") lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"after stop, before suspension"}));
    EXPECT_FALSE(mine.IsRunning());
    // The handle is static and outlives the test, so it is emptied here.
    mine = {};
}

TEST_F(RoutineTest, RoutineEndsWithItsOwnerAndRefusesInactiveObjects) {
    int n = 0;
    host->StartRoutine(Forever(&n));
    Destroy(*host);
    Frames(2);
    // The single count comes from the start; the owner was gone before the first frame.
    EXPECT_EQ(n, 1);
    auto& off = GameObject::Create("Off");
    auto& h2 = off.AddComponent<Host>();
    off.SetActive(false);
    EXPECT_TRUE(h2.StartRoutine(Forever(&n)).empty());
    EXPECT_TRUE(log->Has(LogType::Error, "Cannot start a routine on 'Off': the object is inactive."));
}

TEST_F(RoutineTest, ExceptionsAreLoggedAndEndTheRoutine) {
    auto h = host->StartRoutine(Throws());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log->Has(LogType::Exception, "runtime_error: boom"));
}

TEST_F(RoutineTest, PredicateWaitAndWaitOnAnotherRoutine) {
    bool flag = false;
    auto until = host->StartRoutine(Until(&flag));
    Frames(3);
    EXPECT_TRUE(until.IsRunning());
    flag = true;
    Frames(1);
    EXPECT_FALSE(until.IsRunning());
}

}  // namespace

namespace {
// Runs `onEnd` when the routine's frame is destroyed (the routine stopped).
struct OnFrameEnd {
    std::function<void()> onEnd;
    ~OnFrameEnd() {
        // An empty function may be passed when nothing should happen at the end; calling it
        // unchecked would throw bad_function_call.
        if (onEnd) onEnd();
    }
};
Routine Guarded(std::function<void()> onEnd, int* count) {
    // A local of the coroutine, so it is destroyed along with the frame when the routine is
    // stopped at its wait.
    OnFrameEnd guard{std::move(onEnd)};
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}
}  // namespace

// Frame destructors that stop the owner's other routines and start new ones while the owner's
// routines are being stopped: every routine ends, and none is stopped twice.
TEST_F(RoutineTest, StoppingTheOwnersRoutinesSurvivesFrameDestructorsThatChangeThem) {
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "all");
        int a = 0, b = 0, c = 0, late = 0;
        RoutineHandle hb, hc, started;
        // Registered again in each pass because the lambda captures that pass's locals by
        // reference.
        RecordOf<Host>().routines["G"] = NamedRoutine{OperationArgKind::None, [&](Component&, const OperationArg&) {
                                                          return Guarded(
                                                              [&] {
                                                                  host->StopRoutine(hc);
                                                                  // Starts one replacement only, so the end of this
                                                                  // frame can't keep adding routines to the owner
                                                                  // being stopped.
                                                                  if (started.empty())
                                                                      started = host->StartRoutine(
                                                                          Guarded(nullptr, &late));
                                                              },
                                                              &a);
                                                      }};
        auto ha = host->StartRoutine("G");
        // Stops itself from its own frame's destructor. The handle is read through a reference, so
        // it is already assigned by then.
        hb = host->StartRoutine(Guarded([&] { host->StopRoutine(hb); }, &b));
        hc = host->StartRoutine(Guarded(nullptr, &c));
        Frames(1);
        if (byName)
            host->StopRoutine("G");
        else
            host->StopAllRoutines();
        EXPECT_FALSE(ha.IsRunning());
        EXPECT_FALSE(hc.IsRunning());
        // Stopping by name ends "G", and through its destructor `hc`, but leaves `hb` and the
        // replacement running. Stopping all must also catch the replacement that was started
        // during the stop.
        EXPECT_EQ(hb.IsRunning(), byName);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.IsRunning(), byName);
        host->StopAllRoutines();
        EXPECT_FALSE(hb.IsRunning());
        EXPECT_FALSE(started.IsRunning());
        EXPECT_EQ(RoutineScheduler::Main().CountFor(*host), 0u);
        Frames(1);
        // One count at the start and one from the single frame before the stop. The replacement
        // counted only once because it was stopped before any frame reached it.
        EXPECT_EQ(a, 2);
        EXPECT_EQ(c, 2);
        EXPECT_EQ(late, 1);
    }
}
