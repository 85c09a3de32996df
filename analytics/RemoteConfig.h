#pragma once
// Remote-configuration records and the one remote-configuration service of the process.
// A record is a plain class derived from RemoteConfig<T> whose public fields (its field table,
// RemoteValue profile) are its settings; its key is its type name. Its live instance is the
// registered default until the service delivers a readable value under the key.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/AnalyticsPlatformTypes.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/object/Object.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Remote {

class RemoteConfigBase {
public:
    virtual ~RemoteConfigBase() = default;
    virtual void ForceFetch() {}
    virtual std::string Key() const = 0;

    bool Fetched = false;    // the last reload got a value from the adapter
    bool FetchDone = false;  // at least one reload ran
    std::function<void(bool)> OnFetched;

    // The record's JSON form; secret members are written as "***" when forLog.
    virtual Engine::Serial::Json ToJson(bool forLog) const = 0;
    // Reads the members present in `json` into this record; an error naming the fault.
    virtual Engine::Result<void> ReadJson(const Engine::Serial::Json& json) = 0;
    // A new record of the same type with its constructor defaults.
    virtual std::shared_ptr<RemoteConfigBase> MakeNew() const = 0;
    // JSON text of ToJson(true), for log lines.
    std::string LogText() const;
};

using RecordFactory = std::function<std::shared_ptr<RemoteConfigBase>()>;

// `value` when it is of the type `make` builds (or `make` builds nothing), else null: what a
// typed read answers for a stored object.
std::shared_ptr<RemoteConfigBase> IfOfMadeType(const std::shared_ptr<RemoteConfigBase>& value, const RecordFactory& make);

}  // namespace Vankit::Remote

namespace Vankit::AnalyticsPlatform {

class IRemoteConfigAdapter {
public:
    virtual ~IRemoteConfigAdapter() = default;
    virtual EAnalyticsPlatform AnalyticsPlatform() const = 0;
    virtual void Fetch() = 0;
    virtual void SetCallback(std::function<void(bool)> onFetched) = 0;
    virtual void Dispose() = 0;
    virtual const std::function<void(bool)>& OnFetchSuccess() const = 0;
    // Registers (or replaces) the default object of a key.
    virtual void Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> defaultValue) = 0;
    // The value of a key: a readable fetched value (made with `make`), else the default, else null.
    virtual std::shared_ptr<Remote::RemoteConfigBase> Get(const std::string& key, const Remote::RecordFactory& make) = 0;
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual bool GetBoolean(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
};

class DummyRemoteConfigAdapter : public IRemoteConfigAdapter {
public:
    EAnalyticsPlatform AnalyticsPlatform() const override { return EAnalyticsPlatform::Dummy; }
    void Fetch() override;
    void SetCallback(std::function<void(bool)> onFetched) override { onFetched_ = std::move(onFetched); }
    void Dispose() override { defaults_.clear(); }
    const std::function<void(bool)>& OnFetchSuccess() const override { return onFetched_; }
    void Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> value) override { defaults_[key] = std::move(value); }
    std::shared_ptr<Remote::RemoteConfigBase> Get(const std::string& key, const Remote::RecordFactory& make) override;
    std::int64_t GetLong(const std::string&) override { return 0; }
    std::optional<std::string> GetString(const std::string&) override { return std::string(); }
    bool GetBoolean(const std::string&) override { return false; }
    double GetDouble(const std::string&) override { return 0; }

private:
    std::function<void(bool)> onFetched_;
    std::unordered_map<std::string, std::shared_ptr<Remote::RemoteConfigBase>> defaults_;
};

// The remote-configuration service: one fetch per process, then the queued actions.
class RemoteConfigInstance {
public:
    static constexpr const char* DateFormat = "yyyy-MM-dd-HH";
    static constexpr const char* LastFetchDateKey = "Vankit_Remote_LastFetchDate";
    static constexpr const char* TimeExpireKey = "Vankit_Remote_TimeExpire";
    static constexpr float REMOTE_CONFIG_TIMEOUT = 10.0f;

    // Start hook (before the first scene).
    static void Initialize();
    static void RegisterAdapter(std::shared_ptr<IRemoteConfigAdapter> adapter);
    static IRemoteConfigAdapter* Adapter();

    // Runs `action` once the first fetch has ended (at once afterwards). With an owner, the action
    // is skipped when the owner is dead by then. Each action is guarded: a failure is logged.
    static void TryCall(std::function<void()> action, const Engine::Object* owner = nullptr);
    // The same against the first connectivity or fetch outcome.
    static void TryWait(std::function<void()> action, const Engine::Object* owner = nullptr);

