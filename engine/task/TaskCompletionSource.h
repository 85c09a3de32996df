#pragma once
// The producer side of a Task<T>. Copies share one task. Set* on a completed source throws
// std::logic_error; TrySet* return false. Completing runs the task's continuations on the
// calling thread.
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/task/Task.h"
#include "engine/task/TaskState.h"

namespace Engine {

namespace detail {

template <class T>
class CompletionSourceBase {
public:
    Engine::Task<T> Task() const { return Engine::Task<T>(state_); }

    // A null exception is an argument error.
    bool TrySetException(std::exception_ptr e) { return state_->TrySetException(std::move(e)); }
    void SetException(std::exception_ptr e) { Require(TrySetException(std::move(e))); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    void SetCanceled() { Require(TrySetCanceled()); }

protected:
    CompletionSourceBase() : state_(std::make_shared<TaskState<T>>()) {}
    static void Require(bool set) {
        if (!set) throw std::logic_error("TaskCompletionSource: the task has already completed");
    }
    std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

template <class T>
class TaskCompletionSource : public detail::CompletionSourceBase<T> {
public:
    TaskCompletionSource() = default;
    bool TrySetResult(T value) { return this->state_->TrySetResult(std::move(value)); }
    void SetResult(T value) { this->Require(TrySetResult(std::move(value))); }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
public:
    TaskCompletionSource() = default;
    bool TrySetResult() { return state_->TrySetResult(); }
    void SetResult() { Require(TrySetResult()); }
};

}  // namespace Engine
