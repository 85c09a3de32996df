#pragma once
// The main-thread queue: any thread posts, the frame loop drains once per frame (frame phase 3).
// A drain runs only the items posted before it began; an item posted while draining runs on the
// next drain. Every item runs inside a catch-all that logs; nothing escapes a drain.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/object/Object.h"

namespace Engine {

class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The process's queue; ProcessState reset drops its pending items without running them.
    static MainThreadQueue& Main();

    // Any thread. An empty function is an argument error.
    void Post(std::function<void()> fn);
    // Runs the items posted before this call, in post order; returns how many ran.
    std::size_t Drain();
    std::size_t Pending() const;
    // Drops pending items without running them.
    void Clear();

    // Records the calling thread as the main thread. Until called, the main thread is the
    // thread that ran static initialisation (the process's first thread).
    static void MarkMainThread();
    static bool IsMainThread();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
};

// Posts to the main-thread queue; the item runs on a later drain (the next frame), never inline.
class MainThreadContext {
public:
    static void Post(std::function<void()> fn) { MainThreadQueue::Main().Post(std::move(fn)); }
    // Bound to `owner`: skipped, with nothing logged, when the owner is dead by the drain. The
    // item keeps the owner's life record, never the owner. Name the owner while it is known to
    // be alive (its own call on the main thread); a worker that may run after the owner's end
    // posts with the life record taken there.
    static void Post(const Object& owner, std::function<void()> fn) { Post(owner.Life(), std::move(fn)); }
    static void Post(std::shared_ptr<ObjectLife> ownerLife, std::function<void()> fn) {
        if (!ownerLife) throw std::invalid_argument("MainThreadContext::Post: no owner");
        if (!fn) return MainThreadQueue::Main().Post(std::move(fn));  // the argument error
        MainThreadQueue::Main().Post([life = std::move(ownerLife), fn = std::move(fn)] {
            if (life->alive.load(std::memory_order_acquire)) fn();
        });
    }
};

}  // namespace Engine
