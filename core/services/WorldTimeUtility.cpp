/*
 * Fetches the time from a list of web services and serves it as a running clock. OnStart launches
 * a first sync and a repeating one; both go through SyncTime, which lets one pass run at a time. A
 * pass walks the list until ReadAnswer gets a time from a response, then stores that time together
 * with the real time of its arrival. Now() adds the real time elapsed since to that pair, or uses
 * the device clock while isSynced_ is false.
 */
#include "core/services/WorldTimeUtility.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <date/date.h>

#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Waits.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Json.h"
#include "engine/time/Time.h"

namespace Vankit::Core {

using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "default";

// The string is on the heap and is emptied, not freed, by the process-state callback, so
// references handed out earlier stay valid.
std::string& AddressSetting() {
    static std::string* address = [] {
        auto* a = new std::string();
        Engine::ProcessState::Register("Vankit.WorldTimeUtility.Address", [a] { a->clear(); });
        return a;
    }();
    return *address;
}

// Clears the syncing flag however the pass ends (also when its routine is stopped).
struct SyncingFlag {
    bool* flag;
    explicit SyncingFlag(bool* f) : flag(f) { *flag = true; }
    ~SyncingFlag() { *flag = false; }
    // A copy would clear the flag when it died, while the pass was still running.
    SyncingFlag(const SyncingFlag&) = delete;
    SyncingFlag& operator=(const SyncingFlag&) = delete;
};

// Seconds of the request time-out: whole seconds, at least 1 (0 would mean none).
int TimeoutSeconds(float seconds) {
    // Written as a negation so that NaN also ends up at 1, along with zero and negative values. A
    // setting of 0.4 gives 1, and 10.9 gives 10.
    if (!(seconds >= 1.0f)) return 1;
    // The upper limit keeps the cast below in range, since converting a float too large for int is
    // undefined.
    if (seconds > 86400.0f) return 86400;
    return static_cast<int>(seconds);
}
}  // namespace

std::string& WorldTimeUtility::DefaultServiceAddress() { return AddressSetting(); }

std::vector<std::string> WorldTimeUtility::DefaultApiUrls() {
    const std::string& address = AddressSetting();
    // Without an address the list is empty, and a pass over an empty list fails at once without a
    // request. worldTimeApiUrls takes its default when the component is constructed, so the
    // address has to be set before that.
    if (address.empty()) return {};
    return {address + "/api/Time/current/zone?timeZone=UTC"};
}

// Trims surrounding white space, then tries the known layouts in turn and takes the first that
// fits the whole text. "2024-05-01T12:00:00+02:00" fits the first one and gives 10:00:00 UTC.
std::optional<Engine::UtcTime> WorldTimeUtility::ParseDateTime(const std::string& raw) {
    using namespace std::chrono;
    std::string text = raw;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(text.begin());
    if (text.empty()) return std::nullopt;
    // Fractions of a second: date::parse reads them into the duration of the time point.
    struct Form {
        const char* format;
        // Marks the layouts with a numeric offset, which need the parse call that takes an offset
        // variable.
        bool offset;
    };
    const Form forms[] = {{"%Y-%m-%dT%H:%M:%S%Ez", true}, {"%Y-%m-%dT%H:%M:%SZ", false},
                          {"%Y-%m-%dT%H:%M:%S", false},   {"%Y-%m-%dT%H:%M%Ez", true},
                          {"%Y-%m-%dT%H:%MZ", false},     {"%Y-%m-%dT%H:%M", false},
                          {"%Y-%m-%d %H:%M:%S%Ez", true},
                          {"%Y-%m-%d %H:%M:%SZ", false},  {"%Y-%m-%d %H:%M:%S", false},
                          {"%m/%d/%Y %H:%M:%S", false}};
    for (const Form& f : forms) {
        // Each layout gets a new stream, because a failed attempt leaves characters consumed and
        // the fail bit set.
        std::istringstream in(text);
        date::sys_time<microseconds> t;
        if (f.offset) {
            minutes offset{0};
            in >> date::parse(f.format, t, offset);
            // date::parse with an offset already gives UTC.
        } else {
            in >> date::parse(f.format, t);
        }
        // Requiring the end of the text rejects partial matches: "%Y-%m-%dT%H:%M" would otherwise
        // accept "2024-05-01T12:00:30" and lose the seconds.
        if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return Engine::UtcTime(t);
    }
    return std::nullopt;
}

