/*
 * Builds the field tables that tie each ad record's members to the names used in its JSON. Each
 * DeclareFields chains one Field call per member, and a Units entry leads on to the unit type's
 * own table in AdSettings.cpp. Default values are not given here; they stay with the member
 * initialisers in the header. A member added there needs a Field call here as well, or the remote
 * JSON has no name for it.
 */
#include "mediation/AdRecords.h"

namespace Vankit::Remote {

void AppOpenConfigSDK::DeclareFields(Engine::Serial::TableBuilder<AppOpenConfigSDK>& t) {
    using R = AppOpenConfigSDK;
    // The quoted name is the JSON key and the pointer is the member it fills. Renaming the member
    // alone leaves existing remote values readable, while changing the text cuts them off. A
    // remote text that names only RetryCount, say with 5, sets that field and leaves IntervalTime
    // at the constructor's 20.
    t.Field("CanShow", &R::CanShow)
        .Field("UseAppOpen", &R::UseAppOpen)
        .Field("UseAppResume", &R::UseAppResume)
        .Field("Units", &R::Units)
        .Field("IntervalTime", &R::IntervalTime)
        .Field("WayToLoadAds", &R::WayToLoadAds)
        .Field("RetryCount", &R::RetryCount);
}

void AppOpenControlIngameConfigSDK::DeclareFields(Engine::Serial::TableBuilder<AppOpenControlIngameConfigSDK>& t) {
    using R = AppOpenControlIngameConfigSDK;
    t.Field("StartLevelShowAppOpen", &R::StartLevelShowAppOpen)
        .Field("StartLevelShowAppResume", &R::StartLevelShowAppResume)
        .Field("MediationAppOpen", &R::MediationAppOpen)
        .Field("MediationAppResume", &R::MediationAppResume);
}

void BannerConfigSDK::DeclareFields(Engine::Serial::TableBuilder<BannerConfigSDK>& t) {
    // MaxLoadFailedCount stands where the other records with Units declare WayToLoadAds and
    // RetryCount, so a banner text has no field for those two keys.
    t.Field("CanShow", &BannerConfigSDK::CanShow)
        .Field("Units", &BannerConfigSDK::Units)
        .Field("MaxLoadFailedCount", &BannerConfigSDK::MaxLoadFailedCount);
}

void BannerControlIngameConfigSDK::DeclareFields(Engine::Serial::TableBuilder<BannerControlIngameConfigSDK>& t) {
    t.Field("StartLevelShowBanner", &BannerControlIngameConfigSDK::StartLevelShowBanner)
        .Field("CanShowNativeBanner", &BannerControlIngameConfigSDK::CanShowNativeBanner);
}

void InterstitialConfigSDK::DeclareFields(Engine::Serial::TableBuilder<InterstitialConfigSDK>& t) {
    using R = InterstitialConfigSDK;
    t.Field("CanShow", &R::CanShow)
        .Field("Units", &R::Units)
        .Field("WayToLoadAds", &R::WayToLoadAds)
        .Field("RetryCount", &R::RetryCount);
}

void InterstitialControlIngameConfigSDK::DeclareFields(
    Engine::Serial::TableBuilder<InterstitialControlIngameConfigSDK>& t) {
    t.Field("StartLevelShowInterstitial", &InterstitialControlIngameConfigSDK::StartLevelShowInterstitial);
}

void LoadAdsConfigSDK::DeclareFields(Engine::Serial::TableBuilder<LoadAdsConfigSDK>& t) {
    // The order of this array carries its meaning: moving an entry changes which format the ad
    // manager loads first at start.
    t.Field("LoadPriority", &LoadAdsConfigSDK::LoadPriority);
}

void LoadAdsInfoSDK::DeclareFields(Engine::Serial::TableBuilder<LoadAdsInfoSDK>& t) {
    t.Field("NetworkType", &LoadAdsInfoSDK::NetworkType)
        .Field("AdType", &LoadAdsInfoSDK::AdType)
        .Field("IdName", &LoadAdsInfoSDK::IdName);
}

void LoadingAdConfigSDK::DeclareFields(Engine::Serial::TableBuilder<LoadingAdConfigSDK>& t) {
    t.Field("ShowLoadingTime", &LoadingAdConfigSDK::ShowLoadingTime);
}

void NativeFullScreenConfigSDK::DeclareFields(Engine::Serial::TableBuilder<NativeFullScreenConfigSDK>& t) {
    using R = NativeFullScreenConfigSDK;
    // Besides the usual unit, interval and retry fields, this table has the gaps after the two
    // other full-screen formats and the list of allowed days.
    t.Field("CanShow", &R::CanShow)
        .Field("Units", &R::Units)
        .Field("AfterInterstitialIntervalTime", &R::AfterInterstitialIntervalTime)
        .Field("AfterRewardedIntervalTime", &R::AfterRewardedIntervalTime)
        .Field("IntervalTime", &R::IntervalTime)
        .Field("ListDayOfWeekCanShow", &R::ListDayOfWeekCanShow)
        .Field("WayToLoadAds", &R::WayToLoadAds)
        .Field("RetryCount", &R::RetryCount);
}

void NativeImmersiveConfigSDK::DeclareFields(Engine::Serial::TableBuilder<NativeImmersiveConfigSDK>& t) {
    using R = NativeImmersiveConfigSDK;
    t.Field("CanShow", &R::CanShow)
        .Field("Units", &R::Units)
        .Field("IntervalTime", &R::IntervalTime)
        .Field("WayToLoadAds", &R::WayToLoadAds)
        .Field("RetryCount", &R::RetryCount);
}

void RewardedVideoConfigSDK::DeclareFields(Engine::Serial::TableBuilder<RewardedVideoConfigSDK>& t) {
    using R = RewardedVideoConfigSDK;
    t.Field("CanShow", &R::CanShow)
        .Field("Units", &R::Units)
        .Field("IntervalTime", &R::IntervalTime)
        .Field("WayToLoadAds", &R::WayToLoadAds)
        .Field("RetryCount", &R::RetryCount);
}

}  // namespace Vankit::Remote
