#include "engine/task/Delay.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/task/TaskCompletionSource.h"
#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace {
// Shared by the timer item and the token callback. Holds the token registration until the
// delay ends, so a long-lived token does not collect callbacks of finished delays.
struct DelayState {
    TaskCompletionSource<void> source;
    TimerService::TimerId timer = 0;
    std::mutex mutex;
    CancellationRegistration registration;
    bool finished = false;
};

void Finish(const std::shared_ptr<DelayState>& d) {
    CancellationRegistration registration;  // unregistered outside the lock
    std::lock_guard lock(d->mutex);
    d->finished = true;
    registration = std::move(d->registration);
}
}  // namespace

Task<void> Delay(int milliseconds, CancellationToken token) {
    if (milliseconds < -1) throw std::invalid_argument("Delay: milliseconds must be -1 or at least 0");
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();

    auto d = std::make_shared<DelayState>();
    Task<void> task = d->source.Task();
    if (milliseconds >= 0) {
        const double due = EngineClock().Monotonic() + milliseconds / 1000.0;
        d->timer = TimerService::Main().Schedule(due, [d] {
            d->source.TrySetResult();
            Finish(d);
        });
    }
    if (token.CanBeCanceled()) {
        // The callback holds the state; the registration only refers back weakly, so nothing
        // cycles. With -1 the callback is what keeps the delay cancellable.
        CancellationRegistration registration = token.Register([d] {
            if (d->timer != 0) TimerService::Main().Cancel(d->timer);
            d->source.TrySetCanceled();
            Finish(d);
        });
        std::lock_guard lock(d->mutex);
        if (!d->finished) d->registration = std::move(registration);
        // else: already ended; `registration` unregisters when it goes (after the lock).
    }
    return task;
}

}  // namespace Engine
