#pragma once
// Web requests: build one, Send() it, await the operation in a routine (or take its callback or
// task), then read the result on the main thread.
//   auto request = WebRequest::Get(url);
//   request->SetTimeout(10);
//   WebRequestOperation op = request->Send();
//   co_await op;
//   if (request->result() == WebRequestResult::Success) Use(request->downloadHandler().text);
// The exchange runs on a worker thread; the request completes on the main thread, through the
// main-thread queue. While the device is offline a request completes on the next frame as a
// connection error, without a transfer. See WebRequests for the frame-loop wait that makes runs
// on a virtual or manual clock repeat. All members are for the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpTypes.h"
#include "engine/net/Url.h"
#include "engine/net/WebForm.h"
#include "engine/routine/Wait.h"
#include "engine/task/Task.h"
#include "engine/texture/Texture2D.h"

namespace Engine {

class WebRequest;

namespace detail {
struct TransferOutcome;
// Used by the web-request service, on the main thread.
void CompleteRequest(WebRequest& request, TransferOutcome&& outcome);
void AbandonRequest(WebRequest& request);
}  // namespace detail

// The running send of a request: awaitable (MakeWait), with a completion callback and a task.
class WebRequestOperation {
public:
    WebRequestOperation() = default;

    bool valid() const { return static_cast<bool>(request_); }
    bool isDone() const;
    WebRequest& webRequest() const { return *request_; }
    const std::shared_ptr<WebRequest>& request() const { return request_; }

    // `fn` runs on the main thread when the request completes, at once when it has completed.
    // An exception from it is logged.
    void OnCompleted(std::function<void(WebRequest&)> fn) const;
    // Completes (on the main thread) with the request when it completes; never faults.
    Task<std::shared_ptr<WebRequest>> AsTask() const;
    // A routine wait, ready once the request has completed.
    std::shared_ptr<Wait> MakeWait() const;

private:
    friend class WebRequest;
    explicit WebRequestOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {};

public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    // `body` sent as it is with `contentType`; an empty body sends none.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    // The form's own encoding (url-encoded, or multipart when it has file parts).
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // application/x-www-form-urlencoded.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const FormFields& fields);
    // multipart/form-data.
    static std::shared_ptr<WebRequest> PostMultipart(std::string url, const std::vector<FormPart>& parts);
    // A GET whose body is decoded as a PNG image into texture(); a body that is not PNG fails
    // the request as a data-processing error.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);

    WebRequest(Token, std::string method, std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Sets (or replaces, names ignoring case) a request header. A name that is not an HTTP token,
    // or CR, LF or NUL in the name or value, rejects the header at once: returns false and the
    // request, when sent, fails as a data-processing error naming the header; nothing is
    // transferred. "Content-Type" replaces the body's content type. Throws std::logic_error
    // once sent.
    bool SetRequestHeader(std::string_view name, std::string_view value);
    std::string GetRequestHeader(std::string_view name) const;

    // Whole seconds; 0 (or less) uses the transport default (DefaultTimeoutSeconds()).
    void SetTimeout(int seconds) { timeout_ = seconds; }
    int timeout() const { return timeout_; }

    // Starts the request (once; a second call throws std::logic_error).
    WebRequestOperation Send();
    bool isSent() const { return sent_; }

    // Results, valid once isDone().
    bool isDone() const { return done_; }
    WebRequestResult result() const { return result_; }
    long responseCode() const { return responseCode_; }  // 0 when no response arrived
    const std::string& error() const { return error_; }  // empty on success
    const DownloadHandler& downloadHandler() const { return download_; }
    // The decoded image of a GetTexture request; null otherwise or on failure.
    std::shared_ptr<const Texture2D> texture() const { return texture_; }
    // The first value of a response header (names ignoring case), "" when absent.
    std::string GetResponseHeader(std::string_view name) const;
    const HttpHeaders& GetResponseHeaders() const { return responseHeaders_; }

    // The transport default time-out, a finite setting (60 s; reset with the process state).
    // A value below 1 is refused with a warning.
    static void SetDefaultTimeoutSeconds(int seconds);
    static int DefaultTimeoutSeconds();

private:
    friend class WebRequestOperation;
    friend void detail::CompleteRequest(WebRequest&, detail::TransferOutcome&&);
    friend void detail::AbandonRequest(WebRequest&);

    void SetBody(std::string body, std::string contentType);
    void Complete(detail::TransferOutcome&& outcome);
    // Drops callbacks and the task source of a request that will never complete.
    void Abandon();

    std::string method_;
    std::string url_;
    Result<ParsedUrl> parsed_;
    HttpHeaders headers_;
    std::string headerError_;
    std::string body_;
    std::string contentType_;
    bool contentTypeSet_ = false;  // by SetRequestHeader: sent even without a body
    int timeout_ = 0;
    bool decodeTexture_ = false;
    bool sent_ = false;

    bool done_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    DownloadHandler download_;
    std::shared_ptr<const Texture2D> texture_;
    HttpHeaders responseHeaders_;
    std::vector<std::function<void(WebRequest&)>> callbacks_;
    std::optional<TaskCompletionSource<std::shared_ptr<WebRequest>>> completion_;
};

}  // namespace Engine
