#pragma once
// A process-wide hook: a function slot that game code sets and the owner calls, emptied by every
// process reset. The hook registers its own reset with ProcessState the first time it is touched,
// where it is defined, so no registration function has to keep a list of hooks to reset.
//
//   static inline Engine::StaticHook<void(int)> OnScored{"Game.OnScored"};
//   Game::OnScored = [](int points) { ... };
//   if (Game::OnScored) Game::OnScored(3);
//
// Main thread only, like the code that sets and calls such hooks. Names must be unique.
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/ProcessState.h"

namespace Engine {

template <class Signature>
class StaticHook;

template <class R, class... Args>
class StaticHook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit StaticHook(const char* name) : name_(name) {}
    StaticHook(const StaticHook&) = delete;
    StaticHook& operator=(const StaticHook&) = delete;

    StaticHook& operator=(Function fn) {
        get() = std::move(fn);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(get()); }
    // Calls a copy of the function set, so a hook may replace or clear itself while it runs
    // (std::bad_function_call when none is set).
    R operator()(Args... args) const {
        const Function fn = get();
        return fn(std::forward<Args>(args)...);
    }

    // The slot itself.
    Function& get() const {
        if (!registered_.exchange(true, std::memory_order_relaxed)) {
            ProcessState::Register(name_, [this] {
                fn_ = nullptr;
                // After Shutdown the registry has forgotten this hook: the next touch registers again
                // (after a reset, registering again only replaces the same entry).
                registered_.store(false, std::memory_order_relaxed);
            });
        }
        return fn_;
    }

private:
    const char* name_;
    mutable Function fn_;
    mutable std::atomic<bool> registered_{false};
};

}  // namespace Engine
