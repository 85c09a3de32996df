/*
 * Defines the field tables for the network settings, the ad units and the mediation record that
 * gathers the network settings, and looks up the settings component. Derived types call Base first
 * to take in the parent's table, then add their own fields, so a field declared in AdTypesSetting
 * reaches every unit type. Secret applies to the field declared just before it, which makes the
 * order of the chained calls matter. Instance turns the general settings object from the wrapper
 * into this module's AdSettings.
 */
#include "mediation/AdSettings.h"

namespace Vankit::Mediation {

void AdMobSettings::DeclareFields(Engine::Serial::TableBuilder<AdMobSettings>& t) {
    // The base table is empty, so AppKey is the only field here. Secret must directly follow it,
    // as it is what masks the key in log dumps.
    t.Base<BaseAdAdapterSettings>().Field("AppKey", &AdMobSettings::AppKey).Secret();
}
void MAXSettings::DeclareFields(Engine::Serial::TableBuilder<MAXSettings>& t) {
    t.Base<BaseAdAdapterSettings>().Field("AppKey", &MAXSettings::AppKey).Secret();
}
void LevelPlaySettings::DeclareFields(Engine::Serial::TableBuilder<LevelPlaySettings>& t) {
    t.Base<BaseAdAdapterSettings>().Field("AppKey", &LevelPlaySettings::AppKey).Secret();
}
void YandexSettings::DeclareFields(Engine::Serial::TableBuilder<YandexSettings>& t) {
    t.Base<BaseAdAdapterSettings>().Field("AppKey", &YandexSettings::AppKey).Secret();
}
void CostCenterS2sBiddingSettings::DeclareFields(Engine::Serial::TableBuilder<CostCenterS2sBiddingSettings>& t) {
    using S = CostCenterS2sBiddingSettings;
    // Secret sits between AccountId and AbTestFlag and so covers AccountId alone; inserting a
    // field before it would move the mask to that field.
    t.Base<BaseAdAdapterSettings>()
        .Field("ServerUrl", &S::ServerUrl)
        .Field("AccountId", &S::AccountId)
        .Secret()
        .Field("AbTestFlag", &S::AbTestFlag);
}
void PubscaleSettings::DeclareFields(Engine::Serial::TableBuilder<PubscaleSettings>& t) {
    // There is no Base call because PubscaleSettings, like OdeeoSettings, does not derive from
    // BaseAdAdapterSettings.
    t.Field("AppKey", &PubscaleSettings::AppKey)
        .Secret()
        .Field("NativeId", &PubscaleSettings::NativeId)
        .Field("UseTestMode", &PubscaleSettings::UseTestMode);
}
void OdeeoSettings::DeclareFields(Engine::Serial::TableBuilder<OdeeoSettings>& t) {
    t.Field("AppKey", &OdeeoSettings::AppKey).Secret();
}

void AdTypesSetting::DeclareFields(Engine::Serial::TableBuilder<AdTypesSetting>& t) {
    t.Field("Mediation", &AdTypesSetting::Mediation)
        .Field("Keys", &AdTypesSetting::Keys)
        .Field("LoadOnStart", &AdTypesSetting::LoadOnStart);
}
void FullScreenSettings::DeclareFields(Engine::Serial::TableBuilder<FullScreenSettings>& t) {
    // Adds one field to the three of AdTypesSetting, so types built on this table start with four.
    t.Base<AdTypesSetting>().Field("TimeInterval", &FullScreenSettings::TimeInterval);
}
void InterstitialSettings::DeclareFields(Engine::Serial::TableBuilder<InterstitialSettings>& t) {
    // Base calls nest: three fields from AdTypesSetting, TimeInterval from FullScreenSettings and
    // two here make six JSON fields for an interstitial unit.
    t.Base<FullScreenSettings>()
        .Field("Group", &InterstitialSettings::Group)
        .Field("PreloadAfterClose", &InterstitialSettings::PreloadAfterClose);
}
void RewardedSettings::DeclareFields(Engine::Serial::TableBuilder<RewardedSettings>& t) {
    t.Base<FullScreenSettings>().Field("Group", &RewardedSettings::Group);
}
void NativeSettings::DeclareFields(Engine::Serial::TableBuilder<NativeSettings>& t) {
    t.Base<FullScreenSettings>().Field("Group", &NativeSettings::Group);
}
void AppOpenSettings::DeclareFields(Engine::Serial::TableBuilder<AppOpenSettings>& t) {
    t.Base<FullScreenSettings>().Field("Group", &AppOpenSettings::Group);
}
void NativeFullScreenSettings::DeclareFields(Engine::Serial::TableBuilder<NativeFullScreenSettings>& t) {
    t.Base<FullScreenSettings>()
        .Field("Group", &NativeFullScreenSettings::Group)
        .Field("PreloadAfterClose", &NativeFullScreenSettings::PreloadAfterClose);
}
void NativeImmersiveSettings::DeclareFields(Engine::Serial::TableBuilder<NativeImmersiveSettings>& t) {
    // Builds on AdTypesSetting rather than FullScreenSettings, so a TimeInterval key has no field
    // here.
    t.Base<AdTypesSetting>().Field("Group", &NativeImmersiveSettings::Group);
}
void BannerSettings::DeclareFields(Engine::Serial::TableBuilder<BannerSettings>& t) {
    using S = BannerSettings;
    // The key "BannerType" differs in case from the member bannerType, so the JSON name must not
    // be derived from the member. With the three inherited fields, a banner unit has fifteen.
    t.Base<AdTypesSetting>()
        .Field("Group", &S::Group)
        .Field("Position", &S::Position)
        .Field("BannerType", &S::bannerType)
        .Field("IsAdaptive", &S::IsAdaptive)
        .Field("IsCollapsible", &S::IsCollapsible)
        .Field("IsAdjustSizeForTablet", &S::IsAdjustSizeForTablet)
        .Field("IsBackgroundTransparent", &S::IsBackgroundTransparent)
        .Field("Width", &S::Width)
        .Field("Height", &S::Height)
        .Field("Layout", &S::Layout)
        .Field("ManualRefresh", &S::ManualRefresh)
        .Field("RefreshTime", &S::RefreshTime);
}

void MediationConfigSDK::DeclareFields(Engine::Serial::TableBuilder<MediationConfigSDK>& t) {
    using M = MediationConfigSDK;
    // Each nested settings object is described by its own table, which is also where its keys are
    // marked Secret. The quoted names start with a capital and the members do not, so both
    // spellings have to be kept.
    t.Field("Adapters", &M::Adapters)
        .Field("AdMobSettings", &M::adMobSettings)
        .Field("MAXSettings", &M::maxSettings)
        .Field("LevelPlaySettings", &M::levelPlaySettings)
        .Field("PubscaleSettings", &M::pubscaleSettings)
        .Field("OdeeoSettings", &M::odeeoSettings)
        .Field("YandexSettings", &M::yandexSettings)
        .Field("CostCenterS2sBiddingSettings", &M::costCenterS2sBiddingSettings)
        .Field("IsEnableCostCenterS2sBidding", &M::IsEnableCostCenterS2sBidding);
}

Engine::Ref<AdSettings> AdSettings::Instance() {
    auto settings = Core::AdSettingsWrapper::Instance();
    // The cast checks the real type at run time and gives null both for a null pointer and for an
    // object that is not an AdSettings. Either way the caller gets an empty Ref and has to test it
    // before reading Config.
    return Engine::Ref<AdSettings>(dynamic_cast<AdSettings*>(settings.get()));
}

}  // namespace Vankit::Mediation
