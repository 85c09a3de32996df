/*
 * Runs each transfer on its own worker thread and brings the outcome back through the main-thread
 * queue, where Deliver joins the worker and completes the request. A job is launched either in
 * Start, and then its worker posts the delivery, or in the frame hook, which waits for it and
 * posts the delivery itself. Requests that need no transfer go straight to the queue. Queued
 * completions carry a generation number, and Reset raises the current one, so those queued before
 * a reset do nothing.
 */
#include "engine/net/WebRequests.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/net/Transfer.h"
#include "engine/net/WebRequest.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace {
using SteadyClock = std::chrono::steady_clock;
constexpr int kDefaultTimeoutSeconds = 60;

// One transfer, shared by the service, its worker and the queued delivery, so it lives until the
// last of them lets go. The thread has to be joined before that, as destroying a joinable
// std::thread terminates the process.
struct Job {
    std::shared_ptr<WebRequest> request;  // main thread only
    detail::TransferPlan plan;
    detail::TransferControl control;
    bool workerPosts = true;  // false: the frame-loop hook posts the completion
    bool launched = false;    // main thread only
    bool posted = false;      // main thread only
    SteadyClock::time_point deadline;  // set when the worker starts
    std::uint64_t generation = 0;
    std::thread thread;  // started, joined and destroyed on the main thread

    // Guards done and outcome, which the worker writes and the main thread reads.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    detail::TransferOutcome outcome;
};

class Service {
public:
    static Service& Get() {
        static Service* service = [] {
            auto* s = new Service();  // never destroyed: workers may still post at exit
            ProcessState::Register("Engine.WebRequests", [s] { s->Reset(); });
            return s;
        }();
        return *service;
    }

    // A reset removes the hook and clears installed_, so the next Install adds it again.
    void Install() {
        if (installed_) return;
        installed_ = true;
        hook_ = FrameHooks::Main().AddHook(FramePhase::MainThreadQueue, "WebRequests", [this] { PaceRequests(); });
    }
    bool Installed() const { return installed_; }

    std::size_t InFlight() const {
        std::lock_guard lock(mutex_);
        // A job counts until Deliver erases it, so a finished transfer whose delivery is still
        // queued is in flight.
        return jobs_.size() + pendingWithoutTransfer_;
    }
    std::uint64_t TransfersStarted() const { return started_.load(std::memory_order_relaxed); }

    int DefaultTimeout() const { return defaultTimeout_.load(std::memory_order_relaxed); }
    void SetDefaultTimeout(int seconds) { defaultTimeout_.store(seconds, std::memory_order_relaxed); }

    void Start(std::shared_ptr<WebRequest> request, detail::TransferPlan plan) {
        auto job = std::make_shared<Job>();
        job->request = std::move(request);
        job->plan = std::move(plan);
        // Fixed here for the life of the job: just one side posts the delivery, even if the clock
        // changes or Install runs during the transfer.
        job->workerPosts = EngineClock().IsReal() || !installed_;
        {
            std::lock_guard lock(mutex_);
            job->generation = generation_;
            jobs_.push_back(job);
        }
        // Frame-paced requests start in the next frame's hook, after the clock step.
        if (job->workerPosts) Launch(job);
    }

    void CompleteLater(std::shared_ptr<WebRequest> request, detail::TransferOutcome outcome) {
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex_);
            generation = generation_;
            ++pendingWithoutTransfer_;
        }
        // The lambda is not mutable, so its captures are const; going through a shared_ptr still
        // lets it move the outcome out.
        auto shared = std::make_shared<detail::TransferOutcome>(std::move(outcome));
        MainThreadQueue::Main().Post([this, request = std::move(request), shared, generation] {
            {
                std::lock_guard lock(mutex_);
                // After a reset the counter is already back at zero, and lowering it for an old
                // completion would wrap the unsigned value or miscount newer requests.
                if (generation != generation_) return;
                --pendingWithoutTransfer_;
            }
            detail::CompleteRequest(*request, std::move(*shared));
        });
    }

