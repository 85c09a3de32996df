// Nested routines: resumed by the scheduler loop however long or deep the chain, and a nested
// routine's failure reaches the parent's co_await.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

struct Host : Component {};

// Deep enough that resuming by recursion would need a native stack frame for each of the 100000
// levels.
constexpr int kChain = 100000;

Routine Quick(int* n) {
    ++*n;
    co_return;
}
// Awaits `count` nested routines in turn, none of which suspends.
Routine ManyQuick(int count, int* n) {
    for (int i = 0; i < count; ++i) co_await Quick(n);
    Journal().push_back("many done");
}
// A chain `depth` routines deep; the innermost waits one frame when `wait` is set.
Routine Deep(int depth, bool wait, int* ended) {
    // The innermost routine doesn't count itself, so a finished chain leaves `ended` equal to
    // `depth`, although depth + 1 routines took part.
    if (depth == 0) {
        if (wait) co_await NextFrame{};
        co_return;
    }
    co_await Deep(depth - 1, wait, ended);
    // Runs only after the child has ended and this level was resumed, so the counter shows how
    // many parents went on.
    ++*ended;
}

// With `beforeWaiting` the throw happens during the first run, otherwise one frame later. The text
// is taken by value so that the routine's frame owns it across the wait.
Routine FailsAt(bool beforeWaiting, std::string what) {
    if (!beforeWaiting) co_await NextFrame{};
    throw std::runtime_error(what);
}
// Catches nothing, so the child's exception has to pass through this level to whoever awaits it.
Routine Middle(bool beforeWaiting) {
    co_await FailsAt(beforeWaiting, "deep");
    Journal().push_back("middle went on");
}
Routine Guarded(bool beforeWaiting) {
    try {
        co_await FailsAt(beforeWaiting, "boom");
        Journal().push_back("not reached");
    } catch (const std::runtime_error& e) {
        Journal().push_back(std::string("caught ") + e.what());
    }
    // Waits again after the catch, which shows that a parent that handled a failure is still
    // scheduled normally.
    co_await NextFrame{};
    Journal().push_back("guarded went on");
}
Routine Unguarded(bool beforeWaiting) {
    co_await FailsAt(beforeWaiting, "boom");
    Journal().push_back("unguarded went on");
}
Routine GuardsTwoLevelsDown(bool beforeWaiting) {
    try {
        co_await Middle(beforeWaiting);
    } catch (const std::runtime_error& e) {
        Journal().push_back(std::string("outer caught ") + e.what());
    }
}
// Waits on the failing child, which the parent's owner stops before it fails.
Routine ParentOfStopped() {
    co_await FailsAt(false, "never thrown");
    Journal().push_back("parent of stopped went on");
}

Routine DestroysOwnerThenFails(Component* owner) {
    Destroy(*owner);
    throw std::runtime_error("after the owner's end");
    // Control never gets here, but the keyword makes the function a coroutine. Without it the body
    // would be a plain function that destroys the owner and throws while the await's operand is
    // still being evaluated.
    co_return;
}
Routine ParentOfOwnerKiller(Component* owner) {
    co_await DestroysOwnerThenFails(owner);
    Journal().push_back("parent went on");
}

class RoutineNestingTest : public TestSupport::EngineTest {
protected:
    // The frame and the clearing come last so that each test starts with a running host and an
    // empty journal.
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("S", [this](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
        Frames(1);
        Journal().clear();
    }
    Host* host = nullptr;
};

TEST_F(RoutineNestingTest, LongAndDeepChainsKeepTheStackFlat) {
    int n = 0;
    // Nothing in this routine suspends, so all 100000 children run and end inside StartRoutine,
    // before any frame.
    auto many = host->StartRoutine(ManyQuick(kChain, &n));
    EXPECT_EQ(n, kChain);
    EXPECT_FALSE(many.IsRunning());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"many done"}));

    int ended = 0;
    auto deepNow = host->StartRoutine(Deep(kChain, false, &ended));
    EXPECT_FALSE(deepNow.IsRunning());
    EXPECT_EQ(ended, kChain);

    ended = 0;
    // Only the innermost routine waits. One frame resumes it, and the whole chain of parents then
    // finishes in that same frame.
    auto deepLater = host->StartRoutine(Deep(kChain, true, &ended));
    EXPECT_TRUE(deepLater.IsRunning());
    Frames(1);
    EXPECT_FALSE(deepLater.IsRunning());
    EXPECT_EQ(ended, kChain);

    ended = 0;
    auto stopped = host->StartRoutine(Deep(kChain, true, &ended));
    // Stopping has to take down every level: no parent may resume, so `ended` stays 0 and the
    // scheduler holds nothing.
    host->StopAllRoutines();
    EXPECT_FALSE(stopped.IsRunning());
    Frames(1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(RoutineScheduler::Main().Count(), 0u);
    EXPECT_EQ(log->CountOfType(LogType::Exception), 0u);
}

