#pragma once
// The adapters over the service SDK stand-in (platform/firebase): the platform adapter (app
// start, installation id), the analytics adapter (collection switch, instance id) and the
// remote-configuration adapter (one fetch with a 10 s race, typed reads, record values).
// Service tasks finish on the service's worker; every continuation here runs on the main thread
// (ContinueWithOnMainThread) and only there touches adapter state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/RemoteConfig.h"
#include "engine/task/Cancellation.h"

namespace Vankit::AnalyticsPlatform {

class FirebaseAdapter : public IAnalyticsPlatformAdapter, public std::enable_shared_from_this<FirebaseAdapter> {
public:
    // Start hook (code loaded).
    static void Initialize();

    EAnalyticsPlatform AnalyticsPlatform() const override { return EAnalyticsPlatform::Firebase; }
    bool HasInstance() const override { return hasApp_; }
    void TryCall(std::function<void(bool)> onInitSuccess) override;
    // Every caller while the id is pending gets the id once it arrives.
    void TryGetInstanceId(std::function<void(const std::string&)> onSuccess) override;
    void Dispose() override;

    const std::string& InstanceId() const { return instanceId_; }
    bool IsInitializing() const { return isInitializing_; }

private:
    void Init();
    void AnswerStart(bool success);

    bool hasApp_ = false;
    std::string instanceId_;
    bool isWaitingForInstanceId_ = false;
    std::vector<std::function<void(bool)>> onInitSuccessEvent_;
    std::vector<std::function<void(const std::string&)>> onSetFirebaseInstanceId_;
    bool isInitializing_ = false;
    std::uint64_t generation_ = 0;  // Dispose makes pending continuations stale
};

class FirebaseAnalyticsAdapter : public IAnalyticsAdapter {
public:
    static void Initialize();
    EAnalyticsPlatform AnalyticsPlatform() const override { return EAnalyticsPlatform::Firebase; }
    void PrepareForInit() override;
    Engine::Task<std::string> GetInstanceId() override;
    void Dispose() override {}
};

class FirebaseRemoteConfigAdapter : public IRemoteConfigAdapter, public std::enable_shared_from_this<FirebaseRemoteConfigAdapter> {
public:
    static void Initialize();

    EAnalyticsPlatform AnalyticsPlatform() const override { return EAnalyticsPlatform::Firebase; }
    void Fetch() override;
    void SetCallback(std::function<void(bool)> onFetched) override { onFetched_ = std::move(onFetched); }
    void Dispose() override;
    const std::function<void(bool)>& OnFetchSuccess() const override { return onFetched_; }
    void Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> defaultValue) override;
    std::shared_ptr<Remote::RemoteConfigBase> Get(const std::string& key, const Remote::RecordFactory& make) override;
    std::int64_t GetLong(const std::string& key) override;
    // Carriage returns removed; an empty value is nullopt.
    std::optional<std::string> GetString(const std::string& key) override;
    bool GetBoolean(const std::string& key) override;
    double GetDouble(const std::string& key) override;

    bool IsFetchSuccess = false;
    // The record-value reader: a remote text read into a new record made by `make` (never null);
    // an error (which never quotes the text) when it is too long, not JSON, or not the record.
    static Engine::Result<std::shared_ptr<Remote::RemoteConfigBase>> ReadRemoteValue(const std::string& text,
                                                                                     const Remote::RecordFactory& make);
    // Cache age in seconds of the fetch about to start (from the fetch-expiry preferences).
    static std::int64_t CacheAgeSeconds();

private:
    // Reports the fetch end once per Fetch.
    void Report(std::uint64_t fetchId, bool success);
    std::shared_ptr<Remote::RemoteConfigBase> GetDefault(const std::string& key, const Remote::RecordFactory& make);

    std::unordered_map<std::string, std::shared_ptr<Remote::RemoteConfigBase>> defaults_;
    std::unordered_map<std::string, std::shared_ptr<Remote::RemoteConfigBase>> cache_;
    std::function<void(bool)> onFetched_;
    std::uint64_t fetchId_ = 0;
    bool reported_ = true;
    std::shared_ptr<Engine::CancellationSource> timer_;
};

}  // namespace Vankit::AnalyticsPlatform
