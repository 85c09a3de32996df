#pragma once
// The shared state behind Task<T> handles and TaskCompletionSource<T>: a status that moves once
// from Running to RanToCompletion, Faulted or Canceled, the value or exception, and the
// continuations waiting for the transition. Thread-safe (mutex + condition).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/Wait.h"

namespace Engine {

// Thrown by Result() of a canceled task.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("A task was canceled.") {}
};

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

namespace detail {

class TaskCore : public std::enable_shared_from_this<TaskCore> {
public:
    // Receives the completed state; continuations never own their antecedent.
    using Continuation = std::function<void(const std::shared_ptr<TaskCore>&)>;

    TaskCore() = default;
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;
    // A faulted state nobody observed writes the unobserved-task line here.
    virtual ~TaskCore();

    TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }

    // The fault (null unless faulted); returning one counts as observing it.
    std::exception_ptr Exception();
    void MarkObserved() { observed_.store(true, std::memory_order_relaxed); }

    // Runs `c` at once on the caller when completed, else on the completing thread.
    // Counts as observing.
    void AddContinuation(Continuation c);
    // As AddContinuation, without counting as observing (for combinators that hand the task on).
    void AddWatcher(Continuation c);

    // Blocks until completed. On the main thread an unfinished task is a logic error.
    void Wait() const;
    bool WaitFor(std::chrono::nanoseconds timeout) const;
    // For Result(): waits (worker threads only), then rethrows the fault or throws
    // TaskCanceledError.
    void RequireSuccess();

    bool TrySetException(std::exception_ptr e);
    bool TrySetCanceled();

    // A Frame-phase wait, ready once completed. Counts as observing.
    std::shared_ptr<Engine::Wait> MakeWait();

protected:
    // `store` writes the value under the lock before the status is published.
    template <class Store>
    bool TryFinish(TaskStatus status, std::exception_ptr error, Store&& store) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(mutex_);
            if (Status() != TaskStatus::Running) return false;
            store();
            error_ = std::move(error);
            status_.store(status, std::memory_order_release);
            continuations.swap(continuations_);
        }
        done_.notify_all();
        RunContinuations(continuations);
        return true;
    }

private:
    void RunContinuations(std::vector<Continuation>& continuations);

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::atomic<bool> observed_{false};
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState : public TaskCore {
    static_assert(!std::is_reference_v<T>, "Task<T> holds values, not references");

public:
    bool TrySetResult(T value) {
        return TryFinish(TaskStatus::RanToCompletion, nullptr, [&] { value_.emplace(std::move(value)); });
    }
    // Valid once RanToCompletion; immutable from then on.
    const T& Value() const { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskCore {
public:
    bool TrySetResult() {
        return TryFinish(TaskStatus::RanToCompletion, nullptr, [] {});
    }
};

}  // namespace detail
}  // namespace Engine
