/*
 * Holds posted functions in a mutex-guarded deque until Drain runs them or Clear discards them.
 * Both swap the deque into a local one under the lock and do the rest unlocked, so an item can
 * post again without deadlocking or extending the current batch. Main-thread identity is left to
 * MainThread.
 */
#include "engine/task/MainThreadQueue.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

namespace Engine {

MainThreadQueue& MainThreadQueue::Main() {
    // The initialiser of a local static runs once, even with concurrent first calls, so the reset
    // hook is registered once.
    static MainThreadQueue* queue = [] {
        auto* q = new MainThreadQueue();  // never destroyed: posts may come from late threads
        ProcessState::Register("Engine.MainThreadQueue", [q] { q->Clear(); });
        return q;
    }();
    return *queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) throw std::invalid_argument("MainThreadQueue::Post: empty function");
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(items_);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        // Moved into a local, so an item's captures are released before the next item starts.
        std::function<void()> fn = std::move(batch.front());
        batch.pop_front();
        ++ran;
        Log::Guard(fn);
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void MainThreadQueue::Clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
    }
    // Dropped items are destroyed outside the lock: their captures may post or log.
}

void MainThreadQueue::MarkMainThread() { MainThread::Mark(); }

bool MainThreadQueue::IsMainThread() { return MainThread::IsCurrent(); }

}  // namespace Engine
