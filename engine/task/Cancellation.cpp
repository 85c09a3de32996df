/*
 * Carries one cancel request from the sources to the callbacks registered through tokens, by way
 * of a shared state that holds a mutex, two flags and a map of callbacks. Tokens hold that state
 * strongly and registrations weakly, while copies of a source share an owner whose destruction
 * closes the state. A callback leaves the map by one of three routes: Cancel takes it to run,
 * Remove takes it out for its registration, or Close drops it. On each route the mutex is released
 * before the callback is run or destroyed.
 */
#include "engine/task/Cancellation.h"

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace detail {

class CancellationState {
public:
    bool Requested() const { return requested_.load(std::memory_order_acquire); }

    bool CanCancel() const {
        std::lock_guard lock(mutex_);
        return requested_.load() || !closed_;
    }

    // Returns the id of the stored callback; 0 when nothing was stored (`fn` ran or never can).
    std::uint64_t Add(std::function<void()>& fn, bool& runNow) {
        // Cancel sets the flag and empties the map under this same lock, so a callback is either
        // stored in time to be run or reported through runNow, never missed.
        std::lock_guard lock(mutex_);
        runNow = requested_.load();
        if (runNow || closed_) return 0;
        const std::uint64_t id = nextId_++;
        callbacks_.emplace(id, std::move(fn));
        return id;
    }

    void Remove(std::uint64_t id) {
        std::function<void()> removed;  // declared before the lock: destroyed after it is released
        std::lock_guard lock(mutex_);
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) return;
        removed = std::move(it->second);
        callbacks_.erase(it);
    }

    void Cancel() {
        std::map<std::uint64_t, std::function<void()>> run;
        {
            std::lock_guard lock(mutex_);
            if (requested_.load()) return;
            requested_.store(true, std::memory_order_release);
            run.swap(callbacks_);
        }
        // No lock is held here, so a callback may register or unregister on the same state. Ids
        // ascend, so map order is registration order. Remove cannot stop a callback already
        // swapped out.
        for (auto& [id, fn] : run) Invoke(fn);
    }

    void Close() {
        std::map<std::uint64_t, std::function<void()>> dropped;  // destroyed after the lock
        std::lock_guard lock(mutex_);
        // After a Cancel the map is already empty and requested_ stays set, so CanCancel still
        // returns true.
        closed_ = true;
        dropped.swap(callbacks_);
    }

    static void Invoke(std::function<void()>& fn) { Log::Guard(fn); }

private:
    mutable std::mutex mutex_;
    std::atomic<bool> requested_{false};
    bool closed_ = false;
    // Starts at 1 because 0 stands for "nothing stored".
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks_;
};

class CancellationOwner {
public:
    CancellationOwner() : state(std::make_shared<CancellationState>()) {}
    ~CancellationOwner() { state->Close(); }
    CancellationOwner(const CancellationOwner&) = delete;
    CancellationOwner& operator=(const CancellationOwner&) = delete;
    std::shared_ptr<CancellationState> state;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Must come first: overwriting id_ would leave the old callback stored with no handle to
        // remove it.
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() { Unregister(); }

void CancellationRegistration::Unregister() {
    const std::uint64_t id = std::exchange(id_, 0);
    // Both fields are emptied, so a second call does nothing; lock() gives null once the state is
    // gone.
    auto state = std::exchange(state_, {}).lock();
    if (id != 0 && state) state->Remove(id);
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->Requested(); }

bool CancellationToken::CanBeCanceled() const { return state_ && state_->CanCancel(); }

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!state_ || !fn) return {};
    bool runNow = false;
    const std::uint64_t id = state_->Add(fn, runNow);
    if (runNow) detail::CancellationState::Invoke(fn);
    if (id == 0) return {};
    return CancellationRegistration(state_, id);
}

CancellationSource::CancellationSource() : owner_(std::make_shared<detail::CancellationOwner>()) {}

void CancellationSource::Cancel() { owner_->state->Cancel(); }

CancellationToken CancellationSource::Token() const { return CancellationToken(owner_->state); }

bool CancellationSource::IsCancellationRequested() const { return owner_->state->Requested(); }

}  // namespace Engine
