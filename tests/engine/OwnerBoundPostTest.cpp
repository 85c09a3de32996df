// Main-thread posts and continuations bound to an owner: skipped, with nothing logged, once the
// owner is dead by the drain.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

struct Receiver : Component {
    int calls = 0;
};

class OwnerBoundPostTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder hands out a raw pointer for the tests to use once the frame below has run.
        // It dangles after the object is destroyed, so it must not be followed then.
        LoadScene("S", [this](Scene& s) { receiver = &s.CreateObject("Receiver").AddComponent<Receiver>(); });
        Frames(1);
    }
    Receiver* receiver = nullptr;
};

TEST_F(OwnerBoundPostTest, BoundItemsRunWhileTheOwnerLivesAndAreSkippedOnceItIsDead) {
    struct Case {
        const char* name;
        // Posts one bound call of ++calls; the task (if any) ends with the call or its skip.
        std::function<Task<void>(Receiver&)> post;
    };
    const std::vector<Case> cases = {
        {"post", [](Receiver& r) {
             // A plain post has no task to return. The default Task answers false to valid(),
             // which is how the loop knows to skip the checks on it.
             MainThreadContext::Post(r, [&r] { ++r.calls; });
             return Task<void>();
         }},
        {"post with the life record", [](Receiver& r) {
             MainThreadContext::Post(r.Life(), [&r] { ++r.calls; });
             return Task<void>();
         }},
        {"continuation", [](Receiver& r) {
             return Task<int>::FromResult(1).ContinueWithOnMainThread(r, [&r](Task<int>) { ++r.calls; });
         }},
        {"continuation of a fault", [](Receiver& r) {
             return Task<int>::FromException(std::make_exception_ptr(std::runtime_error("boom")))
                 .ContinueWithOnMainThread(r, [&r](Task<int>) { ++r.calls; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log must be empty at the end of each case, so lines of an earlier one can't be left
        // in it.
        log->Clear();
        auto& live = GameObject::Create("Live").AddComponent<Receiver>();
        Task<void> ran = c.post(live);
        Frames(1);
        EXPECT_EQ(live.calls, 1);
        if (ran.valid()) {
            EXPECT_TRUE(ran.IsCompletedSuccessfully());
        }

        // The item is posted while the owner lives and the owner dies before the drain, so the
        // check has to happen when the item runs, not when it is posted.
        auto& dead = GameObject::Create("Dead").AddComponent<Receiver>();
        Task<void> skipped = c.post(dead);
        // Taken before the destroy: the shared record outlives the component, so its alive flag
        // can still be read after the object is freed.
        std::shared_ptr<ObjectLife> life = dead.Life();
        Destroy(dead.gameObject());
        Frames(1);  // the item drains after the object is freed
        EXPECT_FALSE(life->alive.load());
        if (skipped.valid()) {
            // A skipped continuation ends as cancelled, so whoever waits on its task isn't left
            // hanging.
            EXPECT_TRUE(skipped.IsCanceled());
        }
        EXPECT_TRUE(log->Lines().empty());
    }
}

TEST_F(OwnerBoundPostTest, ThreadedCompletionAfterTheOwnersEndIsSkipped) {
    TaskCompletionSource<int> source;
    // The counter is a local and not a member of the receiver, whose memory is gone by the time it
    // is read.
    std::atomic<int> calls{0};
    Task<void> next = source.Task().ContinueWithOnMainThread(*receiver, [&calls](Task<int>) { ++calls; });
    Destroy(receiver->gameObject());
    // The owner is gone after this frame, before the source has a result; the continuation is
    // still waiting at that point.
    Frames(1);
    std::thread worker([&] { source.SetResult(7); });
    // After the join the result is set for certain, so the next frame would run the continuation
    // if it were going to run.
    worker.join();
    Frames(1);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(next.IsCanceled());
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