// Drops fractions by flooring. The result matches the last layout in ParseDateTime, so it can be
// read back to the second.
std::string WorldTimeUtility::FormatDateTime(Engine::UtcTime t) {
    return date::format("%m/%d/%Y %H:%M:%S", std::chrono::floor<std::chrono::seconds>(t));
}

Engine::UtcTime WorldTimeUtility::Now() {
    auto clock = Instance();
    if (!clock.alive()) {
        VLogger::LogWarning("[WorldTimeUtility] Instance is null, using DateTime.UtcNow as fallback", kChannel);
        return Engine::EngineClock().UtcNow();
    }
    // serverTime_ keeps its old value after a failed pass, so isSynced_ decides whether it may
    // still be used.
    if (clock->isSynced_ && clock->serverTime_) {
        // Real time since start does not depend on the time scale or on changes to the device's
        // clock. With 12:00:00 stored at 20.0 s, a call at 80.25 s returns 12:01:00.250.
        const double elapsed = Engine::Time::realtimeSinceStartup() - clock->lastSyncedTime_;
        const auto ms = std::chrono::milliseconds(static_cast<long long>(std::llround(elapsed * 1000.0)));
        return std::chrono::floor<std::chrono::milliseconds>(*clock->serverTime_) + ms;
    }
    VLogger::LogWarning("[WorldTimeUtility] Time not synced yet, using DateTime.UtcNow as fallback", kChannel);
    return Engine::EngineClock().UtcNow();
}

// The validity test comes first, so Instance() is dereferenced only when there is one.
bool WorldTimeUtility::IsSynced() { return IsInstanceValid() && Instance()->isSynced_; }

void WorldTimeUtility::OnCreate() {
    SingletonComponent<WorldTimeUtility>::OnCreate();
    // A duplicate stops here, before it could be kept across scene loads.
    if (IsDuplicate()) return;
    if (keepAcrossSceneLoads) Engine::DontDestroyOnLoad(gameObject());
}

void WorldTimeUtility::OnStart() {
    SyncTime();
    // Stopping the earlier loop keeps two from running side by side if this is called again.
    if (autoSync_) StopRoutine(autoSync_);
    autoSync_ = StartRoutine(AutoSync());
}

void WorldTimeUtility::SyncTime(std::function<void(bool)> onComplete) {
    if (isSyncing_) {
        VLogger::LogWarning("[WorldTimeUtility] Already syncing time", kChannel);
        // This false means that the request was turned away; it says nothing about how the running
        // pass will end.
        if (onComplete) onComplete(false);
        return;
    }
    StartRoutine(SyncPass(std::move(onComplete)));
}

std::optional<Engine::UtcTime> WorldTimeUtility::ReadAnswer(const std::string& text) {
    auto json = Engine::Serial::ParseJson(text);
    if (!json) {
        VLogger::LogError("[WorldTimeUtility] Error parsing time response: " + json.error(), kChannel);
        return std::nullopt;
    }
    std::string chosen;
    // The first member that holds a non-empty string wins. For {"dateTime": "", "datetime":
    // "2024-05-01T12:00:00Z"} the second is used. If the chosen text then fails to parse, the
    // remaining members are not tried.
    for (const char* member : {"dateTime", "datetime", "currentDateTime"}) {
        // An array or a bare value has no members to look up; it leaves `chosen` empty and ends in
        // the error below.
        if (!json->is_object()) break;
        auto it = json->find(member);
        if (it != json->end() && it->is_string() && !it->get<std::string>().empty()) {
            chosen = it->get<std::string>();
            break;
        }
    }
    std::optional<Engine::UtcTime> parsed;
    if (!chosen.empty()) parsed = ParseDateTime(chosen);
    if (!parsed) VLogger::LogError("[WorldTimeUtility] Failed to parse datetime from response: " + text, kChannel);
    return parsed;
}

