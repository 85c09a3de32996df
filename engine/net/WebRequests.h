#pragma once
// The web-request service: worker threads, the frame-loop wait, the transport default time-out.
// With a clock that is not real (virtual or manual), requests are paced by the frame loop's
// phase-3 hook (installed by Install()): before the queue drain of the frame after the send, it
// starts the exchanges of the requests sent since (so a loopback stand-in that reads the engine
// clock sees that frame's time), waits for them in real time, at most each request's time-out,
// and posts their completions in send order: each request completes on the frame after it was
// sent, and a run repeats. A request still running at its time-out is interrupted and fails as
// "Request timeout". With a real clock, or before Install(), the exchange starts at Send and the
// worker posts the completion when it ends.
// Process state: a reset (or shutdown) interrupts and joins every worker; their requests never
// complete.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Engine {

class WebRequest;
namespace detail {
struct TransferOutcome;
struct TransferPlan;
}  // namespace detail

class WebRequests {
public:
    // Registers the phase-3 hook once (the app and the fixtures call it); idempotent.
    static void Install();
    static bool Installed();
    // Requests started and not yet completed (including offline and rejected ones).
    static std::size_t InFlight();
    // Worker threads started since the last reset.
    static std::uint64_t TransfersStarted();

private:
    friend class WebRequest;
    static void Start(std::shared_ptr<WebRequest> request, detail::TransferPlan plan);
    // Completes `request` on the next queue drain without a transfer.
    static void CompleteLater(std::shared_ptr<WebRequest> request, detail::TransferOutcome outcome);
    static int DefaultTimeoutSeconds();
    static void SetDefaultTimeoutSeconds(int seconds);
};

}  // namespace Engine
