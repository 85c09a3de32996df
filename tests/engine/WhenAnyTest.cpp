/*
 * Checks that WhenAny hands back the input task that ended first, whether with a value, a fault or
 * a cancellation. The tests finish inputs through TaskCompletionSource, so the test body sets the
 * order of events, except in the threaded test, where four threads race. The result is a task
 * holding a task: the outer one tells that there is a winner, the inner one carries its outcome.
 * Each test starts from reset process state, with a manual clock and the current thread marked as
 * main.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "engine/task/TimerService.h"
#include "engine/task/WhenAny.h"
#include "engine/time/Clock.h"

namespace {
using Engine::LogType;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskStatus;
using Engine::WhenAny;

class WhenAnyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so the clock and the thread mark land on the fresh state.
        Engine::ProcessState::ResetForTests();
        Engine::SetEngineClock(clock);
        Engine::MainThreadQueue::MarkMainThread();
    }
    void TearDown() override { Engine::ProcessState::ResetForTests(); }
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
};

TEST_F(WhenAnyTest, TheFirstInputToFinishWinsWhateverItsOutcome) {
    enum class Outcome { Value, Fault, Cancel };
    for (Outcome outcome : {Outcome::Value, Outcome::Fault, Outcome::Cancel}) {
        TaskCompletionSource<int> a, b;
        auto any = WhenAny<int>({a.Task(), b.Task()});
        EXPECT_FALSE(any.IsCompleted());
        if (outcome == Outcome::Value) b.SetResult(2);
        if (outcome == Outcome::Fault) b.SetException(std::make_exception_ptr(std::runtime_error("late")));
        if (outcome == Outcome::Cancel) b.SetCanceled();
        a.SetResult(1);  // finishes second: ignored
        ASSERT_TRUE(any.IsCompletedSuccessfully());
        // The outer task succeeds even when the winner faulted or was cancelled; the outcome shows
        // one level down, in any.Result().
        EXPECT_TRUE(any.Result() == b.Task());
        if (outcome == Outcome::Value) {
            EXPECT_EQ(any.Result().Result(), 2);
        } else if (outcome == Outcome::Fault) {
            EXPECT_THROW(any.Result().Result(), std::runtime_error);
        } else {
            EXPECT_TRUE(any.Result().IsCanceled());
        }
    }
}

TEST_F(WhenAnyTest, AnAlreadyFinishedInputWinsAtOnce) {
    TaskCompletionSource<void> pending;
    auto any = WhenAny<void>({pending.Task(), Task<void>::CompletedTask()});
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_TRUE(any.Result().IsCompletedSuccessfully());
    pending.SetResult();
}

TEST_F(WhenAnyTest, WatchingDoesNotObserveFaultsOfTheInputs) {
    Engine::LogCapture log;
    {
        TaskCompletionSource<int> winner, loser;
        auto any = WhenAny<int>({winner.Task(), loser.Task()});
        winner.SetResult(1);
        loser.SetException(std::make_exception_ptr(std::runtime_error("ignored loser")));
    }
    // Checked after the inner block, when its sources and tasks are gone: nobody read the loser's
    // fault, so it is still reported.
    EXPECT_TRUE(log.Has(LogType::Exception, "Unobserved task exception: runtime_error: ignored loser"));
    {
        TaskCompletionSource<int> winner;
        auto any = WhenAny<int>({winner.Task()});
        winner.SetException(std::make_exception_ptr(std::runtime_error("seen")));
        EXPECT_TRUE(any.Result().IsFaulted());
        // Reading the winner's exception observes it, which is why the last check finds no report.
        EXPECT_NE(any.Result().Exception(), nullptr);
    }
    EXPECT_FALSE(log.Has(LogType::Exception, "Unobserved task exception: runtime_error: seen"));
}

TEST_F(WhenAnyTest, EmptyListsAndHandlesAreArgumentErrors) {
    EXPECT_THROW(WhenAny(std::vector<Task<int>>{}), std::invalid_argument);
    EXPECT_THROW(WhenAny(std::vector<Task<int>>{Task<int>()}), std::invalid_argument);
}

TEST_F(WhenAnyTest, ThreadedInputsFinishingTogetherCompleteTheResultOnce) {
    for (int round = 0; round < 50; ++round) {
        std::vector<TaskCompletionSource<int>> sources(4);
        std::vector<Task<int>> tasks;
        for (auto& s : sources) tasks.push_back(s.Task());
        auto any = WhenAny(tasks);
        std::vector<std::thread> threads;
        // i is captured by value because the loop changes it, while sources keeps its size, so the
        // shared reference stays valid.
        for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { sources[static_cast<std::size_t>(i)].SetResult(i); });
        for (auto& t : threads) t.join();
        ASSERT_TRUE(any.IsCompletedSuccessfully());
        const int v = any.Result().Result();
        // The race decides the winner, so any index from 0 to 3 will do.
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 4);
    }
}

}  // namespace