TEST_F(RoutineNestingTest, NestedFailureIsRethrownByTheParentsAwait) {
    struct Case {
        const char* name;
        // A function pointer rather than a routine, because each case is started twice and needs a
        // fresh routine each time.
        Routine (*body)(bool);
        std::vector<std::string> journal;
        const char* logged;  // the one exception line, or null
    };
    const std::vector<Case> cases = {
        {"guarded", Guarded, {"caught boom", "guarded went on"}, nullptr},
        {"unguarded", Unguarded, {}, "runtime_error: boom"},
        {"two levels", GuardsTwoLevelsDown, {"outer caught deep"}, nullptr},
        {"unguarded two levels", Middle, {}, "runtime_error: deep"},
    };
    for (bool beforeWaiting : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (beforeWaiting ? ", fails at once" : ", fails a frame later"));
            Journal().clear();
            log->Clear();
            auto h = host->StartRoutine(c.body(beforeWaiting));
            // The slowest case needs two frames: the child fails in the first, and Guarded resumes
            // from its own wait in the second. The third is spare.
            Frames(3);
            EXPECT_FALSE(h.IsRunning());
            EXPECT_EQ(Journal(), c.journal);
            // A failure is logged only when no parent caught it, and then once, however many
            // levels it passed through.
            EXPECT_EQ(log->CountOfType(LogType::Exception), c.logged ? 1u : 0u);
            if (c.logged) {
                EXPECT_TRUE(log->Has(LogType::Exception, c.logged));
            }
        }
    }
}

TEST_F(RoutineNestingTest, StoppingTheParentEndsTheChildWithoutAFailure) {
    auto h = host->StartRoutine(ParentOfStopped());
    // The child is still in its one-frame wait here, so its throw is never reached. The two frames
    // that follow would expose a child left behind.
    host->StopRoutine(h);
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(log->CountOfType(LogType::Exception), 0u);
    EXPECT_EQ(RoutineScheduler::Main().Count(), 0u);
}

TEST_F(RoutineNestingTest, FailureOfAChildThatEndedItsOwnerIsStillLoggedOnce) {
    // Neither routine suspends, so the host is destroyed and the exception thrown inside this
    // call. The parent must not resume, yet the failure still has to show up in the log.
    auto h = host->StartRoutine(ParentOfOwnerKiller(host));
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(log->Count(LogType::Exception, "runtime_error: after the owner's end"), 1u);
    EXPECT_EQ(log->CountOfType(LogType::Exception), 1u);
}

TEST_F(RoutineNestingTest, StoppingOneOwnerLeavesTheOthersRoutines) {
    auto& other = GameObject::Create("Other").AddComponent<Host>();
    int ended = 0;
    auto mine = host->StartRoutine(Deep(3, true, &ended));
    auto theirs = other.StartRoutine(Deep(3, true, &ended));
    // Deep(3) is four routines, at depths 3, 2, 1 and 0, and nested ones count for the owner they
    // were started under.
    EXPECT_EQ(RoutineScheduler::Main().CountFor(*host), 4u);
    Destroy(*host);
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_TRUE(theirs.IsRunning());
    EXPECT_EQ(RoutineScheduler::Main().CountFor(other), 4u);
    Frames(1);
    // Both chains share this counter, so 3 means that only the surviving owner's chain went on;
    // both finishing would give 6.
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(RoutineScheduler::Main().CountFor(other), 0u);
}

}  // namespace
