/*
 * Simulates app, analytics, remote-configuration and messaging calls whose results arrive later on
 * one worker. An asynchronous call copies the current Behaviour, and Complete schedules the result
 * through Service::After, which also hooks the worker into the frame loop on first use.
 * Configuration values move in stages, from template to fetched to active, and GetValue reads the
 * last stage. Analytics calls bypass the worker: they check their input and append a JSON line
 * straight away. State is shared by all of this under one mutex, which is released before handlers
 * run or Service::Current is called.
 */
#include "platform/firebase/Firebase.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Text16.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/serial/Json.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/time/Clock.h"

namespace Platform::Firebase {

using Engine::Serial::Json;

namespace {

struct State {
    // Guards the flags, maps and lists below as well as behaviour. The worker is used without it,
    // since jobs on the worker take this mutex themselves.
    std::mutex mutex;
    Behaviour behaviour;
    Engine::JavaThread worker;
    bool attached = false;
    bool collection = false;
    // FetchAsync copies templateValues to fetched, and ActivateAsync copies fetched to active. The
    // transparent comparator std::less<> lets GetValue search with a string_view without building
    // a string.
    std::map<std::string, std::string, std::less<>> templateValues;
    std::map<std::string, std::string, std::less<>> fetched;
    std::map<std::string, std::string, std::less<>> active;
    // Tells a fetch that brought an empty template from no fetch at all; the map alone cannot show
    // the difference.
    bool hasFetched = false;
    std::vector<std::int64_t> cacheAges;
    std::vector<FirebaseMessaging::TokenHandler> tokenHandlers;
    std::vector<FirebaseMessaging::MessageHandler> messageHandlers;
    // Separate from mutex so that writing the log does not hold up readers of the state.
    std::mutex fileMutex;
};

State& S() {
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Platform.Firebase", [st] {
            // Stopped before the lock is taken, because queued jobs lock the same mutex and could
            // not finish if the reset held it while waiting for them.
            st->worker.Stop();
            std::lock_guard lock(st->mutex);
            st->behaviour = Behaviour{};
            // Makes the next Service::After add the frame hook again.
            st->attached = false;
            st->collection = false;
            st->templateValues.clear();
            st->fetched.clear();
            st->active.clear();
            st->hasFetched = false;
            st->cacheAges.clear();
            st->tokenHandlers.clear();
            st->messageHandlers.clear();
        });
        return st;
    }();
    return *s;
}

// The frame loop pumps the worker before its queue drain (main thread, first use).
void Attach() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.attached) return;
        // Claimed under the lock, so two concurrent callers cannot both add the hook. The hook
        // itself is added after the lock is released.
        s.attached = true;
    }
    Engine::FrameHooks::Main().AddHook(Engine::FramePhase::MainThreadQueue, "Platform.Firebase",
                                      [] { S().worker.Pump(Engine::EngineClock().Monotonic()); });
}

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Ok: return "ok";
        case Outcome::Error: return "error";
        case Outcome::Cancel: return "cancel";
        case Outcome::Silence: return "silence";
    }
    return "ok";
}

// Completes `source` on the worker after the latency, as `outcome` says.
template <class T, class Make>
Engine::Task<T> Complete(int latencyMs, Outcome outcome, std::string what, Make make) {
    // The task is taken from the source before the source is copied into the job, so the caller's
    // task is the one the job completes. make runs at completion time, not at the call: state it
    // reads is as of the end of the latency, while latency and outcome were fixed when the call
    // was made.
    Engine::TaskCompletionSource<T> source;
    auto task = source.Task();
    if (outcome == Outcome::Silence) return task;  // never completes
    Service::After(latencyMs, [source, outcome, what, make]() mutable {
        if (outcome == Outcome::Error) {
            source.TrySetException(std::make_exception_ptr(std::runtime_error(what + " failed (stand-in)")));
        } else if (outcome == Outcome::Cancel) {
            source.TrySetCanceled();
        } else if constexpr (std::is_void_v<T>) {
            make();
            source.TrySetResult();
        } else {
            source.TrySetResult(make());
        }
    });
    return task;
}

