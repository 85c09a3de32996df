/*
 * Holds a web request from its creation to its completion and lets callers follow it by callback,
 * task or wait. The factories store method, URL and body, and SetRequestHeader checks headers as
 * they are set. Send may be called once: it either hands a ready failure to WebRequests or builds
 * a TransferPlan and starts the transfer. Complete then publishes the outcome, runs the callbacks
 * and finishes the task, while Abandon drops both without a result. URL and header problems found
 * early are kept and reported through that same path.
 */
#include "engine/net/WebRequest.h"

#include <stdexcept>

#include "engine/device/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/net/Transfer.h"
#include "engine/net/WebRequests.h"

namespace Engine {

namespace {
// RFC 9110 token characters.
bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    // Setting bit 0x20 folds upper case onto lower case: 'A' (0x41) becomes 0x61. The neighbours
    // '@' and '[' fold to '`' and '{', which lie outside the range.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
        case '-': case '.': case '^': case '_': case '`': case '|': case '~':
            return true;
        default:
            return false;
    }
}

// A line break inside a name or value would end the header line and turn the rest into further
// headers.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The header name as a readable text, line breaks shown as \r and \n.
std::string Visible(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\0') {
            out += "\\0";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Shares ownership of the request, so it stays alive while something waits on it, even if the
// caller has dropped it.
class RequestDoneWait : public Wait {
public:
    explicit RequestDoneWait(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    bool Ready() override { return request_->isDone(); }

private:
    std::shared_ptr<WebRequest> request_;
};

void RunCallback(const std::function<void(WebRequest&)>& fn, WebRequest& request) {
    Log::Guard([&] { fn(request); }, "WebRequest");
}
}  // namespace

// ---- operation ----

bool WebRequestOperation::isDone() const { return request_ && request_->isDone(); }

// For a finished request the callback runs at once, before this returns; otherwise it is queued
// until Complete. An empty operation or an empty function is ignored.
void WebRequestOperation::OnCompleted(std::function<void(WebRequest&)> fn) const {
    if (!request_ || !fn) return;
    if (request_->isDone()) {
        RunCallback(fn, *request_);
    } else {
        request_->callbacks_.push_back(std::move(fn));
    }
}

Task<std::shared_ptr<WebRequest>> WebRequestOperation::AsTask() const {
    if (!request_) throw std::logic_error("WebRequestOperation: empty operation");
    // The source exists from Send until Complete or Abandon, so callers in that span share one
    // source.
    if (request_->completion_) return request_->completion_->Task();
    // Completed (the source is dropped then) or abandoned.
    if (request_->isDone()) return Task<std::shared_ptr<WebRequest>>::FromResult(request_);
    return TaskCompletionSource<std::shared_ptr<WebRequest>>().Task();
}

std::shared_ptr<Wait> WebRequestOperation::MakeWait() const {
    if (!request_) throw std::logic_error("WebRequestOperation: empty operation");
    return std::make_shared<RequestDoneWait>(request_);
}

// ---- request ----

WebRequest::WebRequest(Token, std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)), parsed_(Url::Parse(url_)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Token{}, "GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(Token{}, "POST", std::move(url));
    r->SetBody(std::move(body), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    EncodedBody encoded = form.Encode();
    return Post(std::move(url), std::move(encoded.body), std::move(encoded.contentType));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const FormFields& fields) {
    EncodedBody encoded = EncodeFormFields(fields);
    return Post(std::move(url), std::move(encoded.body), std::move(encoded.contentType));
}

std::shared_ptr<WebRequest> WebRequest::PostMultipart(std::string url, const std::vector<FormPart>& parts) {
    EncodedBody encoded = EncodeMultipart(parts);
    return Post(std::move(url), std::move(encoded.body), std::move(encoded.contentType));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto r = Get(std::move(url));
    r->decodeTexture_ = true;
    return r;
}

// Leaves contentTypeSet_ alone: a type given with the body is sent only if that body is not empty,
// unlike one set through SetRequestHeader.
void WebRequest::SetBody(std::string body, std::string contentType) {
    body_ = std::move(body);
    contentType_ = std::move(contentType);
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (sent_) throw std::logic_error("WebRequest::SetRequestHeader: the request has already been sent");
    std::string problem;
    if (HasLineBreak(name) || HasLineBreak(value)) {
        problem = "Invalid request header '" + Visible(name) + "': CR and LF are not allowed in header names or values";
    } else if (name.empty()) {
        problem = "Invalid request header: the name is empty";
    } else if (value.find('\0') != std::string_view::npos) {
        problem = "Invalid request header '" + Visible(name) + "': NUL is not allowed in header values";
    } else {
        for (char c : name)
            if (!IsTokenChar(static_cast<unsigned char>(c))) {
                problem = "Invalid request header name '" + Visible(name) + "'";
                break;
            }
    }
    if (!problem.empty()) {
        // Keeps the first problem only. It also makes Send fail, so a caller that ignores the
        // false result still learns of it, even if later headers are valid.
        if (headerError_.empty()) headerError_ = std::move(problem);
        return false;
    }
    if (HeaderNameEquals(name, "Content-Type")) {
        // Kept apart from headers_ because it replaces the type chosen with the body. For a
        // multipart body that type carries the boundary, and a replacement without it leaves the
        // receiver unable to split the sections.
        contentType_ = std::string(value);
        contentTypeSet_ = true;
        return true;
    }
    for (auto& [n, v] : headers_)
        if (HeaderNameEquals(n, name)) {
            // A repeated name gets the new value but keeps its position and its first spelling.
            v = std::string(value);
            return true;
        }
    headers_.emplace_back(std::string(name), std::string(value));
    return true;
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    if (HeaderNameEquals(name, "Content-Type")) return contentType_;
    for (const auto& [n, v] : headers_)
        if (HeaderNameEquals(n, name)) return v;
    return {};
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    // Returns the first match when a response repeats a header. A missing header and an empty one
    // both give an empty text.
    for (const auto& [n, v] : responseHeaders_)
        if (HeaderNameEquals(n, name)) return v;
    return {};
}

void WebRequest::SetDefaultTimeoutSeconds(int seconds) {
    if (seconds < 1) {
        Log::Warning("WebRequest: the default time-out must be at least 1 second, not " + std::to_string(seconds));
        // The previous default stays in force.
        return;
    }
    WebRequests::SetDefaultTimeoutSeconds(seconds);
}

int WebRequest::DefaultTimeoutSeconds() { return WebRequests::DefaultTimeoutSeconds(); }

WebRequestOperation WebRequest::Send() {
    if (sent_) throw std::logic_error("WebRequest::Send: the request has already been sent");
    sent_ = true;
    // Requires the request to be owned by a shared_ptr, which the factories ensure through
    // make_shared.
    auto self = shared_from_this();
    // Created before any path below can lead to Complete, which needs the source to finish the
    // task.
    completion_.emplace();
    // The order decides which error is reported: a bad header hides a malformed URL, and both hide
    // a missing network.
    if (!headerError_.empty()) {
        WebRequests::CompleteLater(self, detail::FailedOutcome(WebRequestResult::DataProcessingError, headerError_));
    } else if (!parsed_) {
        WebRequests::CompleteLater(self, detail::FailedOutcome(WebRequestResult::ConnectionError, parsed_.error()));
    } else if (Device::InternetReachability() == Reachability::NotReachable) {
        WebRequests::CompleteLater(self, detail::FailedOutcome(WebRequestResult::ConnectionError,
                                                               "Cannot connect to destination host: network unreachable"));
    } else {
        detail::TransferPlan plan;
        // The plan holds copies, so the transfer does not read the request's fields while it runs.
        plan.url = *parsed_;
        plan.method = method_;
        plan.headers = headers_;
        // RunTransfer sends plan.contentType only with a body, so an explicitly set type for an
        // empty body has to travel as a plain header.
        if (body_.empty() && contentTypeSet_) plan.headers.emplace_back("Content-Type", contentType_);
        plan.body = body_;
        plan.contentType = contentType_;
        // Zero or a negative value means the shared default, which keeps the plan's time-out
        // positive.
        plan.timeoutSeconds = timeout_ > 0 ? timeout_ : WebRequests::DefaultTimeoutSeconds();
        plan.decodeTexture = decodeTexture_;
        WebRequests::Start(self, std::move(plan));
    }
    return WebRequestOperation(std::move(self));
}

void WebRequest::Complete(detail::TransferOutcome&& outcome) {
    result_ = outcome.result;
    responseCode_ = outcome.responseCode;
    error_ = std::move(outcome.error);
    download_.text = std::move(outcome.body);
    responseHeaders_ = std::move(outcome.headers);
    texture_ = std::move(outcome.texture);
    // Set after the result fields, so code that sees the request as done finds them filled.
    done_ = true;
    // Moved to a local list because a callback may call OnCompleted on this request; changing the
    // member during the loop would invalidate the iteration.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (const auto& fn : callbacks) RunCallback(fn, *this);
    if (auto completion = std::move(completion_)) {
        // Moving from an optional leaves it engaged, so it is reset by hand. This happens before
        // the result is set, so a continuation that calls AsTask gets a finished task instead of a
        // moved-from source.
        completion_.reset();
        completion->TrySetResult(shared_from_this());
    }
}

// Releases the callbacks and the task source without running or completing them; the result fields
// and done_ stay as they were.
void WebRequest::Abandon() {
    callbacks_.clear();
    completion_.reset();
}

namespace detail {
void CompleteRequest(WebRequest& request, TransferOutcome&& outcome) { request.Complete(std::move(outcome)); }
void AbandonRequest(WebRequest& request) { request.Abandon(); }
}  // namespace detail

}  // namespace Engine