    static void Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> value);
    static std::shared_ptr<Remote::RemoteConfigBase> Get(const std::string& key, const Remote::RecordFactory& make);
    template <class T>
    static std::shared_ptr<T> Get(const std::string& key) {
        return std::dynamic_pointer_cast<T>(Get(key, [] { return std::make_shared<T>(); }));
    }
    static std::int64_t GetLong(const std::string& key);
    static std::string GetString(const std::string& key);
    static bool GetBoolean(const std::string& key);
    static double GetDouble(const std::string& key);

    // Whether the cached remote values have expired. A stored date that does not parse counts as
    // due, and a negative stored expiry as 0.
    static bool ShouldFetchNow();
    // Stored expiry in days (0 when absent or negative).
    static int StoredExpiryDays();

    static bool IsInited();
    static bool IsFetchSuccess();
    static bool IsFetchDone();
    static std::size_t PendingFetchDoneActions();

    static void Dispose();

    // Steps of the start, public for the adapters and tests.
    static void StartInit();
    static void OnFetched(bool success);
    static void CheckUpDebugger();
    static void SaveLastFetchDate();
};

}  // namespace Vankit::AnalyticsPlatform

namespace Vankit::Remote {

template <class T>
class RemoteConfig : public RemoteConfigBase {
public:
    std::string Key() const override { return Engine::TypeName<T>(); }
    void ForceFetch() override { ForceValue(); }

    // The live instance; the first use makes T, registers it as the key's default and reloads it.
    static std::shared_ptr<T> Instance() {
        auto& slot = Slot();
        if (!slot) {
            slot = std::make_shared<T>();
            AnalyticsPlatform::RemoteConfigInstance::Add(slot->Key(), slot);
            ForceValue();
        }
        return slot;
    }
    // Makes `value` the instance (Fetched false) and the key's default.
    static void SetDefaultValue(std::shared_ptr<T> value) {
        if (!value) return;
        value->Fetched = false;
        Slot() = value;
        AnalyticsPlatform::RemoteConfigInstance::Add(value->Key(), value);
    }
    // Reloads the instance from the adapter.
    static void ForceValue() {
        auto& slot = Slot();
        if (!slot) {
            Instance();
            return;
        }
        auto got = AnalyticsPlatform::RemoteConfigInstance::Get<T>(slot->Key());
        if (got) {
            slot = got;
            slot->Fetched = true;
        } else {
            slot->Fetched = false;
        }
        auto current = slot;  // OnFetched may replace the slot
        current->FetchDone = true;
        if (current->OnFetched) current->OnFetched(current->Fetched);
    }
    static bool HasInstance() { return static_cast<bool>(Slot()); }

    Engine::Serial::Json ToJson(bool forLog) const override {
        Engine::Serial::WriteContext ctx(Engine::Serial::Profile::RemoteValue);
        ctx.redactSecrets = forLog;
        return Engine::Serial::WriteObject(static_cast<const T&>(*this), ctx);
    }
    Engine::Result<void> ReadJson(const Engine::Serial::Json& json) override {
        Engine::Serial::ReadContext ctx(Engine::Serial::Profile::RemoteValue);
        if (Engine::Serial::ReadObject(static_cast<T&>(*this), json, ctx)) return {};
        return Engine::Error{ctx.error()};
    }
    std::shared_ptr<RemoteConfigBase> MakeNew() const override { return std::make_shared<T>(); }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T>* slot = [] {
            auto* s = new std::shared_ptr<T>();
            Engine::ProcessState::Register("Vankit.RemoteConfig." + Engine::TypeName<T>(), [s] { s->reset(); });
            return s;
        }();
        return *slot;
    }
};

// Debug switches; the engine log stays on after the first fetch outcome only for listed devices.
class DebugConfigSDK : public RemoteConfig<DebugConfigSDK> {
public:
    static constexpr const char* kTypeName = "DebugConfigSDK";
    bool EnableDebug = false;
    std::vector<std::string> TestingIDs;
    bool EnableTestingID = false;
    std::vector<std::string> TestingDeviceIDs;
    bool ShowTestingPanel = false;
    std::int32_t CacheExpirationDays = 0;

    static void DeclareFields(Engine::Serial::TableBuilder<DebugConfigSDK>& t);
};

// Push messaging: fetch the device's token and log it.
class FirebaseConfig : public RemoteConfig<FirebaseConfig> {
public:
    static constexpr const char* kTypeName = "FirebaseConfig";
    bool LogFirebaseMessagingToken = false;

    static void DeclareFields(Engine::Serial::TableBuilder<FirebaseConfig>& t) {
        t.Field("LogFirebaseMessagingToken", &FirebaseConfig::LogFirebaseMessagingToken);
    }
};

}  // namespace Vankit::Remote
