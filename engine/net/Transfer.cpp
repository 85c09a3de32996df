/*
 * Runs one blocking HTTP exchange from a TransferPlan and turns what happens into a
 * TransferOutcome. RunTransfer sets up a fresh httplib client, attaches an interrupt to the
 * TransferControl, sends, detaches, and then fills the outcome from the response or hands the
 * error to FromError. The control is the state shared with other threads: Stop records a reason
 * there and interrupts the client, and the transfer reads that reason before sending, while data
 * arrives and when it explains a failure.
 */
#include "engine/net/Transfer.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <exception>

#include <httplib.h>

#include "engine/texture/Png.h"

namespace Engine::detail {

namespace {
using SteadyClock = std::chrono::steady_clock;

// Looks the host up again, blocking, so that FromError can tell a name that does not resolve from
// a host that does not accept the connection. An IPv6 literal needs no lookup.
bool HostResolves(const ParsedUrl& url) {
    if (url.ipv6) return true;
    addrinfo hints{};  // any address family
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(url.host.c_str(), nullptr, &hints, &found);
    if (found) freeaddrinfo(found);
    return rc == 0;
}

// Used when the response carries no reason phrase. An unlisted status gives an empty text, so a
// bare 418 is reported as "HTTP/1.1 418" with no trailing space.
const char* ReasonFor(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

// The error of a failed exchange (no response).
TransferOutcome FromError(httplib::Error error, const TransferPlan& plan, TransferControl& control,
                          SteadyClock::duration elapsed) {
    using E = httplib::Error;
    constexpr auto kConnection = WebRequestResult::ConnectionError;
    // A recorded stop is checked before the error code, because an interrupted client reports an
    // ordinary connection, read or write failure that would hide the real cause.
    switch (control.Stopped()) {
        case StopReason::Timeout: return FailedOutcome(kConnection, "Request timeout");
        case StopReason::Abort: return FailedOutcome(kConnection, "Request aborted");
        case StopReason::None: break;
    }
    // The read and connect waits end with a plain failure when their time-out runs out.
    const bool timedOut = elapsed + std::chrono::milliseconds(100) >= std::chrono::seconds(plan.timeoutSeconds);
    switch (error) {
        case E::ConnectionTimeout: return FailedOutcome(kConnection, "Request timeout");
        case E::Connection:
            // With a limit of 60 seconds, a failure after 59.95 seconds counts as a time-out
            // (60.05 >= 60) and one after 59.8 seconds does not. Testing this first also spares a
            // request that is already late another lookup.
            if (timedOut) return FailedOutcome(kConnection, "Request timeout");
            if (!HostResolves(plan.url)) return FailedOutcome(kConnection, "Cannot resolve destination host");
            return FailedOutcome(kConnection, "Cannot connect to destination host");
        case E::Read:
            return FailedOutcome(kConnection, timedOut ? "Request timeout" : "Failed to receive data");
        case E::Write:
            return FailedOutcome(kConnection, timedOut ? "Request timeout" : "Failed to send data");
        case E::Canceled: return FailedOutcome(kConnection, "Request timeout");  // the progress deadline
        case E::SSLConnection: return FailedOutcome(kConnection, "Unable to complete SSL connection");
        case E::SSLLoadingCerts:
            return FailedOutcome(kConnection, "Unable to complete SSL connection: cannot load the system certificate store");
        case E::SSLServerVerification:
            return FailedOutcome(kConnection,
                                 "Unable to complete SSL connection: the server certificate could not be verified");
        case E::ExceedRedirectCount: return FailedOutcome(kConnection, "Redirect limit exceeded");
        case E::Compression:
            return FailedOutcome(WebRequestResult::DataProcessingError, "Failed to decompress the response");
        default: return FailedOutcome(kConnection, "Unknown Error");
    }
}
}  // namespace

TransferOutcome FailedOutcome(WebRequestResult result, std::string error) {
    TransferOutcome out;
    out.result = result;
    out.error = std::move(error);
    return out;
}

void TransferControl::Stop(StopReason reason) {
    std::lock_guard lock(mutex_);
    StopReason expected = StopReason::None;
    // Replaces None only, so an Abort that follows a Timeout leaves Timeout in place. The reason
    // is stored before the interrupt runs, so the transfer it wakes finds the reason in FromError.
    reason_.compare_exchange_strong(expected, reason, std::memory_order_acq_rel);
    // Runs with the mutex held, so an interrupt must not call Stop, Attach or Detach on the same
    // control: std::mutex is not recursive.
    if (interrupt_) interrupt_();
}

void TransferControl::Attach(std::function<void()> interrupt) {
    std::lock_guard lock(mutex_);
    interrupt_ = std::move(interrupt);
}

void TransferControl::Detach() {
    // Waits for a Stop that is still inside the interrupt. Once this returns, a later Stop records
    // its reason but no longer touches the client.
    std::lock_guard lock(mutex_);
    interrupt_ = nullptr;
}

TransferOutcome RunTransfer(const TransferPlan& plan, TransferControl& control) {
    try {
        const auto started = SteadyClock::now();
        // Limits the download as a whole. The client's own time-outs cover single waits, so a body
        // that trickles in could outlast them.
        const auto deadline = started + std::chrono::seconds(plan.timeoutSeconds);
        httplib::Client client(plan.url.Origin());
        if (!client.is_valid()) return FailedOutcome(WebRequestResult::ConnectionError, "Malformed URL");
        // cpp-httplib reads 0 as "immediately": the time-out is always a positive setting here.
        const auto timeout = static_cast<std::time_t>(plan.timeoutSeconds > 0 ? plan.timeoutSeconds : 1);
        client.set_connection_timeout(timeout, 0);
        client.set_read_timeout(timeout, 0);
        client.set_write_timeout(timeout, 0);
        client.set_keep_alive(false);
        // Redirects are followed inside send, so the status, headers and body read below belong to
        // the last response.
        client.set_follow_location(true);
        client.set_url_encode(false);  // the target is escaped already
        if (plan.url.scheme == "https") {
            client.set_ca_cert_path(kCaBundlePath);
            client.enable_server_certificate_verification(true);
        }

        httplib::Request request;
        request.method = plan.method;
        request.path = plan.url.target;
        for (const auto& [name, value] : plan.headers) request.headers.emplace(name, value);
        if (!plan.body.empty()) {
            request.body = plan.body;
            // WebRequest::Send puts Content-Type into plan.headers only when the body is empty, so
            // the header is not sent twice.
            request.set_header("Content-Type", plan.contentType.empty() ? "application/octet-stream" : plan.contentType);
        }
        // Ends a slow download at the request's time-out, or when stopped.
        request.progress = [&control, deadline](std::uint64_t, std::uint64_t) {
            return control.Stopped() == StopReason::None && SteadyClock::now() < deadline;
        };

        // Attached before the check below: a Stop that came earlier found no interrupt to call,
        // and its recorded reason is what then prevents the send.
        control.Attach([&client] { client.stop(); });
        httplib::Result result = control.Stopped() == StopReason::None
                                     ? client.send(request)
                                     : httplib::Result(nullptr, httplib::Error::Canceled);
        control.Detach();

        // A status such as 404 still counts as a result; this branch handles exchanges that ended
        // without a response.
        if (!result) return FromError(result.error(), plan, control, SteadyClock::now() - started);
        const httplib::Response& response = *result;
        TransferOutcome out;
        out.responseCode = response.status;
        out.body = response.body;
        out.headers.assign(response.headers.begin(), response.headers.end());
        if (response.status >= 400) {
            out.result = WebRequestResult::ProtocolError;
            std::string reason = response.reason.empty() ? ReasonFor(response.status) : response.reason;
            out.error = (response.version.empty() ? std::string("HTTP/1.1") : response.version) + " " +
                        std::to_string(response.status) + (reason.empty() ? "" : " " + reason);
            return out;
        }
        out.result = WebRequestResult::Success;
        // Reached only for a status below 400, so an error page is not fed to the decoder. If
        // decoding fails, the status, headers and body stay in the outcome.
        if (plan.decodeTexture) {
            if (auto texture = DecodePng(out.body)) {
                out.texture = std::make_shared<const Texture2D>(std::move(*texture));
            } else {
                out.result = WebRequestResult::DataProcessingError;
                out.error = "Failed to decode the texture: the data is not a PNG image";
            }
        }
        return out;
    } catch (const std::exception& e) {
        // Anything thrown above, such as std::bad_alloc, becomes a failed outcome, so the caller
        // has one way to learn of errors.
        return FailedOutcome(WebRequestResult::ConnectionError, std::string("Unknown Error: ") + e.what());
    } catch (...) {
        return FailedOutcome(WebRequestResult::ConnectionError, "Unknown Error");
    }
}

}  // namespace Engine::detail
