/*
 * Groups the tunable values of the ad formats into records, each deriving from RemoteConfig
 * instantiated with the record itself, so that every such record has a base class of its own.
 * Records with a Units array keep the ad units next to the format's switch, limits and retry
 * settings. The ControlIngame records hold start levels and a few in-game choices apart from the
 * units. Each type supplies kTypeName and DeclareFields, and AdRecords.cpp defines the tables.
 */
#pragma once
// The remote-configuration records that tune the ad formats. Each record's key is its type name;
// its remote value is the JSON object of its public fields (a text naming some fields keeps the
// constructor defaults below for the rest). Defaults come from the MediationMonitor's scene data.
#include <cstdint>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "core/ads/AdTypes.h"
#include "mediation/AdSettings.h"

namespace Vankit::Remote {

// Serves both the app-open and the app-resume ads: they share the units, interval and retry
// settings, and the two Use flags switch them separately.
class AppOpenConfigSDK : public RemoteConfig<AppOpenConfigSDK> {
public:
    // Being the record's remote key, this text must match the name under which the value is
    // published; renaming the class alone does not change it.
    static constexpr const char* kTypeName = "AppOpenConfigSDK";
    bool CanShow = true;
    bool UseAppOpen = true;    // allows the app-open ids
    bool UseAppResume = true;  // allows the app-resume ids
    std::vector<Mediation::AppOpenSettings> Units;
    // One interval for the whole record, separate from the TimeInterval (default 15) that each
    // AppOpenSettings unit inherits from FullScreenSettings.
    float IntervalTime = 20;
    // OnlyOne together with a RetryCount of 3 is the default in each record that has these two
    // fields, so changing it for one format leaves the others as they are.
    EWayToLoadAds WayToLoadAds = EWayToLoadAds::OnlyOne;
    std::int32_t RetryCount = 3;
    static void DeclareFields(Engine::Serial::TableBuilder<AppOpenConfigSDK>& t);
};

class AppOpenControlIngameConfigSDK : public RemoteConfig<AppOpenControlIngameConfigSDK> {
public:
    static constexpr const char* kTypeName = "AppOpenControlIngameConfigSDK";
    std::int32_t StartLevelShowAppOpen = 1;
    std::int32_t StartLevelShowAppResume = 1;
    // App open and app resume each name their own network, so they can use different ones. The
    // enum is not the Core::MediationType that the units carry, so the two kinds of value are not
    // interchangeable.
    Mediation::EMediationAppOpen MediationAppOpen = Mediation::EMediationAppOpen::Admob;
    Mediation::EMediationAppOpen MediationAppResume = Mediation::EMediationAppOpen::Admob;
    static void DeclareFields(Engine::Serial::TableBuilder<AppOpenControlIngameConfigSDK>& t);
};

class BannerConfigSDK : public RemoteConfig<BannerConfigSDK> {
public:
    static constexpr const char* kTypeName = "BannerConfigSDK";
    bool CanShow = true;
    // Empty by default: until scene data or a remote value fills it, the record is enabled through
    // CanShow but lists no unit.
    std::vector<Mediation::BannerSettings> Units;
    std::int32_t MaxLoadFailedCount = 3;  // failures before the control falls back to another id
    static void DeclareFields(Engine::Serial::TableBuilder<BannerConfigSDK>& t);
};

class BannerControlIngameConfigSDK : public RemoteConfig<BannerControlIngameConfigSDK> {
public:
    static constexpr const char* kTypeName = "BannerControlIngameConfigSDK";
    std::int32_t StartLevelShowBanner = 1;
    bool CanShowNativeBanner = true;
    static void DeclareFields(Engine::Serial::TableBuilder<BannerControlIngameConfigSDK>& t);
};

// Has no interval of its own, unlike the other full-screen records; the spacing in seconds comes
// from each unit's TimeInterval.
class InterstitialConfigSDK : public RemoteConfig<InterstitialConfigSDK> {
public:
    static constexpr const char* kTypeName = "InterstitialConfigSDK";
    bool CanShow = true;
    std::vector<Mediation::InterstitialSettings> Units;
    EWayToLoadAds WayToLoadAds = EWayToLoadAds::OnlyOne;
    std::int32_t RetryCount = 3;
    static void DeclareFields(Engine::Serial::TableBuilder<InterstitialConfigSDK>& t);
};

// Kept under its own key, so the start level can be changed remotely without publishing the
// interstitial units again.
class InterstitialControlIngameConfigSDK : public RemoteConfig<InterstitialControlIngameConfigSDK> {
public:
    static constexpr const char* kTypeName = "InterstitialControlIngameConfigSDK";
    std::int32_t StartLevelShowInterstitial = 1;
    static void DeclareFields(Engine::Serial::TableBuilder<InterstitialControlIngameConfigSDK>& t);
};

// The order in which the ad manager loads the formats at start.
class LoadAdsConfigSDK : public RemoteConfig<LoadAdsConfigSDK> {
public:
    static constexpr const char* kTypeName = "LoadAdsConfigSDK";
    // The manager takes one unit of each format in this order, then the remaining units. With two
    // app_open units and two banner units, the first app_open and the first banner both load
    // before the second app_open. The default list has no entry for native immersive units.
    std::vector<Core::AdTypes> LoadPriority{Core::AdTypes::app_open,    Core::AdTypes::banner,
                                            Core::AdTypes::native_banner, Core::AdTypes::collapsible,
                                            Core::AdTypes::mrec,        Core::AdTypes::interstitial,
                                            Core::AdTypes::rewarded,    Core::AdTypes::native_fullscreen};
    static void DeclareFields(Engine::Serial::TableBuilder<LoadAdsConfigSDK>& t);
};

// Declared for the shared vocabulary; nothing uses it.
struct LoadAdsInfoSDK {
    static constexpr const char* kTypeName = "LoadAdsInfoSDK";
    Core::MediationType NetworkType = Core::MediationType::admob;
    Core::AdTypes AdType = Core::AdTypes::none;
    std::string IdName;
    static void DeclareFields(Engine::Serial::TableBuilder<LoadAdsInfoSDK>& t);
};

class LoadingAdConfigSDK : public RemoteConfig<LoadingAdConfigSDK> {
public:
    static constexpr const char* kTypeName = "LoadingAdConfigSDK";
    float ShowLoadingTime = 0.5f;  // seconds of the fake loading overlay; 0 or less shows none
    static void DeclareFields(Engine::Serial::TableBuilder<LoadingAdConfigSDK>& t);
};

class NativeFullScreenConfigSDK : public RemoteConfig<NativeFullScreenConfigSDK> {
public:
    static constexpr const char* kTypeName = "NativeFullScreenConfigSDK";
    bool CanShow = true;
    std::vector<Mediation::NativeFullScreenSettings> Units;
    // These two gaps are whole numbers, tuned separately for each preceding format, while
    // IntervalTime below is a float and can hold a fraction.
    std::int32_t AfterInterstitialIntervalTime = 1;
    std::int32_t AfterRewardedIntervalTime = 0;
    float IntervalTime = 10;
    // Days on which the ad may follow an interstitial: Monday 2 ... Sunday 8.
    std::vector<std::int32_t> ListDayOfWeekCanShow{2, 3, 4, 5, 6, 7, 8};
    EWayToLoadAds WayToLoadAds = EWayToLoadAds::OnlyOne;
    std::int32_t RetryCount = 3;
    static void DeclareFields(Engine::Serial::TableBuilder<NativeFullScreenConfigSDK>& t);
};

// NativeImmersiveSettings derives directly from AdTypesSetting, so its units have no TimeInterval
// and the record's IntervalTime is the only interval field for this format.
class NativeImmersiveConfigSDK : public RemoteConfig<NativeImmersiveConfigSDK> {
public:
    static constexpr const char* kTypeName = "NativeImmersiveConfigSDK";
    bool CanShow = true;
    std::vector<Mediation::NativeImmersiveSettings> Units;
    float IntervalTime = 1;
    EWayToLoadAds WayToLoadAds = EWayToLoadAds::OnlyOne;
    std::int32_t RetryCount = 3;
    static void DeclareFields(Engine::Serial::TableBuilder<NativeImmersiveConfigSDK>& t);
};

class RewardedVideoConfigSDK : public RemoteConfig<RewardedVideoConfigSDK> {
public:
    static constexpr const char* kTypeName = "RewardedVideoConfigSDK";
    bool CanShow = true;
    // These units inherit TimeInterval with a default of 15, a different field from the
    // record-wide IntervalTime of 1 below.
    std::vector<Mediation::RewardedSettings> Units;
    float IntervalTime = 1;
    EWayToLoadAds WayToLoadAds = EWayToLoadAds::OnlyOne;
    std::int32_t RetryCount = 3;
    static void DeclareFields(Engine::Serial::TableBuilder<RewardedVideoConfigSDK>& t);
};

}  // namespace Vankit::Remote
