#pragma once
// The mediation set-up: the remote record MediationConfigSDK (networks to start and their
// settings), the unit settings that fill the ad records' Units arrays, and the settings asset
// component AdSettings that carries MediationConfigSDK's default ("VantorAdSettings_Android").
// Vendor keys (AppKey, AccountId) are secret members: "***" in every log dump.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "core/ads/AdTypes.h"
#include "core/services/SettingsWrappers.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace Vankit::Mediation {

// ---- per-network settings ----
struct BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "BaseAdAdapterSettings";
    virtual ~BaseAdAdapterSettings() = default;
    static void DeclareFields(Engine::Serial::TableBuilder<BaseAdAdapterSettings>&) {}
};
struct AdMobSettings : BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "AdMobSettings";
    std::string AppKey;
    static void DeclareFields(Engine::Serial::TableBuilder<AdMobSettings>& t);
};
struct MAXSettings : BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "MAXSettings";
    std::string AppKey;
    static void DeclareFields(Engine::Serial::TableBuilder<MAXSettings>& t);
};
struct LevelPlaySettings : BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "LevelPlaySettings";
    std::string AppKey;
    static void DeclareFields(Engine::Serial::TableBuilder<LevelPlaySettings>& t);
};
struct YandexSettings : BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "YandexSettings";
    std::string AppKey;
    static void DeclareFields(Engine::Serial::TableBuilder<YandexSettings>& t);
};
struct CostCenterS2sBiddingSettings : BaseAdAdapterSettings {
    static constexpr const char* kTypeName = "CostCenterS2sBiddingSettings";
    std::string ServerUrl;
    std::string AccountId;
    std::int32_t AbTestFlag = -1;
    static void DeclareFields(Engine::Serial::TableBuilder<CostCenterS2sBiddingSettings>& t);
};
struct PubscaleSettings {
    static constexpr const char* kTypeName = "PubscaleSettings";
    std::string AppKey;
    std::string NativeId;
    bool UseTestMode = false;
    static void DeclareFields(Engine::Serial::TableBuilder<PubscaleSettings>& t);
};
struct OdeeoSettings {
    static constexpr const char* kTypeName = "OdeeoSettings";
    std::string AppKey;
    // A text here is never null; an empty key stays "".
    void FirstSetup() {}
    static void DeclareFields(Engine::Serial::TableBuilder<OdeeoSettings>& t);
};

// ---- unit settings (elements of the ad records' Units arrays) ----
class AdTypesSetting {
public:
    static constexpr const char* kTypeName = "AdTypesSetting";
    virtual ~AdTypesSetting() = default;
    Core::MediationType Mediation = Core::MediationType::admob;
    std::vector<std::string> Keys;  // the network's ad-unit ids of this unit
    bool LoadOnStart = true;
    static void DeclareFields(Engine::Serial::TableBuilder<AdTypesSetting>& t);
};
class FullScreenSettings : public AdTypesSetting {
public:
    static constexpr const char* kTypeName = "FullScreenSettings";
    std::int32_t TimeInterval = 15;  // seconds between interstitial shows
    static void DeclareFields(Engine::Serial::TableBuilder<FullScreenSettings>& t);
};
class InterstitialSettings : public FullScreenSettings {
public:
    static constexpr const char* kTypeName = "InterstitialSettings";
    std::string Group;  // an InterstitialID value
    bool PreloadAfterClose = true;
    static void DeclareFields(Engine::Serial::TableBuilder<InterstitialSettings>& t);
};
class RewardedSettings : public FullScreenSettings {
public:
    static constexpr const char* kTypeName = "RewardedSettings";
    std::string Group;  // a RewardedID value
    static void DeclareFields(Engine::Serial::TableBuilder<RewardedSettings>& t);
};
class NativeSettings : public FullScreenSettings {
public:
    static constexpr const char* kTypeName = "NativeSettings";
    std::string Group;  // a NativeFullscreenID value
    static void DeclareFields(Engine::Serial::TableBuilder<NativeSettings>& t);
};
class AppOpenSettings : public FullScreenSettings {
public:
    static constexpr const char* kTypeName = "AppOpenSettings";
    std::string Group;  // an AppOpenID value
    static void DeclareFields(Engine::Serial::TableBuilder<AppOpenSettings>& t);
};
class NativeFullScreenSettings : public FullScreenSettings {
public:
    static constexpr const char* kTypeName = "NativeFullScreenSettings";
    std::string Group;  // a NativeFullscreenID value
    bool PreloadAfterClose = true;
    static void DeclareFields(Engine::Serial::TableBuilder<NativeFullScreenSettings>& t);
};
class NativeImmersiveSettings : public AdTypesSetting {
public:
    static constexpr const char* kTypeName = "NativeImmersiveSettings";
    std::string Group;  // a NativeImmersiveID value
    static void DeclareFields(Engine::Serial::TableBuilder<NativeImmersiveSettings>& t);
};
class BannerSettings : public AdTypesSetting {
public:
    static constexpr const char* kTypeName = "BannerSettings";
    std::string Group;  // a BannerID value
    Core::AdPositionSDK Position = Core::AdPositionSDK::Bottom;
    BannerType bannerType = BannerType::banner;  // "BannerType"
    bool IsAdaptive = false;
    bool IsCollapsible = false;
    bool IsAdjustSizeForTablet = true;
    bool IsBackgroundTransparent = true;
    std::int32_t Width = -1;
    std::int32_t Height = -1;
    BannerLayout Layout = BannerLayout::Default;
    bool ManualRefresh = false;
    float RefreshTime = 0;
    static void DeclareFields(Engine::Serial::TableBuilder<BannerSettings>& t);
};

// ---- the mediation record ----
// C++ cannot name a member like its type: the settings members are lower-case here and keep
// their names ("AdMobSettings", ...) in JSON.
class MediationConfigSDK : public Remote::RemoteConfig<MediationConfigSDK> {
public:
    static constexpr const char* kTypeName = "MediationConfigSDK";
    std::vector<Core::MediationType> Adapters;  // networks to start, in order
    AdMobSettings adMobSettings;
    MAXSettings maxSettings;
    LevelPlaySettings levelPlaySettings;
    PubscaleSettings pubscaleSettings;
    OdeeoSettings odeeoSettings;
    YandexSettings yandexSettings;
    CostCenterS2sBiddingSettings costCenterS2sBiddingSettings;
    bool IsEnableCostCenterS2sBidding = false;
    static void DeclareFields(Engine::Serial::TableBuilder<MediationConfigSDK>& t);
};

// The settings asset's component.
class AdSettings : public Engine::Component, public Core::IAdSettings {
public:
    static constexpr const char* kTypeName = "AdSettings";
    std::shared_ptr<MediationConfigSDK> Config = std::make_shared<MediationConfigSDK>();

    // The asset's component, through AdSettingsWrapper; empty when the resource is missing or
    // unreadable, or carries no AdSettings.
    static Engine::Ref<AdSettings> Instance();

    static void DeclareFields(Engine::Serial::TableBuilder<AdSettings>& t) { t.Field("Config", &AdSettings::Config); }
};

}  // namespace Vankit::Mediation
