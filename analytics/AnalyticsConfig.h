/*
 * Holds the settings as plain records whose member initializers are the defaults, so a
 * default-constructed AnalyticsConfigSDK can be used without any asset or remote data. That record
 * contains the vendor records by value, while AnalyticsSettings holds it through a shared pointer
 * and hands that pointer out. The tracking cases are a list of switches that the ad-revenue code
 * queries through HaveTrackingCase. The name tables at the end give the enum values their text
 * form.
 */
#pragma once
// The analytics settings: the remote record AnalyticsConfigSDK with its vendor records, and the
// settings asset component that carries the record's default ("VantorAnalyticsSettings_Android").
// Vendor keys and tokens are secret members: "***" in every log dump.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "core/services/SettingsWrappers.h"
#include "engine/scene/Component.h"

namespace Vankit::Analytics {

// Carries path constants only. Its field table is empty, so nothing is read into or written from
// this record, though it still appears as a field of AnalyticsConfigSDK.
struct FirebaseSettings {
    static constexpr const char* kTypeName = "FirebaseSettings";
    static constexpr const char* AndroidConfigPath = "Assets/google-services.json";
    static constexpr const char* AndroidConfigStreamingAssetsPath = "Assets/StreamingAssets/google-services.json";
    static constexpr const char* iOSConfigPath = "Assets/GoogleService-Info.plist";
    static constexpr const char* iOSConfigStreamingAssetsPath = "Assets/StreamingAssets/GoogleService-Info.plist";
    static void DeclareFields(Engine::Serial::TableBuilder<FirebaseSettings>&) {}
};

// Only the personalization base URL has a default; the endpoint and both keys start empty.
struct DatabucketsSettings {
    static constexpr const char* kTypeName = "DatabucketsSettings";
    std::string ApiEndpoint;
    std::string ApiKey;
    std::string PersonalizationApiKey;
    std::string PersonalizationApiBaseUrl = "https://personalization.databuckets.example/api/v1/";
    static void DeclareFields(Engine::Serial::TableBuilder<DatabucketsSettings>& t);
};

struct AppMetricaSettings {
    static constexpr const char* kTypeName = "AppMetricaSettings";
    std::string ApiKey;
    static void DeclareFields(Engine::Serial::TableBuilder<AppMetricaSettings>& t);
};

// Conversion data is on and debug off unless the settings say otherwise.
struct AppsFlyerSettings {
    static constexpr const char* kTypeName = "AppsFlyerSettings";
    std::string devKey;
    std::string appId;
    bool getConversionData = true;
    bool isDebug = false;
    static void DeclareFields(Engine::Serial::TableBuilder<AppsFlyerSettings>& t);
};

// Defaults to the production environment, so test runs have to select Sandbox explicitly.
struct AdjustSettings {
    static constexpr const char* kTypeName = "AdjustSettings";
    enum class AdjustEnvironment : std::int32_t { Sandbox = 0, Production = 1 };
    // The values are numbered explicitly, so the order of the lines can change without changing a
    // stored number.
    enum class AdjustLogLevel : std::int32_t { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };
    std::string AppToken;
    AdjustEnvironment Environment = AdjustEnvironment::Production;
    AdjustLogLevel LogLevel = AdjustLogLevel::Info;
    static void DeclareFields(Engine::Serial::TableBuilder<AdjustSettings>& t);
};

struct AirBridgeSettings {
    static constexpr const char* kTypeName = "AirBridgeSettings";
    std::string AppName;
    std::string AppToken;
    static void DeclareFields(Engine::Serial::TableBuilder<AirBridgeSettings>& t);
};

// Passes itself to its base as the template argument, so RemoteConfig can work with the concrete
// record type. The member defaults apply both to the asset's initial record and to the fallback
// record.
class AnalyticsConfigSDK : public Remote::RemoteConfig<AnalyticsConfigSDK> {
public:
    static constexpr const char* kTypeName = "AnalyticsConfigSDK";
    // Independent switches: a case is active when it is in `trackingCase`, and several can be
    // active together. Keep existing numbers when adding a case, as they are the enum's fixed
    // integer values.
    enum class TrackingCase : std::int32_t {
        Default = 0,
        // Tested only for native_banner ads on admob.
        ZeroRevenueNativeBanner = 1,
        FirebaseLinkAdmob = 2,
        // Tested only for native ads on admob.
        ZeroRevenueNativeAdmob = 3,
        // Has an effect only together with a zero-revenue case; it then carries the zero into
        // ad_revenue_sdk and the ad_impression_admob sent with it.
        AdRevenueSdkCostCenterFollowZeroRevenue = 4,
        // Likewise needs a zero-revenue case. Without this one, the attribution adapters receive
        // the real scaled amount even when the cost-center impression reports 0.
        AdRevenueMMPFollowZeroRevenue = 5,
        // Limits the attribution adapters to ironSource and max impressions.
        MMPImpressionOnlyMainMediation = 6,
    };

