// Sessions per local day, the day-based user properties and the install attribution store.
#include <chrono>
#include <limits>

#include <date/date.h>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/SessionTracker.h"
#include "analytics/TrackingManager.h"
#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Preferences.h"
#include "engine/time/Clock.h"

namespace Vankit::Analytics {

using AnalyticsPlatform::kChannel;
using Engine::Preferences;
using Logger::VLogger;

namespace {
// Stands in for any attribution text that has not been stored yet.
constexpr const char* kUnattributed = "Unattributed";

// Whole days of the local clock. The sys_days type only carries the day count here, so values
// should be compared with other local days, not with UTC ones.
date::sys_days LocalDay() { return std::chrono::floor<date::days>(Engine::EngineClock().LocalNow()); }

std::string DateText(date::sys_days day) {
    const date::year_month_day ymd{day};
    char buf[16];
    // Zero padding gives ten characters for a four-digit year, the form ReadDate requires, and
    // makes equal days equal strings, which TrackSession relies on.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// Exactly "yyyy-MM-dd" naming a real day.
std::optional<date::sys_days> ReadDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Digits are verified before std::stoi runs, so it can neither throw nor accept a sign or
    // blank.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const date::year_month_day ymd{date::year{std::stoi(text.substr(0, 4))},
                                   date::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
                                   date::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    // Catches well-formed text that names no real day, such as month 02 with day 30.
    if (!ymd.ok()) return std::nullopt;
    return date::sys_days{ymd};
}

std::string Text(const char* key) { return Preferences::GetString(key, kUnattributed); }
}  // namespace

// ---- attribution store ----

std::string TrackingManager::UserAttribution::MediaSource() { return Text("MediaSource"); }
void TrackingManager::UserAttribution::SetMediaSource(const std::string& v) { Preferences::SetString("MediaSource", v); }
std::string TrackingManager::UserAttribution::Campaign() { return Text("Campaign"); }
void TrackingManager::UserAttribution::SetCampaign(const std::string& v) { Preferences::SetString("Campaign", v); }
std::string TrackingManager::UserAttribution::AdGroup() { return Text("AdGroup"); }
void TrackingManager::UserAttribution::SetAdGroup(const std::string& v) { Preferences::SetString("AdGroup", v); }
std::string TrackingManager::UserAttribution::Creative() { return Text("Creative"); }
void TrackingManager::UserAttribution::SetCreative(const std::string& v) { Preferences::SetString("Creative", v); }
std::string TrackingManager::UserAttribution::TrackerName() { return Text("TrackerName"); }
void TrackingManager::UserAttribution::SetTrackerName(const std::string& v) { Preferences::SetString("TrackerName", v); }
// Counts as organic until a value is stored, whereas the Google Ads flag below defaults to false.
bool TrackingManager::UserAttribution::IsOrganicUser() { return Preferences::GetInt("IsOrganicUser", 1) == 1; }
void TrackingManager::UserAttribution::SetIsOrganicUser(bool v) { Preferences::SetInt("IsOrganicUser", v ? 1 : 0); }
bool TrackingManager::UserAttribution::IsGoogleAdsUser() { return Preferences::GetInt("IsGoogleAdsUser", 0) == 1; }
void TrackingManager::UserAttribution::SetIsGoogleAdsUser(bool v) { Preferences::SetInt("IsGoogleAdsUser", v ? 1 : 0); }

bool TrackingManager::SetUserPropertyFirstTimeForUA() { return Preferences::GetInt("SetUserPropertyFirstTimeForUA", 0) == 1; }
void TrackingManager::SetSetUserPropertyFirstTimeForUA(bool v) {
    Preferences::SetInt("SetUserPropertyFirstTimeForUA", v ? 1 : 0);
}

void TrackingManager::CheckUserAttributionData() {
    const std::string source = UserAttribution::MediaSource();
    // Case-sensitive substring matches, so a longer source name containing the word also counts.
    // Both flags are rewritten on every call; a source matching none of the texts, such as the
    // "Unattributed" fallback, stores 0 in both.
    UserAttribution::SetIsOrganicUser(source.find("Organic") != std::string::npos ||
                                      source.find("Unavailable") != std::string::npos);
    UserAttribution::SetIsGoogleAdsUser(source.find("googleadwords_int") != std::string::npos);
}

// ---- day values ----

int TrackingManager::Session() { return Preferences::GetInt(SessionTracker::SessionCountKey, 0); }

int TrackingManager::HourOfDay() {
    const auto now = Engine::EngineClock().LocalNow();
    // Time since local midnight, rounded down: 17:45 gives 17.
    return static_cast<int>(std::chrono::floor<std::chrono::hours>(now - LocalDay()).count());
}

int TrackingManager::Year() { return static_cast<int>(date::year_month_day{LocalDay()}.year()); }

// Runs from 0 for Sunday to 6 for Saturday.
int TrackingManager::DayOfWeek() { return static_cast<int>(date::weekday{LocalDay()}.c_encoding()); }

int TrackingManager::DayOfYear() {
    const auto day = LocalDay();
    const date::year_month_day ymd{day};
    // The difference from 1 January is zero-based, hence the added 1: 1 February is 31 days later
    // and gives 32.
    return static_cast<int>((day - date::sys_days{ymd.year() / 1 / 1}).count()) + 1;
}

int TrackingManager::ActiveDays() {
    const auto today = LocalDay();
    // Before the first session is tracked there is no first-open day, and the answer is 0 without
    // an error line.
    if (!Preferences::HasKey(SessionTracker::FirstOpenDateKey)) return 0;
    const std::string stored = Preferences::GetString(SessionTracker::FirstOpenDateKey);
    const auto first = ReadDate(stored);
    if (!first) {
        VLogger::LogError("[Vankit] FirstOpenDateKey '" + stored + "' is not a yyyy-MM-dd date; active days 0", kChannel);
        return 0;
    }
    // Counts calendar days since the first open, not days with a session: the first day gives 0
    // and three days later gives 3, even if the app stayed closed between. It turns negative if
    // the local clock is set back before the first-open day.
    return static_cast<int>((today - *first).count());
}

void TrackingManager::InitSession() {
    // Reads the stored count, so TrackSession has to write the new one before calling InitSession,
    // or the properties would describe the previous session.
    const std::string session = std::to_string(Session());
    SetUserProperty(UserPropertyKey::session_in_day, session);
    SetUserProperty(UserPropertyKey::week_day, std::to_string(DayOfWeek()));
    SetUserProperty(UserPropertyKey::session, session);
    SetUserProperty(UserPropertyKey::active_day, std::to_string(ActiveDays()));
}

// ---- session tracker ----

void SessionTracker::OnStart() {
    // The static makes the reset hook register once per process, however many components start.
    static const bool registered = [] {
        Engine::ProcessState::Register("Vankit.SessionTracker", [] { TrackedThisProcess = 0; });
        return true;
    }();
    (void)registered;
    // A duplicate copy must not reach TrackSession, or a single app start would be counted twice.
    if (IsDuplicate()) return;
    // The platform may become ready long after this call, so the lambda holds a ref it can test
    // instead of a bare this pointer.
    Engine::Ref<SessionTracker> self(this);
    AnalyticsPlatform::AnalyticsInstance::TryCall([self] {
        if (self.alive()) TrackSession();
    });
}

void SessionTracker::TrackSession() {
    const std::string today = DateText(LocalDay());
    const std::string last = Preferences::GetString(LastSessionDateKey, "");
    // Written once and then kept, since ActiveDays measures from it.
    if (!Preferences::HasKey(FirstOpenDateKey)) Preferences::SetString(FirstOpenDateKey, today);
    // Any difference starts a new count, including a clock set back. After four sessions
    // yesterday, the first one today resets the count to 0 and stores 1 below; the next one today
    // stores 2.
    if (last != today) {
        Preferences::SetString(LastSessionDateKey, today);
        Preferences::SetInt(SessionCountKey, 0);
    }
    int count = Preferences::GetInt(SessionCountKey, 0);
    // Adding 1 to the largest int would be signed overflow, and a negative count cannot come from
    // counting, so both restart from 0.
    if (count < 0 || count == std::numeric_limits<int>::max()) {
        VLogger::LogWarning("[Vankit] SessionCount " + std::to_string(count) + " is out of range; counting again from 0",
                            kChannel);
        count = 0;
    }
    Preferences::SetInt(SessionCountKey, count + 1);
    // Comes before the reporting below, so the session is already saved if that part fails.
    Preferences::Save();
    ++TrackedThisProcess;
    auto& tracking = TrackingManager::I();
    // User properties are set before the event is logged, so they already describe this session
    // when user_behaviour goes out.
    tracking.InitSession();
    tracking.LogEvent(TrackingEvent::user_behaviour, std::vector<std::pair<TrackingParam, TrackingValue>>{
                                                         {TrackingParam::app_open_hour, TrackingManager::HourOfDay()}});
}

}  // namespace Vankit::Analytics