private:
    void Launch(const std::shared_ptr<Job>& job) {
        job->launched = true;
        // The time-out counts from the launch, not from Send, so waiting for the next frame's hook
        // uses up none of it.
        job->deadline = SteadyClock::now() + std::chrono::seconds(job->plan.timeoutSeconds);
        started_.fetch_add(1, std::memory_order_relaxed);
        job->thread = std::thread([job] { RunWorker(job); });
    }

    static void RunWorker(const std::shared_ptr<Job>& job) {
        detail::TransferOutcome outcome = detail::RunTransfer(job->plan, job->control);
        bool post;
        {
            std::lock_guard lock(job->mutex);
            job->outcome = std::move(outcome);
            job->done = true;
            post = job->workerPosts;
        }
        job->finished.notify_all();
        if (post) {
            const std::uint64_t generation = job->generation;
            MainThreadQueue::Main().Post([job, generation] { Get().Deliver(job, generation); });
        }
    }

    // Main thread, from the queue.
    void Deliver(const std::shared_ptr<Job>& job, std::uint64_t generation) {
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_) return;  // reset meanwhile: joined and dropped there
            // The job leaves the list and mutex_ is released before CompleteRequest: a callback
            // that sends another request enters Start, which takes the same non-recursive mutex.
            jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
        }
        if (job->thread.joinable()) job->thread.join();
        detail::TransferOutcome outcome;
        {
            std::lock_guard lock(job->mutex);
            outcome = std::move(job->outcome);
        }
        std::shared_ptr<WebRequest> request = std::move(job->request);
        detail::CompleteRequest(*request, std::move(outcome));
    }

    // Frame phase 3, before the drain: starts the frame-paced requests sent since the last frame,
    // waits for them and posts their completions, in send order.
    void PaceRequests() {
        std::vector<std::shared_ptr<Job>> pending;
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex_);
            generation = generation_;
            // Jobs stay in jobs_ until their delivery, so the posted flag keeps a later pass from
            // queuing one twice.
            for (const auto& job : jobs_)
                if (!job->workerPosts && !job->posted) pending.push_back(job);
        }
        // Launching all of them before waiting for any lets the transfers overlap: with time-outs
        // of 10 s and 3 s, both deadlines have passed after about 10 s, not 13.
        for (const auto& job : pending)
            if (!job->launched) Launch(job);
        for (const auto& job : pending) {
            std::unique_lock lock(job->mutex);
            // False means the deadline passed with done still unset. The transfer is then told to
            // stop, and the second wait has no limit, because the outcome can be read only once
            // the worker has stored it.
            if (!job->finished.wait_until(lock, job->deadline, [&] { return job->done; })) {
                lock.unlock();
                job->control.Stop(detail::StopReason::Timeout);
                lock.lock();
                job->finished.wait(lock, [&] { return job->done; });
            }
            lock.unlock();
            job->posted = true;
            MainThreadQueue::Main().Post([job, generation] { Get().Deliver(job, generation); });
        }
    }

    void Reset() {
        std::vector<std::shared_ptr<Job>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
            ++generation_;
            pendingWithoutTransfer_ = 0;
        }
        // All are told to stop before the first join, so the workers wind down together rather
        // than one after another. Jobs not yet launched have no thread to join.
        for (const auto& job : jobs) job->control.Stop(detail::StopReason::Abort);
        for (const auto& job : jobs)
            if (job->thread.joinable()) job->thread.join();
        for (const auto& job : jobs)
            if (job->request) detail::AbandonRequest(*job->request);
        if (installed_) FrameHooks::Main().RemoveHook(hook_);
        installed_ = false;
        defaultTimeout_.store(kDefaultTimeoutSeconds, std::memory_order_relaxed);
        started_.store(0, std::memory_order_relaxed);
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Job>> jobs_;  // in send order
    std::size_t pendingWithoutTransfer_ = 0;
    std::uint64_t generation_ = 0;
    bool installed_ = false;  // main thread only
    FrameHooks::HookId hook_ = 0;
    std::atomic<int> defaultTimeout_{kDefaultTimeoutSeconds};
    std::atomic<std::uint64_t> started_{0};
};
}  // namespace

void WebRequests::Install() { Service::Get().Install(); }
bool WebRequests::Installed() { return Service::Get().Installed(); }
std::size_t WebRequests::InFlight() { return Service::Get().InFlight(); }
std::uint64_t WebRequests::TransfersStarted() { return Service::Get().TransfersStarted(); }

void WebRequests::Start(std::shared_ptr<WebRequest> request, detail::TransferPlan plan) {
    Service::Get().Start(std::move(request), std::move(plan));
}
void WebRequests::CompleteLater(std::shared_ptr<WebRequest> request, detail::TransferOutcome outcome) {
    Service::Get().CompleteLater(std::move(request), std::move(outcome));
}
int WebRequests::DefaultTimeoutSeconds() { return Service::Get().DefaultTimeout(); }
void WebRequests::SetDefaultTimeoutSeconds(int seconds) { Service::Get().SetDefaultTimeout(seconds); }

}  // namespace Engine
