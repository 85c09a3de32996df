#pragma once
// Routines: coroutines resumed by the frame loop. A routine body is a member or free function
// with by-value parameters returning Routine; it awaits waits (see Waits.h), another Routine
// (run as a nested routine to its end), a RoutineHandle, or anything with MakeWait().
// `co_await Child()` rethrows what the nested routine threw; unhandled, it ends the parent too.
// The scheduler creates routines suspended and resumes them at once to their first wait.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Wait.h"
#include "engine/routine/Waits.h"

namespace Engine {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspension of a routine on a wait.
    struct WaitAwaiter {
        std::shared_ptr<Wait> wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept { h.promise().wait = std::move(wait); }
        void await_resume() const noexcept {}
    };
    // Suspension on a nested routine; the scheduler starts it and resumes the parent at its end.
    // A nested routine that failed rethrows its exception here, in the parent.
    struct NestedAwaiter {
        Handle child;
        Handle parent;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept {
            parent = h;
            h.promise().nested = child;
        }
        void await_resume() const {
            if (std::exception_ptr e = std::exchange(parent.promise().nestedError, nullptr)) std::rethrow_exception(e);
        }
    };

    struct promise_type {
        std::shared_ptr<Wait> wait;
        Handle nested;
        std::exception_ptr error;        // what the body threw
        std::exception_ptr nestedError;  // what the awaited nested routine threw, until rethrown

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(std::shared_ptr<Wait> w) { return WaitAwaiter{std::move(w)}; }
        // The next frame needs no wait object (the scheduler's cheapest suspension).
        WaitAwaiter await_transform(const NextFrame&) { return WaitAwaiter{nullptr}; }
        template <Awaitable A>
        WaitAwaiter await_transform(const A& a) { return WaitAwaiter{a.MakeWait()}; }
        NestedAwaiter await_transform(Routine&& r) { return NestedAwaiter{r.Release(), {}}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace Engine
