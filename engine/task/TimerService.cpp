/*
 * Keeps pending timers in a map ordered by due time and id, beside an index from id to due time,
 * so that an id alone is enough to cancel. Schedule, Cancel, Pump and Clear change both containers
 * under one mutex, and a pending timer has an entry in both. Pump hands the functions that are due
 * to the main-thread queue and does not call them itself.
 */
#include "engine/task/TimerService.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/task/MainThreadQueue.h"

namespace Engine {

TimerService::TimerService(MainThreadQueue& queue) : queue_(&queue) {}

TimerService& TimerService::Main() {
    static TimerService* service = [] {
        auto* s = new TimerService(MainThreadQueue::Main());  // never destroyed, like the queue
        ProcessState::Register("Engine.TimerService", [s] { s->Clear(); });
        return s;
    }();
    return *service;
}

TimerService::TimerId TimerService::Schedule(double dueMonotonic, std::function<void()> fn) {
    // A NaN key would break the strict ordering that the map relies on.
    if (std::isnan(dueMonotonic)) throw std::invalid_argument("TimerService::Schedule: due time is NaN");
    if (!fn) throw std::invalid_argument("TimerService::Schedule: empty function");
    std::lock_guard lock(mutex_);
    const TimerId id = nextId_++;
    timers_.emplace(Key{dueMonotonic, id}, std::move(fn));
    dueById_.emplace(id, dueMonotonic);
    return id;
}

bool TimerService::Cancel(TimerId id) {
    std::function<void()> removed;  // destroyed after the lock: its captures may call back in
    {
        std::lock_guard lock(mutex_);
        auto it = dueById_.find(id);
        if (it == dueById_.end()) return false;
        // The two containers change together, so a key found through the index is present in the
        // map and the node is not empty.
        auto node = timers_.extract(Key{it->second, id});
        dueById_.erase(it);
        removed = std::move(node.mapped());
    }
    return true;
}

void TimerService::Pump(double nowMonotonic) {
    // Posting under the lock keeps the queue order equal to the timer order even when
    // another thread pumps too; Post only stores the function.
    const double reached = nowMonotonic + kDueTolerance;
    std::lock_guard lock(mutex_);
    auto it = timers_.begin();
    // The earliest timer comes first, so one that is not yet due ends the loop. With nowMonotonic
    // 2.0, timers due at 1.5 and 2.0000005 are posted and one due at 2.1 stays.
    while (it != timers_.end() && it->first.first <= reached) {
        queue_->Post(std::move(it->second));
        dueById_.erase(it->first.second);
        it = timers_.erase(it);
    }
}

std::size_t TimerService::Pending() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

std::optional<double> TimerService::NextDue() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

void TimerService::Clear() {
    // Destroyed after the inner block has released the mutex, so destructors of captured objects
    // can call this service without a deadlock.
    std::map<Key, std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(timers_);
        dueById_.clear();
    }
}

}  // namespace Engine
