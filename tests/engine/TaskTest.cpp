/*
 * Exercises tasks, delays, cancellation tokens and the main-thread queue together. A completion
 * source settles a task once, and plain continuations run inside the settling call, while
 * main-thread continuations are posted to the queue and wait for a drain. Delays take two stages:
 * pumping the timers posts the due ones, and draining the queue completes them. Time comes from a
 * manual clock, so a delay falls due only when a test advances the clock and then pumps. The queue
 * and timers are process-wide, so their state is reset around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"

namespace {
using namespace std::chrono_literals;
using Engine::CancellationSource;
using Engine::CancellationToken;
using Engine::Delay;
using Engine::LogCapture;
using Engine::LogType;
using Engine::MainThreadQueue;
using Engine::Task;
using Engine::TaskCanceledError;
using Engine::TaskCompletionSource;
using Engine::TaskStatus;
using Engine::TimerService;

// Checked at compile time: if Task stops meeting the concept, the build fails rather than a test.
static_assert(Engine::Awaitable<Task<std::string>>);

// Makes the exception pointer without throwing. Its type and text give the "runtime_error: boom"
// that the log checks below look for.
std::exception_ptr Boom() { return std::make_exception_ptr(std::runtime_error("boom")); }

// Gives each test a fresh engine state, a clock it moves by hand, and the calling thread marked as
// the main thread.
class TaskTest : public ::testing::Test {
protected:
    // The reset comes first, so the clock and the main-thread mark are set on the clean state and
    // not before it.
    void SetUp() override {
        Engine::ProcessState::ResetForTests();
        Engine::SetEngineClock(clock);
        MainThreadQueue::MarkMainThread();
    }
    void TearDown() override { Engine::ProcessState::ResetForTests(); }

    // One frame's worth of timer and queue work at the current clock time.
    void Frame() {
        // Pump before drain: the pump posts due timers and the drain runs them. The other way
        // round, a due delay would complete one frame late.
        timers.Pump(clock->Monotonic());
        queue.Drain();
    }

    // Shared with the engine, so calling Advance here changes the time the engine reads.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Both references are bound when the fixture is constructed, before SetUp resets the process
    // state. The reset must therefore clear these objects in place; replacing them would leave the
    // references dangling.
    MainThreadQueue& queue = MainThreadQueue::Main();
    TimerService& timers = TimerService::Main();
};

// ---- completion ----

TEST_F(TaskTest, EachOutcomeSetsItsPredicatesAndResultBehaviour) {
    struct Case {
        const char* name;
        // A factory and not a finished task, so each task is made inside the loop under its own
        // trace. In the source cases the TaskCompletionSource is gone once the lambda returns, and
        // the task must keep its outcome without it.
        std::function<Task<int>()> make;
        TaskStatus status;
    };
    const Case cases[] = {
        {"SetResult", [] { TaskCompletionSource<int> s; s.SetResult(7); return s.Task(); }, TaskStatus::RanToCompletion},
        {"FromResult", [] { return Task<int>::FromResult(7); }, TaskStatus::RanToCompletion},
        {"SetException", [] { TaskCompletionSource<int> s; s.SetException(Boom()); return s.Task(); }, TaskStatus::Faulted},
        {"FromException", [] { return Task<int>::FromException(Boom()); }, TaskStatus::Faulted},
        {"SetCanceled", [] { TaskCompletionSource<int> s; s.SetCanceled(); return s.Task(); }, TaskStatus::Canceled},
        {"FromCanceled", [] { return Task<int>::FromCanceled(); }, TaskStatus::Canceled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> t = c.make();
        EXPECT_TRUE(t.IsCompleted());
        // The three comparisons together require that exactly one predicate is true for each
        // outcome.
        EXPECT_EQ(t.IsCompletedSuccessfully(), c.status == TaskStatus::RanToCompletion);
        EXPECT_EQ(t.IsFaulted(), c.status == TaskStatus::Faulted);
        EXPECT_EQ(t.IsCanceled(), c.status == TaskStatus::Canceled);
        switch (c.status) {
            case TaskStatus::RanToCompletion:
                EXPECT_EQ(t.Result(), 7);
                EXPECT_EQ(t.Exception(), nullptr);
                break;
            case TaskStatus::Faulted:
                EXPECT_THROW(t.Result(), std::runtime_error);
                EXPECT_EQ(Engine::Log::Describe(t.Exception()), "runtime_error: boom");
                break;
            default:
                // Cancellation is not a fault: Result throws, yet there is no stored exception to
                // hand out.
                EXPECT_THROW(t.Result(), TaskCanceledError);
                EXPECT_EQ(t.Exception(), nullptr);
        }
    }
    Task<void>::CompletedTask().Result();
    EXPECT_THROW(Task<void>::FromCanceled().Result(), TaskCanceledError);
}

TEST_F(TaskTest, OnlyTheFirstCompletionCounts) {
    TaskCompletionSource<std::string> s;
    // On a settled task the Try forms answer false and the plain forms throw logic_error; neither
    // changes the stored "first".
    EXPECT_TRUE(s.TrySetResult("first"));
    EXPECT_FALSE(s.TrySetResult("second"));
    EXPECT_FALSE(s.TrySetException(Boom()));
    EXPECT_FALSE(s.TrySetCanceled());
    EXPECT_THROW(s.SetResult("again"), std::logic_error);
    EXPECT_THROW(s.SetException(Boom()), std::logic_error);
    EXPECT_THROW(s.SetCanceled(), std::logic_error);
    EXPECT_EQ(s.Task().Result(), "first");

    TaskCompletionSource<void> v;
    // A null exception is refused before anything is stored, so the task stays open and can still
    // be completed.
    EXPECT_THROW(v.SetException(nullptr), std::invalid_argument);
    EXPECT_FALSE(v.Task().IsCompleted());
}

TEST_F(TaskTest, MainThreadNeverBlocksOnAnUnfinishedTask) {
    TaskCompletionSource<int> s;
    Task<int> t = s.Task();
    // Blocking here could hang for good, since the work that completes a task may itself be
    // waiting for this thread to drain the queue. Result and Wait therefore throw, while the
    // bounded WaitFor just reports false.
    EXPECT_THROW(t.Result(), std::logic_error);
    EXPECT_THROW(t.Wait(), std::logic_error);
    EXPECT_FALSE(t.WaitFor(1ms));
    // A default-constructed Task has no state behind it, so valid() is the one query here that
    // does not throw.
    EXPECT_THROW(Task<int>().IsCompleted(), std::logic_error);
    EXPECT_FALSE(Task<int>().valid());
}

TEST_F(TaskTest, ThreadedWorkerResultWaitsForCompletion) {
    TaskCompletionSource<int> s;
    std::atomic<int> got{0};
    // Off the main thread Result may block. SetResult can land before or after the worker reaches
    // it, and both orders must give 5.
    std::thread worker([t = s.Task(), &got] { got = t.Result(); });
    s.SetResult(5);
    worker.join();
    EXPECT_EQ(got.load(), 5);
}

// ---- continuations ----

TEST_F(TaskTest, ContinueWithRunsOnCompletionOrAtOnceAndCarriesItsResult) {
    TaskCompletionSource<int> s;
    std::string order;
    // Each link receives the finished task before it, not the bare value: 21 becomes 42 in the
    // first and the string "42" in the second.
    Task<std::string> chained = s.Task()
        .ContinueWith([&](Task<int> t) { order += "1"; return t.Result() * 2; })
        .ContinueWith([&](Task<int> t) { order += "2"; return std::to_string(t.Result()); });
    EXPECT_EQ(order, "");
    s.SetResult(21);  // continuations run inside the completing call
    EXPECT_EQ(order, "12");
    EXPECT_EQ(chained.Result(), "42");

    // The source task is already complete, so the callback has run by the time ContinueWith
    // returns.
    Task<void> late = s.Task().ContinueWith([&](Task<int>) { order += "3"; });
    EXPECT_EQ(order, "123");
    EXPECT_TRUE(late.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ContinuationSeesTheAntecedentAndItsExceptionFaultsTheReturnedTask) {
    auto doubled = [](Task<int> t) { return t.Result() * 2; };  // rethrows the antecedent's outcome

    Task<int> fromFault = Task<int>::FromException(Boom()).ContinueWith(doubled);
    EXPECT_TRUE(fromFault.IsFaulted());
    EXPECT_EQ(Engine::Log::Describe(fromFault.Exception()), "runtime_error: boom");

    // The continuation's own outcome decides the status. Result throws TaskCanceledError inside
    // it, so the returned task is Faulted and not Canceled, though reading its Result throws that
    // same error type.
    Task<int> fromCancel = Task<int>::FromCanceled().ContinueWith(doubled);
    EXPECT_TRUE(fromCancel.IsFaulted());
    EXPECT_THROW(fromCancel.Result(), TaskCanceledError);

    bool sawCanceled = false;
    // Continuations also run after a cancellation, so a callback must check the outcome before it
    // relies on a value.
    Task<int>::FromCanceled().ContinueWith([&](Task<int> t) { sawCanceled = t.IsCanceled(); });
    EXPECT_TRUE(sawCanceled);

    Task<void> throwing = Task<void>::CompletedTask().ContinueWith([](Task<void>) { throw std::logic_error("bad"); });
    EXPECT_THROW(throwing.Result(), std::logic_error);
}

TEST_F(TaskTest, ContinueWithOnMainThreadAlwaysRunsOnALaterDrain) {
    int ran = 0;
    // Already complete, yet the callback is still posted and not run inline, so callers can count
    // on it running after the current code.
    Task<int> done = Task<int>::FromResult(4);
    Task<int> next = done.ContinueWithOnMainThread([&](Task<int> t) { ++ran; return t.Result() + 1; });
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_EQ(queue.Pending(), 1u);

    TaskCompletionSource<void> s;
    s.Task().ContinueWithOnMainThread([&](Task<void>) { ++ran; });
    EXPECT_EQ(queue.Pending(), 1u);  // nothing posted before completion
    // Even when the main thread itself completes the task, the callback is only queued.
    s.SetResult();
    EXPECT_EQ(ran, 0);

    // Drain returns how many entries it ran, here one from each task.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(next.Result(), 5);
}

TEST_F(TaskTest, ThreadedWorkerCompletionRunsMainThreadContinuationsDuringDrain) {
    constexpr int kTasks = 200;
    std::vector<TaskCompletionSource<int>> sources(kTasks);
    std::vector<int> values(kTasks, 0);  // written on the main thread by the continuations
    std::atomic<int> offMain{0};
    std::atomic<int> onWorker{0};
    for (int i = 0; i < kTasks; ++i) {
        // Registered before the workers start, so each of these runs inside SetResult on a worker
        // thread; the final count must be all 200.
        sources[i].Task().ContinueWith([&](Task<int>) {
            if (!MainThreadQueue::IsMainThread()) ++onWorker;
        });
        // The index is captured by value, because the callback runs long after the loop has moved
        // on.
        sources[i].Task().ContinueWithOnMainThread([&values, &offMain, i](Task<int> t) {
            if (!MainThreadQueue::IsMainThread()) ++offMain;
            values[i] = t.Result();
        });
    }
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            // Worker w takes w, w + 4, w + 8 and so on. The four sets do not overlap, so no source
            // is completed twice, which would make SetResult throw.
            for (int i = w; i < kTasks; i += 4) sources[i].SetResult(i + 1);
            ++finished;
        });
    }
    while (finished.load() < 4) queue.Drain();
    for (auto& w : workers) w.join();
    // Entries posted after the loop's last drain are still queued; with the workers joined, this
    // one picks up the rest.
    queue.Drain();

    EXPECT_EQ(onWorker.load(), kTasks);
    EXPECT_EQ(offMain.load(), 0);
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(values[i], i + 1) << i;
}

// ---- delay ----

TEST_F(TaskTest, DelayCompletesOnTheMainThreadInTheDrainAfterItsDueTime) {
    // The argument is in milliseconds and the clock counts seconds: two advances of 0.05 make up
    // the 100 ms.
    Task<void> t = Delay(100);
    bool continued = false;
    t.ContinueWith([&](Task<void>) { continued = MainThreadQueue::IsMainThread(); });

    clock->Advance(0.05);
    Frame();
    EXPECT_FALSE(t.IsCompleted());

    clock->Advance(0.05);
    timers.Pump(clock->Monotonic());
    EXPECT_FALSE(t.IsCompleted());  // the pump posts; the drain completes
    queue.Drain();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_TRUE(continued);
}

TEST_F(TaskTest, DelayArguments) {
    // A zero delay is due at once but still goes through the queue, so it is not complete when
    // Delay returns.
    Task<void> zero = Delay(0);
    EXPECT_FALSE(zero.IsCompleted());
    Frame();
    EXPECT_TRUE(zero.IsCompletedSuccessfully());

    // -1 means no timeout: no timer is queued, and no amount of clock time completes the task.
    // Lower values are rejected.
    Task<void> never = Delay(-1);
    EXPECT_EQ(timers.Pending(), 0u);
    clock->Advance(1e6);
    Frame();
    EXPECT_FALSE(never.IsCompleted());

    EXPECT_THROW(Delay(-2), std::invalid_argument);
}

TEST_F(TaskTest, CancellationBeforeTheCompletionRunsWins) {
    // The three moments at which a cancel can meet a delay: timer still waiting, completion posted
    // but not run, and task already complete.
    enum class When { BeforePump, AfterPumpBeforeDrain, AfterDrain };
    struct Case {
        const char* name;
        When when;
        TaskStatus expected;
    };
    const Case cases[] = {
        {"before pump", When::BeforePump, TaskStatus::Canceled},
        {"after pump, before drain", When::AfterPumpBeforeDrain, TaskStatus::Canceled},
        {"after drain", When::AfterDrain, TaskStatus::RanToCompletion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationSource cts;
        Task<void> t = Delay(10, cts.Token());
        clock->Advance(0.01);
        if (c.when == When::BeforePump) {
            cts.Cancel();
            EXPECT_TRUE(t.IsCanceled());  // at once, on the cancelling thread
            // Cancelling also removes the timer, so nothing is left for the pump to post.
            EXPECT_EQ(timers.Pending(), 0u);
        }
        timers.Pump(clock->Monotonic());
        // The completion is already in the queue here. When the drain runs it, it must find the
        // task settled and leave it Canceled.
        if (c.when == When::AfterPumpBeforeDrain) cts.Cancel();
        queue.Drain();
        // Too late: the delay has run to completion, and a cancel does not change that.
        if (c.when == When::AfterDrain) cts.Cancel();
        EXPECT_EQ(t.Status(), c.expected);
    }

    CancellationSource cts;
    // Cancellation is the way to end an endless delay, even though it has no timer to remove.
    Task<void> never = Delay(-1, cts.Token());
    cts.Cancel();
    EXPECT_TRUE(never.IsCanceled());
    EXPECT_TRUE(Delay(5, cts.Token()).IsCanceled());  // already cancelled token
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST_F(TaskTest, ThreadedDelayCancelledFromAWorkerEndsExactlyOnce) {
    constexpr int kDelays = 300;
    std::vector<CancellationSource> sources(kDelays);
    std::vector<Task<void>> delays;
    std::atomic<int> continuations{0};
    for (int i = 0; i < kDelays; ++i) {
        // The clock stands still in this test; a delay of 0 is due without any advance, so each
        // Frame can complete what has not been cancelled.
        delays.push_back(Delay(0, sources[i].Token()));
        delays.back().ContinueWith([&](Task<void>) { ++continuations; });
    }
    std::atomic<bool> stop{false};
    std::thread canceller([&] {
        // Only even delays are cancelled, racing against the frames on the main thread. Each of
        // those may end cancelled or completed, so below only the odd ones must have succeeded.
        for (int i = 0; i < kDelays; i += 2) sources[i].Cancel();
        stop = true;
    });
    while (!stop.load()) Frame();
    canceller.join();
    // The loop may end before its first frame, so this one finishes whatever is still due.
    Frame();

    // One continuation for each delay: a lower total means a lost completion, a higher one a task
    // that ended twice.
    EXPECT_EQ(continuations.load(), kDelays);
    for (int i = 0; i < kDelays; ++i) {
        ASSERT_TRUE(delays[i].IsCompleted()) << i;
        if (i % 2 == 1) {
            ASSERT_TRUE(delays[i].IsCompletedSuccessfully()) << i;
        }
    }
}

// ---- cancellation tokens ----

TEST_F(TaskTest, TokenCallbacksRunOnceInRegistrationOrderUnlessUnregistered) {
    // A token without a source can never be cancelled, so Register drops the callback and returns
    // an empty registration.
    CancellationToken none;
    bool ran = false;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.Register([&] { ran = true; }).Registered());
    EXPECT_FALSE(ran);

    LogCapture cap;
    CancellationSource cts;
    CancellationToken token = cts.Token();
    std::string order;
    auto a = token.Register([&] { order += "a"; });
    auto b = token.Register([&] { order += "b"; });
    // Sits between b and c to show that a throwing callback is logged and does not stop the ones
    // after it.
    auto thrower = token.Register([] { throw std::runtime_error("in callback"); });
    auto c = token.Register([&] { order += "c"; });
    b = {};  // unregisters
    EXPECT_TRUE(token.CanBeCanceled());
    cts.Cancel();
    // The second cancel runs nothing again, so the order stays "ac" and the exception is logged
    // once.
    cts.Cancel();
    EXPECT_EQ(order, "ac");
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_EQ(cap.Count(LogType::Exception, "runtime_error: in callback"), 1u);

    auto late = token.Register([&] { order += "d"; });
    EXPECT_EQ(order, "acd");  // already cancelled: runs at once
}

TEST_F(TaskTest, DroppingEverySourceReleasesTheCallbacks) {
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    // Both are declared outside the block so that they outlive the sources: neither a token nor a
    // registration may keep the callback alive.
    CancellationToken token;
    Engine::CancellationRegistration reg;
    {
        CancellationSource cts;
        CancellationSource copy = cts;
        token = cts.Token();
        reg = token.Register([capture] {});
        // From here the registered callback holds the only strong reference, so watch tells
        // whether the callback still exists.
        capture.reset();
        cts = CancellationSource();
        EXPECT_FALSE(watch.expired());  // `copy` still shares the source
    }
    EXPECT_TRUE(watch.expired());
    // With its sources gone uncancelled, the token can no longer be cancelled and does not report
    // a request.
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
}

// ---- unobserved faults and routine waits ----

TEST_F(TaskTest, UnobservedFaultIsLoggedOnceWhenTheLastHandleGoes) {
    LogCapture cap;
    const std::string line = "Unobserved task exception: runtime_error: boom";
    {
        Task<int> t = Task<int>::FromException(Boom());
        Task<int> copy = t;
        // Drops one of two handles. The copy still holds the fault, so nothing may be logged until
        // the block ends.
        t = Task<int>();
        EXPECT_EQ(cap.CountOfType(LogType::Exception), 0u);
    }
    EXPECT_EQ(cap.Count(LogType::Exception, line), 1u);
    // Counted by type as well as by text, so an extra exception line with other wording would fail
    // too.
    EXPECT_EQ(cap.CountOfType(LogType::Exception), 1u);

    cap.Clear();
    {
        TaskCompletionSource<int> s;
        EXPECT_EQ(s.Task().Exception(), nullptr);  // asking before the fault observes nothing
        s.SetException(Boom());
    }
    EXPECT_EQ(cap.Count(LogType::Exception, line), 1u);

    cap.Clear();
    TaskCompletionSource<int>().TrySetCanceled();
    Task<int>::FromCanceled();
    // The task returned by ContinueWith is discarded with its fault unread, so it gives the one
    // expected line; the two cancelled tasks above give none.
    Task<void>::CompletedTask().ContinueWith([](Task<void>) { throw std::logic_error("lost"); });
    EXPECT_EQ(cap.CountOfType(LogType::Exception), 1u);
    EXPECT_EQ(cap.Count(LogType::Exception, "Unobserved task exception: logic_error: lost"), 1u);
}

TEST_F(TaskTest, ObservedFaultIsNotLogged) {
    struct Case {
        const char* name;
        bool beforeFault;  // continuations and waits observe from before the fault
        std::function<void(const Task<int>&)> observe;
    };
    // Reading Result or Exception observes a fault after the event. Attaching a continuation or a
    // wait beforehand is enough by itself, even if the callback never looks at the exception.
    const Case cases[] = {
        {"Result", false, [](const Task<int>& t) { EXPECT_THROW(t.Result(), std::runtime_error); }},
        {"Exception", false, [](const Task<int>& t) { EXPECT_NE(t.Exception(), nullptr); }},
        {"ContinueWith", true, [](const Task<int>& t) { t.ContinueWith([](Task<int>) {}); }},
        {"ContinueWithOnMainThread", true, [](const Task<int>& t) { t.ContinueWithOnMainThread([](Task<int>) {}); }},
        {"routine wait", true, [](const Task<int>& t) { EXPECT_NE(t.MakeWait(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        {
            // The source lives in an inner block, so its handles go while the capture is still
            // listening.
            TaskCompletionSource<int> s;
            if (c.beforeFault) c.observe(s.Task());
            s.SetException(Boom());
            if (!c.beforeFault) c.observe(s.Task());
        }
        // A posted main-thread callback still has to run with its task, so the queue is emptied
        // before the log is counted.
        queue.Drain();
        EXPECT_EQ(cap.CountOfType(LogType::Exception), 0u);
    }
}

TEST_F(TaskTest, RoutineWaitIsAFrameWaitReadyOnceCompleted) {
    TaskCompletionSource<void> s;
    auto wait = s.Task().MakeWait();
    EXPECT_EQ(wait->Phase(), Engine::WaitPhase::Frame);
    EXPECT_FALSE(wait->Ready());
    // Ready means completed, not succeeded: a cancelled task also ends the wait, so a routine must
    // check the outcome itself.
    s.SetCanceled();
    EXPECT_TRUE(wait->Ready());
}

}  // namespace