    FirebaseSettings firebaseSettings;
    bool UseCostCenter = true;
    // Replacing this list drops the defaults as well: a list without
    // MMPImpressionOnlyMainMediation opens the attribution adapters to every mediation.
    std::vector<TrackingCase> trackingCase{TrackingCase::Default, TrackingCase::MMPImpressionOnlyMainMediation};
    DatabucketsSettings databucketsSettings;
    AppMetricaSettings appMetricaSettings;
    AppsFlyerSettings appsFlyerSettings;
    AdjustSettings adjustSettings;
    AirBridgeSettings airBridgeSettings;
    // A percentage, not a factor: 100 reports the full revenue, 50 half of it, and 1 a hundredth.
    float percentageOfRevenue = 100;

    bool HaveTrackingCase(TrackingCase c) const;
    static void DeclareFields(Engine::Serial::TableBuilder<AnalyticsConfigSDK>& t);
};

// The settings asset's component.
class AnalyticsSettings : public Engine::Component, public Core::IAnalyticsSettings {
public:
    static constexpr const char* kTypeName = "AnalyticsSettings";
    // Starts with a default record, so a component created in code has a non-null Config;
    // ConfigOrDefault still checks for null.
    std::shared_ptr<AnalyticsConfigSDK> Config = std::make_shared<AnalyticsConfigSDK>();

    // The asset's component; empty when the resource is missing or unreadable (logged).
    static Engine::Ref<AnalyticsSettings> Instance();
    // The asset's record, or a default record with a logged error when the asset is missing.
    static std::shared_ptr<AnalyticsConfigSDK> ConfigOrDefault();

    static void DeclareFields(Engine::Serial::TableBuilder<AnalyticsSettings>& t) {
        t.Field("Config", &AnalyticsSettings::Config);
    }
};

}  // namespace Vankit::Analytics

// Has one entry for each enumerator, so a new tracking case needs a line here too. It stands
// outside the namespace, hence the full names.
ENGINE_ENUM_NAMES(Vankit::Analytics::AnalyticsConfigSDK::TrackingCase, "TrackingCase",
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::Default, "Default"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::ZeroRevenueNativeBanner, "ZeroRevenueNativeBanner"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::FirebaseLinkAdmob, "FirebaseLinkAdmob"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::ZeroRevenueNativeAdmob, "ZeroRevenueNativeAdmob"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::AdRevenueSdkCostCenterFollowZeroRevenue,
                   "AdRevenueSdkCostCenterFollowZeroRevenue"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::AdRevenueMMPFollowZeroRevenue,
                   "AdRevenueMMPFollowZeroRevenue"},
                  {Vankit::Analytics::AnalyticsConfigSDK::TrackingCase::MMPImpressionOnlyMainMediation,
                   "MMPImpressionOnlyMainMediation"})
ENGINE_ENUM_NAMES(Vankit::Analytics::AdjustSettings::AdjustEnvironment, "AdjustEnvironment",
                  {Vankit::Analytics::AdjustSettings::AdjustEnvironment::Sandbox, "Sandbox"},
                  {Vankit::Analytics::AdjustSettings::AdjustEnvironment::Production, "Production"})
ENGINE_ENUM_NAMES(Vankit::Analytics::AdjustSettings::AdjustLogLevel, "AdjustLogLevel",
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Verbose, "Verbose"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Debug, "Debug"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Info, "Info"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Warn, "Warn"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Error, "Error"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Assert, "Assert"},
                  {Vankit::Analytics::AdjustSettings::AdjustLogLevel::Suppress, "Suppress"})