// "2026-01-01T09:00:00.016Z"
std::string UtcText() {
    // Floored to milliseconds and then to seconds, so the difference is 0 to 999 and is padded to
    // three digits: 16 ms past the second prints as .016.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(Engine::EngineClock().UtcNow());
    const auto secs = std::chrono::floor<std::chrono::seconds>(now);
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", secs, (now - secs).count());
}

void AppendLine(const Json& line) {
    auto& s = S();
    // The text is built before locking, so the lock covers just the file work.
    const std::string text = Engine::Serial::DumpCompact(line) + "\n";
    std::lock_guard lock(s.fileMutex);
    // Append mode keeps earlier lines, and binary mode keeps the newline a single byte on every
    // platform. The stream is declared after the lock, so it is flushed and closed before the lock
    // is released and lines from different threads do not mix.
    std::ofstream out(Service::AnalyticsLogPath(), std::ios::app | std::ios::binary);
    out << text;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Names of events and parameters: letters, digits and "_", starting with a letter, no reserved
// prefix, 1 to max UTF-16 units.
std::string CheckName(std::string_view name, std::size_t max, const char* what) {
    // Must come first, because front() below needs at least one character.
    if (name.empty()) return std::string(what) + " is empty";
    // The limit is inclusive: with max 40, a name of 40 units passes and one of 41 is refused.
    if (Engine::TextLength16(name) > max) return std::string(what) + " is longer than " + std::to_string(max);
    if (!IsAsciiLetter(name.front())) return std::string(what) + " must start with a letter";
    for (char c : name)
        if (!IsNameChar(c)) return std::string(what) + " may hold only letters, digits and _";
    // The underscore is part of the prefix, so "ga_open" is refused while "gallery" passes. The
    // comparison is case-sensitive.
    for (std::string_view prefix : {"firebase_", "google_", "ga_"})
        if (name.substr(0, prefix.size()) == prefix) return std::string(what) + " uses the reserved prefix " + std::string(prefix);
    return {};
}

// The member name carries the type, so a reader can tell the integer 1 from the double 1. JSON has
// no infinity or NaN, so those doubles are written as text.
Json ParameterJson(const Parameter& p) {
    Json j = Json::object();
    j["name"] = p.name;
    if (const auto* t = std::get_if<std::string>(&p.value)) j["string"] = *t;
    else if (const auto* d = std::get_if<double>(&p.value)) j["double"] = std::isfinite(*d) ? Json(*d) : Json(fmt::format("{}", *d));
    else j["int"] = std::get<std::int64_t>(p.value);
    return j;
}

std::string Trimmed(std::string_view t) {
    // Shrinks the half-open range [a, b) from both ends; text made up of whitespace ends with a ==
    // b and gives an empty string. The casts matter because isspace is undefined for negative char
    // values.
    std::size_t a = 0, b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
    return std::string(t.substr(a, b - a));
}

// Compares with OutcomeName, so names are spelled in one place. A new outcome must be added to
// this list as well, or its name is not recognised.
std::optional<Outcome> OutcomeFromName(std::string_view n) {
    for (Outcome o : {Outcome::Ok, Outcome::Error, Outcome::Cancel, Outcome::Silence})
        if (n == OutcomeName(o)) return o;
    return std::nullopt;
}

}  // namespace

// ---- names ----

std::string StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::optional<DependencyStatus> StatusFromName(std::string_view name) {
    // Relies on UnavailableOther being the last enumerator and on the values running from 0
    // without gaps. A status declared after it would not be found.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto st = static_cast<DependencyStatus>(i);
        if (StatusName(st) == name) return st;
    }
    return std::nullopt;
}

