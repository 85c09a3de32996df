/*
 * Lets others learn that a task has ended, whether they block, poll from a routine or leave a
 * continuation. Both setters here go through TryFinish, which publishes the status under the
 * mutex, wakes blocked threads and then runs the stored continuations unlocked. Paths that hand
 * the outcome to someone mark the task observed, which keeps the destructor from logging a fault;
 * AddWatcher leaves that mark alone.
 */
#include "engine/task/TaskState.h"

#include "engine/core/Log.h"
#include "engine/task/MainThreadQueue.h"

namespace Engine::detail {

namespace {
class TaskWait : public Engine::Wait {
public:
    explicit TaskWait(std::shared_ptr<TaskCore> task) : task_(std::move(task)) {}
    WaitPhase Phase() const override { return WaitPhase::Frame; }
    bool Ready() override { return task_->IsCompleted(); }

private:
    std::shared_ptr<TaskCore> task_;
};
}  // namespace

TaskCore::~TaskCore() {
    if (Status() != TaskStatus::Faulted || observed_.load(std::memory_order_relaxed)) return;
    try {
        Log::Write(LogType::Exception, "Unobserved task exception: " + Log::Describe(error_));
    } catch (...) {
        // A destructor never throws; the line is lost only when logging itself fails.
    }
}

std::exception_ptr TaskCore::Exception() {
    if (Status() != TaskStatus::Faulted) return nullptr;
    MarkObserved();
    // Needs no lock: error_ is written before the status is stored with release, and Status()
    // loads it with acquire.
    return error_;
}

void TaskCore::AddContinuation(Continuation c) {
    MarkObserved();
    AddWatcher(std::move(c));
}

void TaskCore::AddWatcher(Continuation c) {
    {
        // TryFinish changes the status and takes the list under this mutex, so a continuation is
        // either stored in time or run below, never lost.
        std::lock_guard lock(mutex_);
        if (Status() == TaskStatus::Running) {
            continuations_.push_back(std::move(c));
            return;
        }
    }
    std::vector<Continuation> one;
    one.push_back(std::move(c));
    RunContinuations(one);
}

void TaskCore::RunContinuations(std::vector<Continuation>& continuations) {
    if (continuations.empty()) return;
    // Keeps the state alive until the last continuation returns, even if one of them drops the
    // final handle.
    const std::shared_ptr<TaskCore> self = shared_from_this();
    for (auto& c : continuations) Log::Guard([&] { c(self); });
}

void TaskCore::Wait() const {
    if (IsCompleted()) return;
    if (MainThreadQueue::IsMainThread())
        throw std::logic_error("Task: waiting on the main thread for an unfinished task");
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a task that completes between the first check and
    // the lock.
    done_.wait(lock, [this] { return Status() != TaskStatus::Running; });
}

bool TaskCore::WaitFor(std::chrono::nanoseconds timeout) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, timeout, [this] { return Status() != TaskStatus::Running; });
}

void TaskCore::RequireSuccess() {
    if (!IsCompleted()) {
        if (MainThreadQueue::IsMainThread())
            throw std::logic_error("Task: Result() on the main thread before the task completed");
        Wait();
    }
    switch (Status()) {
        case TaskStatus::Faulted:
            // Has to precede the rethrow, which leaves the function.
            MarkObserved();
            std::rethrow_exception(error_);
        case TaskStatus::Canceled:
            throw TaskCanceledError();
        default:
            return;
    }
}

bool TaskCore::TrySetException(std::exception_ptr e) {
    if (!e) throw std::invalid_argument("Task: null exception");
    return TryFinish(TaskStatus::Faulted, std::move(e), [] {});
}

bool TaskCore::TrySetCanceled() { return TryFinish(TaskStatus::Canceled, nullptr, [] {}); }

std::shared_ptr<Engine::Wait> TaskCore::MakeWait() {
    MarkObserved();
    return std::make_shared<TaskWait>(shared_from_this());
}

}  // namespace Engine::detail
