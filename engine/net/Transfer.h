#pragma once
// The transport behind WebRequest: one blocking HTTP exchange over cpp-httplib, run on a worker
// thread. Engine-internal; game code uses WebRequest.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/HttpTypes.h"
#include "engine/net/Url.h"
#include "engine/texture/Texture2D.h"

namespace Engine::detail {

// The system certificate store that https requests verify against.
inline constexpr const char* kCaBundlePath = "/etc/ssl/certs/ca-certificates.crt";

struct TransferPlan {
    ParsedUrl url;
    std::string method;
    HttpHeaders headers;      // validated: no CR, LF or NUL, token names
    std::string body;
    std::string contentType;  // sent when the body is not empty
    int timeoutSeconds = 60;  // > 0; applied to connect, read and write
    bool decodeTexture = false;
};

struct TransferOutcome {
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;
    HttpHeaders headers;
    std::shared_ptr<const Texture2D> texture;
};

TransferOutcome FailedOutcome(WebRequestResult result, std::string error);

enum class StopReason { None, Timeout, Abort };

// Lets another thread end a running transfer early.
class TransferControl {
public:
    // First reason wins. Safe from any thread, before, during or after the transfer.
    void Stop(StopReason reason);
    StopReason Stopped() const { return reason_.load(std::memory_order_acquire); }

    // Used by the transfer: the function that interrupts it while attached.
    void Attach(std::function<void()> interrupt);
    void Detach();

private:
    std::mutex mutex_;
    std::function<void()> interrupt_;
    std::atomic<StopReason> reason_{StopReason::None};
};

// Blocks until the exchange ends; never throws.
TransferOutcome RunTransfer(const TransferPlan& plan, TransferControl& control);

}  // namespace Engine::detail
