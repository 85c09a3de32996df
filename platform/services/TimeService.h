#pragma once
// Loopback stand-in for the web time services the network clock asks. It answers three kinds
// of current-time query, each in its own JSON shape, with the engine clock's UTC time:
//   DateParts        GET /api/Time/current/zone?timeZone=UTC
//                    {"year","month","day","hour","minute","seconds","milliSeconds",
//                     "dateTime":"2026-01-01T09:00:00.0000000" (no zone designator),
//                     "date":"01/01/2026","time":"09:00","timeZone":"UTC",
//                     "dayOfWeek":"Thursday","dstActive":false}
//   IsoWithUnixTime  GET /api/timezone/UTC
//                    {"datetime":"2026-01-01T09:00:00.000000+00:00","unixtime":1767258000,
//                     "utc_datetime":"2026-01-01T09:00:00.000000+00:00"}
//   CurrentDateTime  GET /api/now/utc
//                    {"currentDateTime":"2026-01-01T09:00Z","currentFileTime":"134117316000000000"}
// The first kind answers 400 for a missing or other time zone. Toggles: a fault for every kind
// or for one kind, a fixed body for one kind, a real-time delay.
#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "engine/time/Clock.h"
#include "platform/services/LoopbackServer.h"

namespace Platform {

enum class TimeAnswerShape { DateParts = 0, IsoWithUnixTime = 1, CurrentDateTime = 2 };

class TimeService {
public:
    TimeService();
    ~TimeService();

    bool Start() { return server_.Start(); }
    void Stop() { server_.Stop(); }
    bool IsRunning() const { return server_.IsRunning(); }
    int Port() const { return server_.Port(); }
    std::string BaseUrl() const { return server_.BaseUrl(); }

    // Path and query of a kind's time query; BaseUrl() + PathFor(shape) is its address.
    static const char* PathFor(TimeAnswerShape shape);
    std::string UrlFor(TimeAnswerShape shape) const { return BaseUrl() + PathFor(shape); }

    // A fault for every kind (ServiceFault::None restores normal answers).
    void SetFault(ServiceFault fault) { server_.SetFault(fault); }
    // A fault for one kind only, applied when no fault for every kind is set.
    void SetFault(TimeAnswerShape shape, ServiceFault fault);
    void SetErrorStatus(int status) { server_.SetErrorStatus(status); }
    void SetDelay(std::chrono::milliseconds delay) { server_.SetDelay(delay); }
    // Answers `body` (status 200, JSON content type) to one kind's query; nothing restores.
    void SetBody(TimeAnswerShape shape, std::optional<std::string> body);
    std::size_t RequestCount() const { return server_.RequestCount(); }

    // The answer body of a kind for the instant `now`.
    static std::string Answer(TimeAnswerShape shape, Engine::UtcTime now);

private:
    ServiceResponse Handle(const ServiceRequest& request);

    mutable std::mutex mutex_;
    std::array<ServiceFault, 3> faults_{ServiceFault::None, ServiceFault::None, ServiceFault::None};
    std::array<std::optional<std::string>, 3> bodies_;
    LoopbackServer server_;  // last: stops before the members its handler reads go
};

}  // namespace Platform
