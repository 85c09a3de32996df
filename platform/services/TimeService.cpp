/*
 * Answers three fixed paths over HTTP, each with the current UTC time in its own JSON shape.
 * Handle maps the path to an index that also selects the enum value, the per-kind fault and the
 * fixed body. It answers with the first that applies: the fault, the fixed body, or a fresh Answer
 * built from the engine clock. Faults and bodies are shared with the setters under one mutex,
 * while a fault for every kind is applied by the server before Handle runs.
 */
#include "platform/services/TimeService.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
using namespace std::chrono;

// Both path tables are indexed by TimeAnswerShape, so their order must follow the enum. Requests
// are matched against this one, as request.path comes without the query.
constexpr const char* kPaths[3] = {"/api/Time/current/zone", "/api/timezone/UTC", "/api/now/utc"};
constexpr const char* kPathsWithQuery[3] = {"/api/Time/current/zone?timeZone=UTC", "/api/timezone/UTC",
                                            "/api/now/utc"};
constexpr const char* kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Seconds from 1601-01-01 (file time epoch) to 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600;

struct Parts {
    int year, month, day, hour, minute, second, micro;
    unsigned weekday;
};

Parts Split(Engine::UtcTime now) {
    // floor rounds towards the past, so the time of day stays between 0 and 24 hours for instants
    // before 1970 too; a truncating cast would make it negative.
    const auto day = floor<days>(now);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> tod{now - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(tod.hours().count()),
            static_cast<int>(tod.minutes().count()),
            static_cast<int>(tod.seconds().count()),
            static_cast<int>(tod.subseconds().count()),
            weekday{day}.c_encoding()};
}

// The result must stay under 64 characters, as n is the full length even if the text was cut. The
// longest here, the ISO form with offset, takes 32 with a four-digit year.
std::string Printf(const char* format, auto... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
}  // namespace

TimeService::TimeService() : server_([this](const ServiceRequest& r) { return Handle(r); }) {}

TimeService::~TimeService() { server_.Stop(); }

const char* TimeService::PathFor(TimeAnswerShape shape) { return kPathsWithQuery[static_cast<int>(shape)]; }

void TimeService::SetFault(TimeAnswerShape shape, ServiceFault fault) {
    std::lock_guard lock(mutex_);
    faults_[static_cast<int>(shape)] = fault;
}

void TimeService::SetBody(TimeAnswerShape shape, std::optional<std::string> body) {
    std::lock_guard lock(mutex_);
    bodies_[static_cast<int>(shape)] = std::move(body);
}

std::string TimeService::Answer(TimeAnswerShape shape, Engine::UtcTime now) {
    const Parts p = Split(now);
    switch (shape) {
        case TimeAnswerShape::DateParts: {
            nlohmann::ordered_json j;
            j["year"] = p.year;
            j["month"] = p.month;
            j["day"] = p.day;
            j["hour"] = p.hour;
            j["minute"] = p.minute;
            j["seconds"] = p.second;
            // Cut, not rounded: 123456 microseconds give 123 here, and .1234560 in dateTime below.
            j["milliSeconds"] = p.micro / 1000;
            // 100-nanosecond digits, as the service writes them.
            j["dateTime"] = Printf("%04d-%02d-%02dT%02d:%02d:%02d.%06d0", p.year, p.month, p.day, p.hour, p.minute,
                                   p.second, p.micro);
            j["date"] = Printf("%02d/%02d/%04d", p.month, p.day, p.year);
            j["time"] = Printf("%02d:%02d", p.hour, p.minute);
            j["timeZone"] = "UTC";
            j["dayOfWeek"] = kDays[p.weekday];
            j["dstActive"] = false;
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        case TimeAnswerShape::IsoWithUnixTime: {
            const std::string iso = Printf("%04d-%02d-%02dT%02d:%02d:%02d.%06d+00:00", p.year, p.month, p.day, p.hour,
                                           p.minute, p.second, p.micro);
            nlohmann::ordered_json j;
            j["datetime"] = iso;
            j["unixtime"] = static_cast<std::int64_t>(floor<seconds>(now).time_since_epoch().count());
            j["utc_datetime"] = iso;
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        case TimeAnswerShape::CurrentDateTime: {
            const std::int64_t micros = now.time_since_epoch().count();
            // Counts 100-nanosecond steps since 1601: for 2026-01-01T09:00Z, 1767258000 s +
            // 11644473600 s = 13411731600 s, which gives 134117316000000000. Such values exceed
            // 2^53, so a reader that parses JSON numbers as doubles could lose digits if this
            // weren't sent as a string.
            const std::int64_t fileTime = (micros + kFileTimeEpochOffset * 1000000) * 10;
            nlohmann::ordered_json j;
            j["currentDateTime"] = Printf("%04d-%02d-%02dT%02d:%02dZ", p.year, p.month, p.day, p.hour, p.minute);
            j["currentFileTime"] = std::to_string(fileTime);
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
    }
    return {};
}

ServiceResponse TimeService::Handle(const ServiceRequest& request) {
    int kind = -1;
    for (int i = 0; i < 3; ++i)
        if (request.path == kPaths[i]) kind = i;
    ServiceResponse r;
    if (kind < 0 || request.method != "GET") {
        r.status = 404;
        r.body = Dump({{"error", "Not found"}});
        return r;
    }
    ServiceFault fault;
    std::optional<std::string> body;
    {
        // Copied under the lock, so that building the answer, and ErrorStatus with the server's
        // own mutex, run without holding this one.
        std::lock_guard lock(mutex_);
        fault = faults_[kind];
        body = bodies_[kind];
    }
    if (fault != ServiceFault::None) return LoopbackServer::FaultResponse(fault, server_.ErrorStatus());
    // Comes before the time zone check, so a fixed body is served even to a query without
    // timeZone. An empty string counts as a body; nullopt doesn't.
    if (body) {
        r.body = *body;
        return r;
    }
    const auto shape = static_cast<TimeAnswerShape>(kind);
    if (shape == TimeAnswerShape::DateParts) {
        const std::string zone = request.Param("timeZone");
        if (zone != "UTC" && zone != "Etc/UTC") {
            r.status = 400;
            r.body = Dump({{"error", zone.empty() ? "The timeZone parameter is required" : "Invalid Timezone"}});
            return r;
        }
    }
    r.body = Answer(shape, Engine::EngineClock().UtcNow());
    return r;
}

}  // namespace Platform
