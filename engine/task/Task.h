#pragma once
// Task<T>: a handle over a shared, thread-safe completion state (see TaskState.h).
//   TaskCompletionSource<int> source;  Task<int> t = source.Task();
//   t.ContinueWithOnMainThread([](Task<int> done) { ... });   // runs on a later drain
//   co_await t;                                               // in a routine (MakeWait)
// Continuations get the completed antecedent; their own exception faults the task they return.
// A faulted task whose exception nobody observed (Result, Exception, a continuation, a routine
// wait) writes "Unobserved task exception: <Type>: <what>" on the exception channel when its
// state goes. This header also brings TaskCompletionSource<T> and Delay.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/routine/Wait.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/task/TaskState.h"

namespace Engine {

template <class T>
class Task;

namespace detail {

template <class F, class T>
using ContinuationResult = std::remove_cvref_t<std::invoke_result_t<F&, Task<T>>>;

// Runs `fn(arg)` and completes `target` with its result or exception.
template <class R, class F, class A>
void RunInto(TaskState<R>& target, F& fn, A&& arg) {
    try {
        if constexpr (std::is_void_v<R>) {
            fn(std::forward<A>(arg));
            target.TrySetResult();
        } else {
            target.TrySetResult(fn(std::forward<A>(arg)));
        }
    } catch (...) {
        target.TrySetException(std::current_exception());
    }
}

// The part of Task<T> that does not depend on the value type.
template <class T>
class TaskHandle {
public:
    bool valid() const { return static_cast<bool>(state_); }

    TaskStatus Status() const { return State().Status(); }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The fault, or null when the task did not fault. Counts as observing.
    std::exception_ptr Exception() const { return State().Exception(); }

    // For worker threads: blocks until completed (std::logic_error on the main thread while
    // unfinished). WaitFor may be used on any thread.
    void Wait() const { State().Wait(); }
    bool WaitFor(std::chrono::milliseconds timeout) const { return State().WaitFor(timeout); }

    // fn(Task<T>) runs on the completing thread, or at once when already completed.
    template <class F>
    Task<ContinuationResult<F, T>> ContinueWith(F fn) const {
        using R = ContinuationResult<F, T>;
        auto next = std::make_shared<TaskState<R>>();
        State().AddContinuation([fn = std::move(fn), next](const std::shared_ptr<TaskCore>& done) mutable {
            RunInto(*next, fn, Task<T>(std::static_pointer_cast<TaskState<T>>(done)));
        });
        return Task<R>(next);
    }

    // fn(Task<T>) is posted to the main-thread queue when the task completes, so it always
    // runs on a later drain, even for a task that has already completed.
    template <class F>
    Task<ContinuationResult<F, T>> ContinueWithOnMainThread(F fn) const {
        return PostContinuation(nullptr, std::move(fn));
    }
    // Bound to `owner` (named on the main thread, while alive): when the owner is dead by the
    // drain, fn is skipped with nothing logged and the returned task ends canceled.
    template <class F>
    Task<ContinuationResult<F, T>> ContinueWithOnMainThread(const Object& owner, F fn) const {
        return PostContinuation(owner.Life(), std::move(fn));
    }

    // Routine wait (Frame phase) ready once completed; awaiting counts as observing.
    std::shared_ptr<Engine::Wait> MakeWait() const { return State().MakeWait(); }

    // Same underlying task.
    friend bool operator==(const TaskHandle& a, const TaskHandle& b) { return a.state_ == b.state_; }

protected:
    TaskHandle() = default;

    template <class F>
    Task<ContinuationResult<F, T>> PostContinuation(std::shared_ptr<ObjectLife> ownerLife, F fn) const {
        using R = ContinuationResult<F, T>;
        auto next = std::make_shared<TaskState<R>>();
        State().AddContinuation([life = std::move(ownerLife), fn = std::move(fn),
                                 next](const std::shared_ptr<TaskCore>& done) mutable {
            Task<T> antecedent(std::static_pointer_cast<TaskState<T>>(done));
            MainThreadQueue::Main().Post([life = std::move(life), fn = std::move(fn), next, antecedent]() mutable {
                if (life && !life->alive.load(std::memory_order_acquire)) {
                    next->TrySetCanceled();
                    return;
                }
                RunInto(*next, fn, antecedent);
            });
        });
        return Task<R>(next);
    }

    explicit TaskHandle(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

    TaskState<T>& State() const {
        if (!state_) throw std::logic_error("Task: empty handle");
        return *state_;
    }

    std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

template <class T>
class Task : public detail::TaskHandle<T> {
public:
    using ValueType = T;

    // An empty handle: every query but valid() throws std::logic_error.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : detail::TaskHandle<T>(std::move(state)) {}

    // The value; rethrows the fault (observing it); TaskCanceledError when canceled. On the main
    // thread an unfinished task throws std::logic_error; other threads block until it completes.
    const T& Result() const {
        auto& s = this->State();
        s.RequireSuccess();
        return s.Value();
    }

    static Task FromResult(T value) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetResult(std::move(value));
        return Task(std::move(s));
    }
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetException(std::move(e));
        return Task(std::move(s));
    }
    static Task FromCanceled() {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetCanceled();
        return Task(std::move(s));
    }
};

template <>
class Task<void> : public detail::TaskHandle<void> {
public:
    using ValueType = void;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<void>> state) : detail::TaskHandle<void>(std::move(state)) {}

    // Returns on success; otherwise as Task<T>::Result().
    void Result() const { State().RequireSuccess(); }

    static Task CompletedTask() {
        auto s = std::make_shared<detail::TaskState<void>>();
        s->TrySetResult();
        return Task(std::move(s));
    }
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<detail::TaskState<void>>();
        s->TrySetException(std::move(e));
        return Task(std::move(s));
    }
    static Task FromCanceled() {
        auto s = std::make_shared<detail::TaskState<void>>();
        s->TrySetCanceled();
        return Task(std::move(s));
    }
};

static_assert(Awaitable<Task<int>> && Awaitable<Task<void>>);

}  // namespace Engine

#include "engine/task/Delay.h"
#include "engine/task/TaskCompletionSource.h"
