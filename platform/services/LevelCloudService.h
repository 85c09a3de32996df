#pragma once
// Loopback stand-in for the level cloud: GET <any path>/LevelJson/<file name> answers the level
// document stored under that file name (200, its text), else 404. Toggles: a fault, an error
// status, a real-time delay.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "platform/services/LoopbackServer.h"

namespace Platform {

class LevelCloudService {
public:
    LevelCloudService();
    ~LevelCloudService();

    bool Start() { return server_.Start(); }
    void Stop() { server_.Stop(); }
    bool IsRunning() const { return server_.IsRunning(); }
    std::string BaseUrl() const { return server_.BaseUrl(); }
    // The base address of the level documents, as the downloader's custom address.
    std::string LevelJsonUrl() const { return BaseUrl() + "/Android/Ver1/LevelJson/"; }

    void SetLevel(const std::string& fileName, std::string text);
    void SetFault(ServiceFault fault) { server_.SetFault(fault); }
    void SetErrorStatus(int status) { server_.SetErrorStatus(status); }
    void SetDelay(std::chrono::milliseconds delay) { server_.SetDelay(delay); }
    std::size_t RequestCount() const { return server_.RequestCount(); }
    // The file name of the last request ("" before any).
    std::string LastFileName() const;

private:
    ServiceResponse Handle(const ServiceRequest& request);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> levels_;
    std::string last_;
    LoopbackServer server_;  // last: stops before the members its handler reads go
};

}  // namespace Platform
