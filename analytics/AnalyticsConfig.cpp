/*
 * Describes the settings records to the serializer and looks up the record to use. Each
 * DeclareFields pairs a string name with a member, and AnalyticsConfigSDK's table nests the vendor
 * tables by listing those records as fields. At run time ConfigOrDefault goes through Instance to
 * the settings asset and falls back to a default record, so its callers always get a usable
 * pointer.
 */
#include "analytics/AnalyticsConfig.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "analytics/AnalyticsPlatformTypes.h"
#include "core/logger/VLogger.h"
#include "engine/scene/Resources.h"

namespace Vankit::Analytics {

void DatabucketsSettings::DeclareFields(Engine::Serial::TableBuilder<DatabucketsSettings>& t) {
    // Secret() applies to the field declared just before it, so its place in the chain matters:
    // moved by one field, it would mark the wrong member.
    t.Field("ApiEndpoint", &DatabucketsSettings::ApiEndpoint)
        .Field("ApiKey", &DatabucketsSettings::ApiKey)
        .Secret()
        .Field("PersonalizationApiKey", &DatabucketsSettings::PersonalizationApiKey)
        .Secret()
        .Field("PersonalizationApiBaseUrl", &DatabucketsSettings::PersonalizationApiBaseUrl);
}

void AppMetricaSettings::DeclareFields(Engine::Serial::TableBuilder<AppMetricaSettings>& t) {
    t.Field("ApiKey", &AppMetricaSettings::ApiKey).Secret();
}

void AppsFlyerSettings::DeclareFields(Engine::Serial::TableBuilder<AppsFlyerSettings>& t) {
    t.Field("devKey", &AppsFlyerSettings::devKey)
        .Secret()
        .Field("appId", &AppsFlyerSettings::appId)
        .Field("getConversionData", &AppsFlyerSettings::getConversionData)
        .Field("isDebug", &AppsFlyerSettings::isDebug);
}

void AdjustSettings::DeclareFields(Engine::Serial::TableBuilder<AdjustSettings>& t) {
    t.Field("AppToken", &AdjustSettings::AppToken)
        .Secret()
        .Field("Environment", &AdjustSettings::Environment)
        .Field("LogLevel", &AdjustSettings::LogLevel);
}

void AirBridgeSettings::DeclareFields(Engine::Serial::TableBuilder<AirBridgeSettings>& t) {
    t.Field("AppName", &AirBridgeSettings::AppName).Field("AppToken", &AirBridgeSettings::AppToken).Secret();
}

void AnalyticsConfigSDK::DeclareFields(Engine::Serial::TableBuilder<AnalyticsConfigSDK>& t) {
    t.Field("firebaseSettings", &AnalyticsConfigSDK::firebaseSettings)
        .Field("UseCostCenter", &AnalyticsConfigSDK::UseCostCenter)
        .Field("trackingCase", &AnalyticsConfigSDK::trackingCase)
        .Field("databucketsSettings", &AnalyticsConfigSDK::databucketsSettings)
        .Field("appMetricaSettings", &AnalyticsConfigSDK::appMetricaSettings)
        .Field("appsFlyerSettings", &AnalyticsConfigSDK::appsFlyerSettings)
        .Field("adjustSettings", &AnalyticsConfigSDK::adjustSettings)
        .Field("airBridgeSettings", &AnalyticsConfigSDK::airBridgeSettings)
        .Field("percentageOfRevenue", &AnalyticsConfigSDK::percentageOfRevenue);
}

// A linear search over a short list; order and duplicates in the list make no difference.
bool AnalyticsConfigSDK::HaveTrackingCase(TrackingCase c) const {
    return std::find(trackingCase.begin(), trackingCase.end(), c) != trackingCase.end();
}

Engine::Ref<AnalyticsSettings> AnalyticsSettings::Instance() {
    auto root = Engine::Resources::Load<Engine::GameObject>(Core::AnalyticsSettingsWrapper::AnalyticsSettingsPath);
    // An empty reference tells the caller that the resource didn't load.
    if (!root) return {};
    return Engine::Ref<AnalyticsSettings>(root->GetComponent<AnalyticsSettings>());
}

std::shared_ptr<AnalyticsConfigSDK> AnalyticsSettings::ConfigOrDefault() {
    auto settings = Instance();
    // Both checks are needed, since the component can exist while its Config pointer is null. On
    // success callers share the asset's own record, not a copy.
    if (settings && settings->Config) return settings->Config;
    Logger::VLogger::LogError(std::string("[Vankit] Analytics settings '") + Core::AnalyticsSettingsWrapper::AnalyticsSettingsPath +
                                  "' are missing or unreadable; using a default AnalyticsConfigSDK",
                              AnalyticsPlatform::kChannel);
    // A new record for each call, so a change made to one fallback isn't seen by the next caller.
    return std::make_shared<AnalyticsConfigSDK>();
}

}  // namespace Vankit::Analytics