// ---- behaviour ----

Engine::Result<Behaviour> Behaviour::FromJsonText(std::string_view text) {
    const Engine::Result<Json> json = Engine::Serial::ParseJson(text);
    if (!json) return Engine::Error{"not JSON: " + json.error()};
    if (!json->is_object()) return Engine::Error{"the behaviour must be a JSON object"};
    // Starts from the defaults, so members the text leaves out keep them. The first fault returns
    // an error, and the partly filled object is discarded.
    Behaviour b;
    std::string error;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        auto wantInt = [&](int& out) {
            // The type is tested before the value is read, and the range is checked as 64-bit
            // before narrowing to int. 0 and 3600000 pass; -1 and 3600001 are refused.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 3600000) {
                error = "'" + key + "' must be a latency in milliseconds (0 to 3600000)";
                return false;
            }
            out = v.get<int>();
            return true;
        };
        auto wantOutcome = [&](Outcome& out) {
            const auto o = v.is_string() ? OutcomeFromName(v.get<std::string>()) : std::nullopt;
            if (!o) {
                error = "'" + key + "' must be \"ok\", \"error\", \"cancel\" or \"silence\"";
                return false;
            }
            out = *o;
            return true;
        };
        auto wantText = [&](std::string& out) {
            if (!v.is_string()) {
                error = "'" + key + "' must be a text";
                return false;
            }
            out = v.get<std::string>();
            return true;
        };
        bool ok = true;
        if (key == "dependencyStatus") {
            const auto st = v.is_string() ? StatusFromName(v.get<std::string>()) : std::nullopt;
            if (!st)
                return Engine::Error{"'dependencyStatus' must name a status (\"Available\", \"UnavailableOther\", ...)"};
            b.dependencyStatus = *st;
        } else if (key == "dependencyLatencyMs") ok = wantInt(b.dependencyLatencyMs);
        else if (key == "dependency") ok = wantOutcome(b.dependency);
        else if (key == "installationIdLatencyMs") ok = wantInt(b.installationIdLatencyMs);
        else if (key == "installationId") ok = wantOutcome(b.installationId);
        else if (key == "installationIdValue") ok = wantText(b.installationIdValue);
        else if (key == "instanceIdLatencyMs") ok = wantInt(b.instanceIdLatencyMs);
        else if (key == "instanceId") ok = wantOutcome(b.instanceId);
        else if (key == "instanceIdValue") ok = wantText(b.instanceIdValue);
        else if (key == "fetchLatencyMs") ok = wantInt(b.fetchLatencyMs);
        else if (key == "fetch") ok = wantOutcome(b.fetch);
        else if (key == "activateLatencyMs") ok = wantInt(b.activateLatencyMs);
        else if (key == "activate") ok = wantOutcome(b.activate);
        else if (key == "tokenLatencyMs") ok = wantInt(b.tokenLatencyMs);
        else if (key == "token") ok = wantOutcome(b.token);
        else if (key == "tokenValue") ok = wantText(b.tokenValue);
        else return Engine::Error{"unknown member '" + key + "'"};
        // The want helpers leave the reason in error and return false, so the keys above share
        // this one exit.
        if (!ok) return Engine::Error{error};
    }
    return b;
}

Engine::Result<Behaviour> Behaviour::Load(const std::string& path) {
    const Engine::Result<std::string> text = Engine::ReadFile(path);
    if (!text) return Engine::Error{"cannot be read: " + text.error()};
    return FromJsonText(*text);
}

// ---- service ----

void Service::Configure(const Behaviour& behaviour) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.behaviour = behaviour;
}

Behaviour Service::Current() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.behaviour;
}

Engine::JavaThread& Service::Worker() { return S().worker; }

std::size_t Service::RunAll() { return S().worker.RunAll(); }

