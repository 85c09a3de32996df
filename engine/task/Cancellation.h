#pragma once
// Cooperative cancellation: a CancellationSource hands out tokens; Cancel() runs the tokens'
// registered callbacks once, on the cancelling thread, in registration order (each inside a
// catch-all that logs). Sources and tokens are cheap shared handles.
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

namespace detail {
class CancellationState;
class CancellationOwner;
}  // namespace detail

// Unregisters its callback on destruction (or Unregister()). Move-only. It does not wait for a
// callback that is running on another thread.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    void Unregister();
    bool Registered() const { return id_ != 0; }

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // A default token never cancels.
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    // False for a default token and for one whose sources are all gone without cancelling.
    bool CanBeCanceled() const;
    // Runs `fn` at once (on the caller) when cancellation was already requested; stores nothing
    // when the token can never cancel.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> fn) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// Copies share one cancellation. When the last copy goes without cancelling, the registered
// callbacks are dropped (they can never run).
class CancellationSource {
public:
    CancellationSource();

    // Idempotent; the first call runs the callbacks.
    void Cancel();
    CancellationToken Token() const;
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<detail::CancellationOwner> owner_;
};

}  // namespace Engine
