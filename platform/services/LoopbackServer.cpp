/*
 * Runs an httplib server on its own listener thread and passes GET and POST requests to one
 * handler, after applying the configured delay and fault. Start binds, launches the listener and
 * stores the server only once it runs; Stop takes it back out and joins. Setters and request
 * threads share the settings in Impl under its mutex, so a change takes effect on a running
 * server. The settings and the request count outlast a Stop and a new Start.
 */
#include "platform/services/LoopbackServer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace Platform {

bool ServiceRequest::HasParam(std::string_view name) const {
    for (const auto& [n, v] : params)
        if (n == name) return true;
    return false;
}

std::string ServiceRequest::Param(std::string_view name) const {
    for (const auto& [n, v] : params)
        if (n == name) return v;
    return {};
}

struct LoopbackServer::Impl {
    Handler handler;

    mutable std::mutex mutex;
    std::condition_variable wake;  // ends delays at Stop
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    // Ends the wait of a delay at once. Stop sets it and the next Start clears it, else later
    // delays would be skipped.
    bool stopping = false;
    ServiceFault fault = ServiceFault::None;
    int errorStatus = 503;
    std::chrono::milliseconds delay{0};
    std::atomic<std::size_t> requests{0};

    void Serve(const httplib::Request& req, httplib::Response& res) {
        requests.fetch_add(1, std::memory_order_relaxed);
        ServiceFault f;
        int status;
        {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so setters, Stop and other requests go on meanwhile. The
            // settings are copied afterwards, so a fault set during the delay still applies to
            // this request.
            if (delay.count() > 0) wake.wait_for(lock, delay, [this] { return stopping; });
            f = fault;
            status = errorStatus;
        }
        // From here on the mutex is free, so a handler may call back into the server, for example
        // ErrorStatus, which locks it again.
        ServiceResponse answer;
        if (f != ServiceFault::None) {
            answer = FaultResponse(f, status);
        } else {
            ServiceRequest request;
            request.method = req.method;
            request.path = req.path;
            request.params.assign(req.params.begin(), req.params.end());
            request.body = req.body;
            answer = handler(request);
        }
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    }
};

LoopbackServer::LoopbackServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start() {
    std::unique_lock lock(impl_->mutex);
    if (impl_->server) return true;
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(4); };
    Impl* impl = impl_.get();
    auto serve = [impl](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res); };
    server->Get(".*", serve);
    server->Post(".*", serve);
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    httplib::Server* raw = server.get();
    impl_->listener = std::thread([raw] { raw->listen_after_bind(); });
    // listen_after_bind blocks its thread, so readiness is polled here every millisecond for at
    // most five seconds. A server that doesn't get there is stopped and joined, as destroying a
    // joinable std::thread ends the program.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raw->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!raw->is_running()) {
        raw->stop();
        impl_->listener.join();
        return false;
    }
    impl_->server = std::move(server);
    impl_->port = port;
    impl_->stopping = false;
    return true;
}

void LoopbackServer::Stop() {
    // Both are moved out under the lock and shut down after its release: request threads need the
    // mutex to finish, so joining while holding it could hang. A second Stop finds no server and
    // returns.
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->server) return;
        impl_->stopping = true;
        server = std::move(impl_->server);
        listener = std::move(impl_->listener);
        impl_->port = 0;
    }
    impl_->wake.notify_all();
    server->stop();
    if (listener.joinable()) listener.join();
}

bool LoopbackServer::IsRunning() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->server != nullptr;
}

int LoopbackServer::Port() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->port;
}

std::string LoopbackServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

void LoopbackServer::SetFault(ServiceFault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->fault = fault;
}

ServiceFault LoopbackServer::Fault() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fault;
}

void LoopbackServer::SetErrorStatus(int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->errorStatus = status;
}

int LoopbackServer::ErrorStatus() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->errorStatus;
}

void LoopbackServer::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mutex);
    impl_->delay = delay;
}

std::size_t LoopbackServer::RequestCount() const { return impl_->requests.load(std::memory_order_relaxed); }

ServiceResponse LoopbackServer::FaultResponse(ServiceFault fault, int errorStatus) {
    ServiceResponse r;
    // None leaves the defaults: status 200, an empty body and the JSON content type. Garbage keeps
    // status 200 too, so a client can't detect it by status.
    switch (fault) {
        case ServiceFault::Garbage:
            r.body = "<html><body>Service temporarily unavailable</body></html>";
            r.contentType = "text/html";
            break;
        case ServiceFault::ErrorStatus:
            r.status = errorStatus;
            r.body = "{\"error\":{\"code\":" + std::to_string(errorStatus) + ",\"message\":\"Stand-in error\"}}";
            break;
        case ServiceFault::None:
            break;
    }
    return r;
}

}  // namespace Platform
