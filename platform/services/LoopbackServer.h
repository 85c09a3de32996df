#pragma once
// An HTTP server on 127.0.0.1 at an ephemeral port, for the loopback stand-ins of outside web
// services. Requests are answered by a handler on the server's own threads, after the test
// toggles: a real-time delay (cut short by Stop), a fault (garbage body or an error status).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

struct ServiceRequest {
    std::string method;
    std::string path;  // decoded, without the query
    std::vector<std::pair<std::string, std::string>> params;  // decoded query parameters
    std::string body;

    bool HasParam(std::string_view name) const;
    // The first value, "" when absent.
    std::string Param(std::string_view name) const;
};

struct ServiceResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

enum class ServiceFault {
    None,
    Garbage,      // status 200 with a body that is not JSON
    ErrorStatus,  // the error status (SetErrorStatus, default 503) with a short JSON body
};

class LoopbackServer {
public:
    // Called on server threads; must be thread-safe.
    using Handler = std::function<ServiceResponse(const ServiceRequest&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds and listens; returns once the server answers. True when running (also when it was).
    bool Start();
    // Stops listening, ends pending delays and joins the server's threads.
    void Stop();
    bool IsRunning() const;
    int Port() const;         // 0 when not running
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    void SetFault(ServiceFault fault);
    ServiceFault Fault() const;
    void SetErrorStatus(int status);
    int ErrorStatus() const;
    // Real time to wait before each answer.
    void SetDelay(std::chrono::milliseconds delay);
    std::size_t RequestCount() const;

    // The answer of a fault (for handlers that apply faults of their own).
    static ServiceResponse FaultResponse(ServiceFault fault, int errorStatus);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