void Service::After(int latencyMs, std::function<void()> fn) {
    // Comes first so the frame loop will pump the worker that is about to receive the job.
    Attach();
    // The engine clock counts in seconds, and dividing by 1000.0 keeps the fraction: 600 ms
    // becomes 0.6, where integer division would give 0.
    S().worker.Schedule(Engine::EngineClock().Monotonic() + latencyMs / 1000.0, std::move(fn));
}

std::string Service::AnalyticsLogPath() {
    const std::string& folder = Engine::DataPath::PersistentDataPath();
    // With no persistent folder set, the log goes to the current working directory.
    return (std::filesystem::path(folder.empty() ? "." : folder) / "analytics.jsonl").string();
}

// ---- app ----

Engine::Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    // A snapshot: a later Configure does not alter a call already under way.
    const Behaviour b = Service::Current();
    const DependencyStatus status = b.dependencyStatus;
    return Complete<DependencyStatus>(b.dependencyLatencyMs, b.dependency, "CheckAndFixDependenciesAsync",
                                      [status] { return status; });
}

FirebaseApp* FirebaseApp::DefaultInstance() {
    static FirebaseApp app;
    return &app;
}

Engine::Task<std::string> FirebaseInstallations::GetIdAsync() {
    const Behaviour b = Service::Current();
    return Complete<std::string>(b.installationIdLatencyMs, b.installationId, "GetIdAsync",
                                 [id = b.installationIdValue] { return id; });
}

// ---- analytics ----

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.collection = enabled;
}

bool FirebaseAnalytics::CollectionEnabled() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.collection;
}

Engine::Task<std::string> FirebaseAnalytics::GetAnalyticsInstanceIdAsync() {
    const Behaviour b = Service::Current();
    return Complete<std::string>(b.instanceIdLatencyMs, b.instanceId, "GetAnalyticsInstanceIdAsync",
                                 [id = b.instanceIdValue] { return id; });
}

std::string FirebaseAnalytics::CheckEventName(std::string_view name) {
    return CheckName(name, kMaxEventName, "event name");
}

void FirebaseAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Json line = Json::object();
    line["time"] = UtcText();
    line["event"] = std::string(name);
    // Tested before the name, so a bad name logged while collection is off is reported as disabled
    // collection.
    if (!CollectionEnabled()) {
        line["dropped"] = "analytics collection is disabled";
        AppendLine(line);
        return;
    }
    if (const std::string why = CheckEventName(name); !why.empty()) {
        line["dropped"] = why;
        AppendLine(line);
        return;
    }
    Json params = Json::array();
    // Counts accepted parameters, so refused ones use up no place: of 27 parameters with 2 bad
    // names, the other 25 are all kept. One more good one would be dropped.
    std::size_t kept = 0;
    for (const auto& p : parameters) {
        std::string why = CheckName(p.name, kMaxParameterName, "parameter name");
        if (why.empty() && kept >= kMaxParameters) why = "more than 25 parameters";
        if (why.empty()) {
            if (const auto* t = std::get_if<std::string>(&p.value); t && Engine::TextLength16(*t) > kMaxParameterText)
                why = "text value is longer than 100";
        }
        if (!why.empty()) {
            // A refused parameter stays in the list with its reason but without its value, and the
            // event itself is still logged.
            params.push_back(Json{{"name", p.name}, {"dropped", why}});
            continue;
        }
        ++kept;
        params.push_back(ParameterJson(p));
    }
    // An event without parameters has no "params" member, while one whose parameters were all
    // refused lists each of them.
    if (!parameters.empty()) line["params"] = std::move(params);
    AppendLine(line);
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    Json line = Json::object();
    line["time"] = UtcText();
    line["user_property"] = std::string(name);
    line["value"] = std::string(value);
    std::string why;
    // The chain stops at the first reason found, and the empty test precedes front(), which needs
    // a character. A refused property is still written, with its value and the reason in
    // "dropped".
    if (!CollectionEnabled()) why = "analytics collection is disabled";
    else if (name.empty()) why = "property name is empty";
    else if (Engine::TextLength16(name) > kMaxUserPropertyName) why = "property name is longer than 24";
    else if (!IsAsciiLetter(name.front())) why = "property name must start with a letter";
    else if (Engine::TextLength16(value) > kMaxUserPropertyValue) why = "property value is longer than 36";
    else {
        for (char c : name)
            if (!IsNameChar(c)) why = "property name may hold only letters, digits and _";
        for (std::string_view prefix : {"firebase_", "google_", "ga_"})
            if (why.empty() && name.substr(0, prefix.size()) == prefix) why = "property name uses the reserved prefix " + std::string(prefix);
    }
    if (!why.empty()) line["dropped"] = why;
    AppendLine(line);
}

