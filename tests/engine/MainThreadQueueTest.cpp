/*
 * Checks the path by which work reaches the main thread: any thread posts to the queue or
 * schedules a timer, Pump moves due timers into the queue, and Drain runs the queued items on the
 * thread that calls it. Neither posting nor pumping runs an item, so the tests look at results
 * only after Drain. Queue and timers are process-wide, hence the reset before and after each test.
 * The threaded tests let producers work against a main thread that keeps draining.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/task/TimerService.h"

namespace {
using Engine::LogCapture;
using Engine::LogType;
using Engine::MainThreadContext;
using Engine::MainThreadQueue;
using Engine::ProcessState;
using Engine::TimerService;

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetForTests();
        // Declares the test's own thread to be the main one, which the thread checks below depend
        // on.
        MainThreadQueue::MarkMainThread();
    }
    void TearDown() override { ProcessState::ResetForTests(); }
    MainThreadQueue& queue = MainThreadQueue::Main();
    TimerService& timers = TimerService::Main();
};

TEST_F(QueueTest, DrainRunsInPostOrderAndDefersItemsPostedWhileDraining) {
    std::string order;
    queue.Post([&] { order += "a"; });
    queue.Post([&] {
        order += "b";
        // Posted in the middle of a drain, so it stays behind for the next one: the first Drain
        // returns 3 and leaves 1 pending.
        queue.Post([&] { order += "d"; });
    });
    MainThreadContext::Post([&] { order += "c"; });
    EXPECT_EQ(order, "");  // posting never runs inline
    EXPECT_EQ(queue.Pending(), 3u);

    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(queue.Pending(), 1u);

    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, "abcd");
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST_F(QueueTest, ThrowingItemsAreLoggedAndTheRestStillRun) {
    LogCapture cap;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++ran; });
    // Not derived from std::exception, so it needs a handler of its own and is logged under a
    // generic name.
    queue.Post([] { throw 42; });
    queue.Post([&] { ++ran; });
    // Items that throw count as run.
    EXPECT_EQ(queue.Drain(), 4u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(cap.Count(LogType::Exception, "runtime_error: boom"), 1u);
    EXPECT_EQ(cap.Count(LogType::Exception, "UnknownException: non-standard exception"), 1u);
    // An empty function is refused when posted, not later when it would be called.
    EXPECT_THROW(queue.Post(nullptr), std::invalid_argument);
}

TEST_F(QueueTest, ProcessResetDropsPendingItemsAndTimers) {
    bool ran = false;
    queue.Post([&] { ran = true; });
    timers.Schedule(0, [&] { ran = true; });
    ProcessState::ResetForTests();
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(timers.Pending(), 0u);
    // The dropped timer was due at 0, so it would have been posted here had it survived the reset.
    timers.Pump(1);
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_FALSE(ran);
}

TEST_F(QueueTest, MainThreadIsTheMarkedThread) {
    EXPECT_TRUE(MainThreadQueue::IsMainThread());
    // Starts as true so that the check passes only if the thread really wrote its answer.
    bool onOther = true;
    std::thread([&] { onOther = MainThreadQueue::IsMainThread(); }).join();
    EXPECT_FALSE(onOther);
}

TEST_F(QueueTest, ThreadedProducersEachItemRunsOnceInPerThreadOrder) {
    constexpr int kThreads = 6;
    constexpr int kItems = 2000;
    // Touched only by the main thread (items run there), so no lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kItems; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
            // Raised after the thread's last post, so once the count is full the final Drain finds
            // everything that is left.
            ++done;
        });
    }
    // Drain while the producers run, then once more after they finish.
    while (done.load() < kThreads) queue.Drain();
    for (auto& p : producers) p.join();
    queue.Drain();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kItems)) << "thread " << t;
        // Item i must sit at position i, which rules out loss, repetition and reordering within
        // one producer's items.
        for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(QueueTest, TimerPumpPostsDueItemsByDueTimeThenScheduleOrder) {
    std::string order;
    timers.Schedule(2.0, [&] { order += "late"; });
    timers.Schedule(1.0, [&] { order += "b"; });
    timers.Schedule(0.5, [&] { order += "a"; });
    timers.Schedule(1.0, [&] { order += "c"; });
    // Infinity is a legal due time: the timer stays pending and never comes due.
    timers.Schedule(std::numeric_limits<double>::infinity(), [&] { order += "never"; });
    EXPECT_EQ(timers.NextDue(), 0.5);

    timers.Pump(0.4);
    EXPECT_EQ(queue.Pending(), 0u);
    timers.Pump(1.0);  // due at or before now
    EXPECT_EQ(order, "");  // posted, not run
    // Those due at 0.5 and 1.0 have moved to the queue. The two timers for 1.0 keep the order they
    // were scheduled in, giving "abc".
    EXPECT_EQ(queue.Pending(), 3u);
    EXPECT_EQ(timers.Pending(), 2u);
    queue.Drain();
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(timers.NextDue(), 2.0);
}

TEST_F(QueueTest, TimerIsDueOnTheFrameWhoseSummedDeltasReachItsTime) {
    bool ran = false;
    timers.Schedule(0.1, [&] { ran = true; });
    double now = 0;
    // Six frames of 1/60 s add up to slightly less than 0.1, so a strict comparison with the due
    // time would fire one frame late.
    for (int frame = 0; frame < 6; ++frame) now += 1.0 / 60;  // 0.09999999999999999
    // One frame earlier, at about 0.083, the timer must not fire yet.
    timers.Pump(now - 1.0 / 60);
    EXPECT_EQ(queue.Drain(), 0u);
    timers.Pump(now);
    queue.Drain();
    EXPECT_TRUE(ran);
}

TEST_F(QueueTest, TimerCancelRemovesOnlyPendingTimers) {
    int ran = 0;
    const auto a = timers.Schedule(1, [&] { ++ran; });
    const auto b = timers.Schedule(1, [&] { ++ran; });
    EXPECT_NE(a, b);
    EXPECT_TRUE(timers.Cancel(a));
    // A second cancel of the same id finds nothing to remove and reports false, as does the id 0.
    EXPECT_FALSE(timers.Cancel(a));
    EXPECT_FALSE(timers.Cancel(0));
    timers.Pump(1);
    EXPECT_FALSE(timers.Cancel(b));  // already posted: the queue owns it now
    queue.Drain();
    // Only b ran; a was cancelled before the pump.
    EXPECT_EQ(ran, 1);
    // NaN cannot be ordered against other times, so unlike infinity it is refused.
    EXPECT_THROW(timers.Schedule(std::numeric_limits<double>::quiet_NaN(), [] {}), std::invalid_argument);
    EXPECT_THROW(timers.Schedule(0, nullptr), std::invalid_argument);
}

TEST_F(QueueTest, ThreadedTimersScheduledAndCancelledFromThreadsRunOnceOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kTimers = 500;
    std::vector<int> runs(kThreads * kTimers, 0);            // written by the main thread
    // Uses char because vector<bool> packs its elements into shared bytes, and threads writing
    // neighbouring slots would then race.
    std::vector<char> cancelled(kThreads * kTimers, false);  // written by the scheduling thread
    std::atomic<int> offMain{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTimers; ++i) {
                // Gives each timer a slot of its own: thread 2 with i = 3 gets 2 * 500 + 3 = 1003.
                const int slot = t * kTimers + i;
                // Due times run from 0 to 0.049, so each pump at 1.0 takes whatever is pending at
                // that moment.
                auto id = timers.Schedule(0.001 * (i % 50), [&runs, &offMain, slot] {
                    if (!MainThreadQueue::IsMainThread()) ++offMain;
                    ++runs[slot];
                });
                // The cancel competes with the pumping main thread and may come too late, so its
                // result is stored: true means the timer must not run, false that it must run
                // exactly once.
                if (i % 5 == 0) cancelled[slot] = timers.Cancel(id);
            }
            ++done;
        });
    }
    // The main thread pumps and drains while the timers are being scheduled and cancelled.
    while (done.load() < kThreads) {
        timers.Pump(1.0);
        queue.Drain();
    }
    for (auto& th : threads) th.join();
    // Picks up timers scheduled after the loop's last pump; with the threads joined, no more can
    // be added.
    timers.Pump(1.0);
    queue.Drain();

    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(timers.Pending(), 0u);
    for (int slot = 0; slot < kThreads * kTimers; ++slot)
        ASSERT_EQ(runs[slot], cancelled[slot] ? 0 : 1) << "slot " << slot;
}

}  // namespace