Engine::Routine WorldTimeUtility::SyncPass(std::function<void(bool)> onComplete) {
    // Lives until the routine ends, so isSyncing_ is still true while onComplete runs, and a
    // SyncTime call from inside the callback is refused.
    SyncingFlag syncing(&isSyncing_);
    VLogger::LogInfo("[WorldTimeUtility] Syncing time from server...", kChannel);
    bool success = false;
    int attempts = 0;
    const int n = static_cast<int>(worldTimeApiUrls.size());
    while (!success && attempts < n) {
        // The index outlives a pass and the list may have become shorter since. The loop condition
        // guarantees n is at least 1 here.
        currentApiIndex_ = std::clamp(currentApiIndex_, 0, n - 1);
        // Copied because the text is needed again after the wait for the response.
        const std::string url = worldTimeApiUrls[static_cast<std::size_t>(currentApiIndex_)];
        VLogger::LogInfo(Engine::Format("[WorldTimeUtility] Trying API {0}/{1}: {2}", currentApiIndex_ + 1, n, url),
                         kChannel);
        auto request = Engine::WebRequest::Get(url);
        request->SetTimeout(TimeoutSeconds(syncTimeout));
        auto op = request->Send();
        co_await op;
        if (request->result() == Engine::WebRequestResult::Success) {
            const std::string text = request->downloadHandler().text;
            VLogger::LogInfo("[WorldTimeUtility] Response: " + text, kChannel);
            // A response that arrives but holds no readable time counts as a failed attempt, just
            // like a network error.
            if (auto t = ReadAnswer(text)) {
                serverTime_ = *t;
                // Taken right after the answer has been read, so that it belongs to the same
                // moment as serverTime_.
                lastSyncedTime_ = Engine::Time::realtimeSinceStartup();
                isSynced_ = true;
                success = true;
                VLogger::LogInfo(Engine::Format("[WorldTimeUtility] Time synced successfully from {0}: {1}", url,
                                                FormatDateTime(*t)),
                                 kChannel);
                if (onComplete) onComplete(true);
            }
        } else {
            VLogger::LogError("[WorldTimeUtility] Failed to sync time from " + url + ": " + request->error(), kChannel);
        }
        request.reset();
        if (!success) {
            // Wraps round so that each entry gets one try: with 3 entries and a start at index 1
            // the order is 1, 2, 0. After a success the index stays, and the next pass begins with
            // the service that answered.
            currentApiIndex_ = (currentApiIndex_ + 1) % n;
            ++attempts;
            // Pauses between attempts but not after the last one, so the failure is reported
            // without delay.
            if (attempts < n) co_await Engine::WaitForSeconds{1.0f};
        }
    }
    if (!success) {
        VLogger::LogError("[WorldTimeUtility] Failed to sync time from all APIs, using UTC fallback", kChannel);
        // Also withdraws an earlier successful sync, which sends Now() back to the device clock
        // until a later pass succeeds.
        isSynced_ = false;
        if (onComplete) onComplete(false);
    }
}

Engine::Routine WorldTimeUtility::AutoSync() {
    for (;;) {
        // The wait comes first because OnStart has already requested a sync.
        co_await Engine::WaitForSeconds{autoSyncInterval};
        // A round that meets a running pass is skipped, and the next try comes a full interval
        // later.
        if (!isSyncing_) {
            VLogger::LogInfo("[WorldTimeUtility] Auto syncing time...", kChannel);
            SyncTime();
        }
    }
}

void WorldTimeUtility::DeclareFields(Engine::Serial::TableBuilder<WorldTimeUtility>& t) {
    t.Field("keepAcrossSceneLoads", &WorldTimeUtility::keepAcrossSceneLoads)
        .Field("worldTimeApiUrls", &WorldTimeUtility::worldTimeApiUrls)
        .Field("autoSyncInterval", &WorldTimeUtility::autoSyncInterval)
        .Duration(1.0)  // a shorter one sends a request every few frames
        .Field("syncTimeout", &WorldTimeUtility::syncTimeout)
        .Duration();
}

}  // namespace Vankit::Core