// ---- remote configuration ----

std::int64_t ConfigValue::LongValue() const {
    const std::string t = Trimmed(text_);
    // strtoll sets errno on failure but does not clear it on success, so an old ERANGE would make
    // a good value look out of range.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // The end test refuses trailing text: " 42 " gives 42 after trimming, but "42x" stops at the x
    // and throws. Empty text needs its own test because end then already points at the terminator.
    // 9223372036854775808 is one past the maximum and throws through ERANGE.
    if (t.empty() || errno == ERANGE || *end != '\0') throw std::invalid_argument("'" + text_ + "' is not a 64-bit integer");
    return v;
}

double ConfigValue::DoubleValue() const {
    const std::string t = Trimmed(text_);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod accepts "inf" and "nan" as complete numbers, so isfinite is needed to refuse them;
    // "1e999" overflows and is caught by ERANGE.
    if (t.empty() || errno == ERANGE || *end != '\0' || !std::isfinite(v))
        throw std::invalid_argument("'" + text_ + "' is not a number");
    return v;
}

bool ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text_);
    // Lowercased after trimming, so " TRUE " matches "true". Text in neither list throws instead
    // of counting as false.
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    throw std::invalid_argument("'" + text_ + "' is not a boolean");
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    static FirebaseRemoteConfig config;
    return config;
}

Engine::Result<void> FirebaseRemoteConfig::SetTemplateText(std::string_view text) {
    Engine::Result<Json> json = Engine::Serial::ParseJson(text);
    if (!json) return Engine::Error{"not JSON: " + json.error()};
    // A missing "parameters" member is caught by the is_object test on the next line, together
    // with one of the wrong type.
    const Json* params = json->is_object() ? &(*json)["parameters"] : nullptr;
    if (!params || !params->is_object()) return Engine::Error{"no \"parameters\" object at the top"};
    // Collected in a local map, so a fault in a later parameter leaves the stored template
    // untouched.
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = params->begin(); it != params->end(); ++it) {
        const Json& p = it.value();
        const Json* value = nullptr;
        if (p.is_object() && p.contains("defaultValue") && p["defaultValue"].is_object() &&
            p["defaultValue"].contains("value"))
            value = &p["defaultValue"]["value"];
        if (!value || !value->is_string())
            return Engine::Error{"parameter '" + it.key() + "' has no text at defaultValue.value"};
        values[it.key()] = value->get<std::string>();
    }
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Replaces the whole template: keys absent from the new text disappear. Values already fetched
    // or active stay until the next fetch and activation.
    s.templateValues = std::move(values);
    return {};
}

Engine::Result<void> FirebaseRemoteConfig::LoadTemplate(const std::string& path) {
    const Engine::Result<std::string> text = Engine::ReadFile(path);
    if (!text) return Engine::Error{"cannot be read: " + text.error()};
    return SetTemplateText(*text);
}

void FirebaseRemoteConfig::SetTemplateValue(const std::string& key, std::string text) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Adds the key or overwrites it, leaving the other template values in place.
    s.templateValues[key] = std::move(text);
}

