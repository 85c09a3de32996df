#pragma once
// Stand-in for the analytics, remote-configuration and messaging service SDK. Every asynchronous
// call completes its Task<T> on the service's own worker thread after its latency on the engine
// clock, and notifications are raised there too; callers continue with ContinueWithOnMainThread.
// The worker is pumped by a phase-3 frame hook before the queue drain (and waited for), so runs
// repeat. Latency and failure of each call come from a Behaviour (assets/platform/firebase.json
// in the app, code in tests). Events and user properties that reach the service, and the ones it
// refuses, are appended as JSON lines to analytics.jsonl in the persistent data folder.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/bridge/JavaThread.h"
#include "engine/core/Result.h"
#include "engine/task/Task.h"

namespace Platform::Firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableOther", ...
std::string StatusName(DependencyStatus status);
std::optional<DependencyStatus> StatusFromName(std::string_view name);

// How a call ends: with its value, with an error, canceled, or never.
enum class Outcome { Ok, Error, Cancel, Silence };

struct Behaviour {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    int dependencyLatencyMs = 80;
    Outcome dependency = Outcome::Ok;  // Error: the check task faults
    int installationIdLatencyMs = 40;
    Outcome installationId = Outcome::Ok;
    std::string installationIdValue = "fid-0001-stand-in";
    int instanceIdLatencyMs = 40;
    Outcome instanceId = Outcome::Ok;
    std::string instanceIdValue = "app-instance-0001";
    int fetchLatencyMs = 600;
    Outcome fetch = Outcome::Ok;
    int activateLatencyMs = 30;
    Outcome activate = Outcome::Ok;
    int tokenLatencyMs = 120;
    Outcome token = Outcome::Ok;
    std::string tokenValue = "push-token-0001";

    // A JSON object naming the members that differ from the defaults ("ok", "error", "cancel",
    // "silence" for outcomes). Unknown members and wrong types are errors.
    static Engine::Result<Behaviour> FromJsonText(std::string_view text);
    static Engine::Result<Behaviour> Load(const std::string& path);
};

// Process-wide service state; reset with the process.
class Service {
public:
    static void Configure(const Behaviour& behaviour);
    static Behaviour Current();
    // The worker that completes tasks and raises notifications.
    static Engine::JavaThread& Worker();
    // Tests without a frame loop: runs every scheduled completion whatever its time.
    static std::size_t RunAll();
    // Schedules fn on the worker after `latencyMs` of engine time.
    static void After(int latencyMs, std::function<void()> fn);
    // The analytics log file (analytics.jsonl in the persistent data folder).
    static std::string AnalyticsLogPath();
};

class FirebaseApp {
public:
    static Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The default app object (one per process).
    static FirebaseApp* DefaultInstance();
    std::string Name() const { return "[DEFAULT]"; }
};

class FirebaseInstallations {
public:
    static Engine::Task<std::string> GetIdAsync();
};

using ParameterValue = std::variant<std::string, double, std::int64_t>;
struct Parameter {
    std::string name;
    ParameterValue value;
};

class FirebaseAnalytics {
public:
    // The service's limits, counted in UTF-16 units.
    static constexpr std::size_t kMaxEventName = 40;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxParameterName = 40;
    static constexpr std::size_t kMaxParameterText = 100;
    static constexpr std::size_t kMaxUserPropertyName = 24;
    static constexpr std::size_t kMaxUserPropertyValue = 36;

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool CollectionEnabled();
    static Engine::Task<std::string> GetAnalyticsInstanceIdAsync();
    // Any thread. A bad event name drops the event; a bad parameter, or one past 25, drops that
    // parameter; a bad user property is ignored. Each call writes one line.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);

    // Empty when the name is acceptable, else the reason.
    static std::string CheckEventName(std::string_view name);
};

// A value of the remote template.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }
    // Typed readings throw std::invalid_argument when the text is not of that kind.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;

private:
    std::string text_;
};

class FirebaseRemoteConfig {
public:
    static FirebaseRemoteConfig& DefaultInstance();

    // Values of the form {"parameters": {KEY: {"defaultValue": {"value": TEXT}}}}; the fault when
    // the text is not of that form, leaving the old template.
    Engine::Result<void> SetTemplateText(std::string_view text);
    Engine::Result<void> LoadTemplate(const std::string& path);
    // Sets one template value as it is (bytes unchecked), for tests of broken values.
    void SetTemplateValue(const std::string& key, std::string text);

    // Takes the template after the fetch latency. The cache age is recorded.
    Engine::Task<void> FetchAsync(std::int64_t cacheAgeSeconds);
    // Makes the fetched values active; answers whether anything changed.
    Engine::Task<bool> ActivateAsync();
    // The active value of a key ("" when absent). Any thread.
    ConfigValue GetValue(std::string_view key) const;

    std::vector<std::int64_t> FetchCacheAges() const;
};

struct TokenReceivedEventArgs {
    std::string Token;
};
struct MessageReceivedEventArgs {
    std::string From;
    std::string MessageId;
    std::string Data;
};

class FirebaseMessaging {
public:
    using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;
    // The first token subscriber gets the token as a notification once it is issued.
    static void AddTokenReceived(TokenHandler handler);
    static void AddMessageReceived(MessageHandler handler);
    static Engine::Task<std::string> GetTokenAsync();
    // Raises a message notification on the worker after `latencyMs`.
    static void SendTestMessage(MessageReceivedEventArgs message, int latencyMs = 0);
};

}  // namespace Platform::Firebase
