#include "engine/bridge/JavaThread.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace {
constexpr int kMaxRounds = 64;  // a delivery that keeps rescheduling itself for now waits for the next pump
}

JavaThread::~JavaThread() {
    try {
        Stop();
    } catch (...) {
    }
}

void JavaThread::Schedule(double dueMonotonic, std::function<void()> fn) {
    if (!fn) throw std::invalid_argument("JavaThread::Schedule: empty function");
    if (std::isnan(dueMonotonic)) throw std::invalid_argument("JavaThread::Schedule: due time is NaN");
    std::lock_guard lock(mutex_);
    items_.emplace(Key{dueMonotonic, next_++}, std::move(fn));
}

void JavaThread::Post(std::function<void()> fn) { Schedule(EngineClock().Monotonic(), std::move(fn)); }

std::vector<std::function<void()>> JavaThread::TakeDue(double now) {
    std::vector<std::function<void()>> due;
    while (!items_.empty() && items_.begin()->first.first <= now + TimerService::kDueTolerance) {
        due.push_back(std::move(items_.begin()->second));
        items_.erase(items_.begin());
    }
    return due;
}

void JavaThread::RunOne(std::function<void()>& fn) {
    Log::Guard(fn, "JavaThread");
    fn = nullptr;  // captures go before the batch is reported done
}

std::size_t JavaThread::Pump(double nowMonotonic) {
    std::size_t ran = 0;
    if (IsCurrent()) {  // a delivery pumping: run inline, nothing to wait for
        for (int round = 0; round < kMaxRounds; ++round) {
            std::vector<std::function<void()>> due;
            {
                std::lock_guard lock(mutex_);
                due = TakeDue(nowMonotonic);
            }
            if (due.empty()) break;
            for (auto& fn : due) RunOne(fn);
            ran += due.size();
        }
        return ran;
    }
    std::lock_guard pump(pumpMutex_);
    for (int round = 0; round < kMaxRounds; ++round) {
        std::unique_lock lock(mutex_);
        auto due = TakeDue(nowMonotonic);
        if (due.empty()) break;
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Loop(); });
            threadId_ = thread_.get_id();
        }
        const std::size_t n = due.size();
        batch_ = std::move(due);
        batchDone_ = false;
        work_.notify_all();
        done_.wait(lock, [&] { return batchDone_ || stopping_; });
        ran += n;
    }
    return ran;
}

std::size_t JavaThread::RunAll() { return Pump(std::numeric_limits<double>::infinity()); }

std::size_t JavaThread::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size() + batch_.size();
}

bool JavaThread::IsCurrent() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable() && threadId_ == std::this_thread::get_id();
}

void JavaThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || !batch_.empty(); });
        if (stopping_) break;
        auto batch = std::move(batch_);
        batch_.clear();
        lock.unlock();
        for (auto& fn : batch) RunOne(fn);
        batch.clear();
        lock.lock();
        batchDone_ = true;
        done_.notify_all();
    }
}

void JavaThread::Stop() {
    std::thread worker;
    std::map<Key, std::function<void()>> dropped;
    std::vector<std::function<void()>> droppedBatch;
    {
        std::lock_guard lock(mutex_);
        if (thread_.joinable() && threadId_ == std::this_thread::get_id()) {
            throw std::logic_error("JavaThread::Stop called from the Java thread");
        }
        stopping_ = true;
        worker = std::move(thread_);
        work_.notify_all();
        done_.notify_all();
    }
    if (worker.joinable()) worker.join();
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        droppedBatch.swap(batch_);
        batchDone_ = true;
        stopping_ = false;
        threadId_ = {};
    }
    // Dropped deliveries are destroyed outside the lock: their captures may schedule or log.
}

}  // namespace Engine
