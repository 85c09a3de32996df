#pragma once
// The attribution bridge: AppsFlyerAdapter, the tracking manager's attribution adapter, makes the
// bridge component when the manager starts its adapters, forwards events and reports ad revenue
// with the SDK's mediation-network codes; AppsFlyerBootstrap starts the SDK with the settings and
// the user's consent (once the consent flow has ended, at most 10 s of real time), receives the
// conversion-data and app-open answers as engine messages, stores the attribution and reports it
// as user properties. All lines on the channel "MMP".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/TrackingAdapter.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"
#include "platform/attribution/Attribution.h"

class AppsFlyerBootstrap : public Engine::Component {
public:
    static constexpr const char* kTypeName = "AppsFlyerBootstrap";
    // The conversion data has been applied in this process.
    static inline bool isSetUserProperty = false;
    // The most the start waits for the consent flow, in seconds of real time.
    static constexpr float kConsentWaitSeconds = 10.0f;

    void Init(std::string devKey, std::string appId, bool isDebug, bool getConversionData, std::function<void()> callback);
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const Vankit::Analytics::TrackingDictionary& parameters);

    // The SDK's answers (engine messages).
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    // The consent data the SDK is told: consented, not required, or neither (declined, timed
    // out, failed).
    static Platform::Attribution::ConsentData ConsentFromFlow();
    static void RegisterOperations();
    static void DeclareFields(Engine::Serial::TableBuilder<AppsFlyerBootstrap>&) {}

private:
    Engine::Routine InitRoutine(std::string devKey, std::string appId, bool isDebug, bool getConversionData,
                                std::function<void()> callback);
    void SetAttributionData(const std::string& conversionData);
    static void WriteUaProperties();
};

namespace Vankit::Analytics {

class AppsFlyerAdapter : public MmpAdapter, public std::enable_shared_from_this<AppsFlyerAdapter> {
public:
    // Start hook (before the first scene): adds a new adapter to the tracking manager.
    static void Initialize();

    void Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const TrackingDictionary& parameters) override;
    void LogEvent(const std::string& eventName, const TrackingPairs& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    void TrackAdRevenue(Core::MediationType mediation, const std::string& format, double revenue,
                        const std::string& adNetwork, const std::string& currency, const std::string& adUnit,
                        const std::string& placement) override;
    std::string TypeName() const override { return "AppsFlyerAdapter"; }

    static Platform::Attribution::MediationNetwork MediationNetworkOf(Core::MediationType mediation);
    const std::string& DevKey() const { return settings_.devKey; }
    const std::string& AppId() const { return settings_.appId; }
    bool GetConversionData() const { return settings_.getConversionData; }
    bool IsDebug() const { return settings_.isDebug; }
    // nullopt while the start is open; true once the SDK start ran, false when it cannot run.
    std::optional<bool> Initialization() const { return initialization_; }
    Engine::Ref<AppsFlyerBootstrap> Bootstrap() const { return bootstrap_; }

private:
    void Complete(bool success);
    void InstanceIdStep(bool success);

    AppsFlyerSettings settings_;
    Engine::Ref<AppsFlyerBootstrap> bootstrap_;
    std::optional<bool> initialization_;
    bool instanceIdStepWaiting_ = false;
};

}  // namespace Vankit::Analytics