Engine::Task<void> FirebaseRemoteConfig::FetchAsync(std::int64_t cacheAgeSeconds) {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        // Recorded at the call, so fetches that later fail, are canceled or stay silent are listed
        // too. The age does not affect the result. The lock ends with this block because
        // Service::Current takes the same mutex.
        s.cacheAges.push_back(cacheAgeSeconds);
    }
    const Behaviour b = Service::Current();
    return Complete<void>(b.fetchLatencyMs, b.fetch, "FetchAsync", [] {
        auto& st = S();
        std::lock_guard lock(st.mutex);
        // Copied when the latency ends, so a template change made while the fetch is pending is
        // included. Any other outcome keeps the previously fetched values.
        st.fetched = st.templateValues;
        st.hasFetched = true;
    });
}

Engine::Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    const Behaviour b = Service::Current();
    return Complete<bool>(b.activateLatencyMs, b.activate, "ActivateAsync", [] {
        auto& st = S();
        std::lock_guard lock(st.mutex);
        // Before the first successful fetch there is nothing to activate, and the active values
        // stay as they are.
        if (!st.hasFetched) return false;
        // Must be compared before the assignment. The first activation of a non-empty template
        // answers true, and a second one without a new fetch in between answers false.
        const bool changed = st.active != st.fetched;
        st.active = st.fetched;
        return changed;
    });
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.active.find(key);
    // Returns a copy, so a value already handed out does not change with a later activation.
    return it == s.active.end() ? ConfigValue() : ConfigValue(it->second);
}

std::vector<std::int64_t> FirebaseRemoteConfig::FetchCacheAges() const {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.cacheAges;
}

// ---- messaging ----

void FirebaseMessaging::AddTokenReceived(TokenHandler handler) {
    if (!handler) return;
    auto& s = S();
    bool first;
    {
        std::lock_guard lock(s.mutex);
        // Read before the push and under the same lock, so exactly one of several concurrent
        // subscribers sees an empty list and schedules the notification.
        first = s.tokenHandlers.empty();
        s.tokenHandlers.push_back(std::move(handler));
    }
    if (!first) return;
    const Behaviour b = Service::Current();
    // Every other outcome means no notification, and later subscribers do not start another
    // attempt because the list is no longer empty.
    if (b.token != Outcome::Ok) return;
    Service::After(b.tokenLatencyMs, [token = b.tokenValue] {
        std::vector<TokenHandler> handlers;
        {
            auto& st = S();
            std::lock_guard lock(st.mutex);
            // Copied at delivery, so handlers added during the latency also get the token. They
            // run after the lock is released, which lets a handler subscribe or read the service
            // state without deadlocking.
            handlers = st.tokenHandlers;
        }
        for (auto& h : handlers) h(TokenReceivedEventArgs{token});
    });
}

void FirebaseMessaging::AddMessageReceived(MessageHandler handler) {
    if (!handler) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.messageHandlers.push_back(std::move(handler));
}

Engine::Task<std::string> FirebaseMessaging::GetTokenAsync() {
    const Behaviour b = Service::Current();
    // Independent of the subscribers: it follows the same token latency and outcome but raises no
    // notification.
    return Complete<std::string>(b.tokenLatencyMs, b.token, "GetTokenAsync", [t = b.tokenValue] { return t; });
}

void FirebaseMessaging::SendTestMessage(MessageReceivedEventArgs message, int latencyMs) {
    // Consults no Behaviour outcome, so the message is delivered whatever is scripted.
    Service::After(latencyMs, [message = std::move(message)] {
        std::vector<MessageHandler> handlers;
        {
            auto& st = S();
            std::lock_guard lock(st.mutex);
            // Handlers are taken when the message arrives, not when it is sent, and are called
            // outside the lock in the order they were added.
            handlers = st.messageHandlers;
        }
        for (auto& h : handlers) h(message);
    });
}

}  // namespace Platform::Firebase
