#pragma once
// WhenAny(tasks): a Task<Task<T>> completed with the first input task to finish, whether it ran
// to completion, faulted or was canceled. One watcher per input; the first to fire completes the
// result once (an atomic flag), on the thread that finished that input. Watching does not count as
// observing: a fault of the winner is observed through the returned task (Result().Result()), and
// the other inputs log their unobserved faults as usual. An empty list is an argument error.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/task/Task.h"

namespace Engine {

namespace detail {
template <class T>
class WhenAnyAccess : public Task<T> {
public:
    // A pointer to the protected accessor, taken through the derived class, reaches any Task<T>.
    static TaskState<T>& StateOf(const Task<T>& t) {
        constexpr auto state = &WhenAnyAccess::State;
        return (t.*state)();
    }
};
}  // namespace detail

template <class T>
Task<Task<T>> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny: no tasks");
    for (const auto& t : tasks)
        if (!t.valid()) throw std::invalid_argument("WhenAny: empty task handle");
    struct Shared {
        std::atomic<bool> done{false};
        TaskCompletionSource<Task<T>> source;
    };
    auto shared = std::make_shared<Shared>();
    for (const auto& t : tasks) {
        detail::WhenAnyAccess<T>::StateOf(t).AddWatcher([shared](const std::shared_ptr<detail::TaskCore>& done) {
            if (shared->done.exchange(true)) return;
            shared->source.TrySetResult(Task<T>(std::static_pointer_cast<detail::TaskState<T>>(done)));
        });
    }
    return shared->source.Task();
}

template <class T>
Task<Task<T>> WhenAny(std::initializer_list<Task<T>> tasks) {
    return WhenAny(std::vector<Task<T>>(tasks));
}

}  // namespace Engine
