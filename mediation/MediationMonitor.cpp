/*
 * Seeds the ad records with defaults, then reloads them from remote config and points the
 * monitor's fields at the results. OnCreate runs both halves in that order: SetInstance at once,
 * GetInstance through TryCall. ForEachSceneRecord gives seeding and refreshing the same list of
 * fields, while MediationConfig is handled apart in both. The done flag belongs to the process and
 * not to a monitor, so it is raised even if the monitor has been destroyed.
 */
#include "mediation/MediationMonitor.h"

#include "analytics/AnalyticsPlatformTypes.h"
#include "core/logger/VLogger.h"
#include "core/services/SettingsWrappers.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"

namespace Vankit::Mediation {

using AnalyticsPlatform::kChannel;
using AnalyticsPlatform::RemoteConfigInstance;
using Logger::VLogger;

namespace {
// The static initialiser runs once, on first use, and registers a hook that puts the flag back to
// false. The bool is never deleted, so the pointer held by that hook stays valid.
bool& Done() {
    static bool* flag = [] {
        auto* f = new bool(false);
        Engine::ProcessState::Register("Vankit.MediationMonitor.IsGetFromRemoteDone", [f] { *f = false; });
        return f;
    }();
    return *flag;
}

// The settings asset's record, else a constructor default with an error line.
std::shared_ptr<MediationConfigSDK> ConfigFromAsset() {
    auto settings = AdSettings::Instance();
    // An asset that loads but has no Config falls through to the same default as a missing asset,
    // so the caller never gets null.
    if (settings && settings->Config) return settings->Config;
    VLogger::LogError(std::string("[Vankit] Ad settings '") + Core::AdSettingsWrapper::AdvertisingSettingsPath +
                          "' are missing or unreadable; using a default MediationConfigSDK",
                      kChannel);
    return std::make_shared<MediationConfigSDK>();
}
}  // namespace

bool MediationMonitor::IsGetFromRemoteDone() { return Done(); }

// A record added here is seeded and refreshed, but it also needs its own ForceFetch in GetInstance
// and its own entry in DeclareFields.
template <class Fn>
void MediationMonitor::ForEachSceneRecord(Fn&& fn) {
    fn(LoadAdsConfig);
    fn(BannerConfig);
    fn(BannerControlIngameConfig);
    fn(InterstitialConfig);
    fn(InterstitialControlIngameConfig);
    fn(RewardedVideoConfig);
    fn(NativeFullScreenConfig);
    fn(AppOpenConfig);
    fn(AppOpenControlIngameConfig);
    fn(NativeImmersiveConfig);
    fn(LoadingAdConfig);
}

void MediationMonitor::OnCreate() {
    SetInstance();
    // Comes after SetInstance because TryCall can run the callback at once, and the defaults must
    // be in place before the reload. The callback holds a Ref instead of this, so it can find out
    // whether the monitor still lives.
    RemoteConfigInstance::TryCall([self = Engine::Ref<MediationMonitor>(this)] { GetInstance(self); });
}

void MediationMonitor::SetInstance() {
    VLogger::LogDebug("MediationMonitor SetInstance", kChannel);
    MediationConfig = ConfigFromAsset();
    MediationConfigSDK::SetDefaultValue(MediationConfig);
    ForEachSceneRecord([](auto& field) {
        using R = typename std::remove_reference_t<decltype(field)>::element_type;
        // The field is taken by reference, so the record made here is stored in the monitor as
        // well as registered as the default.
        if (!field) {
            VLogger::LogWarning("[Vankit] MediationMonitor has no " + Engine::TypeName<R>() + "; using its defaults",
                                kChannel);
            field = std::make_shared<R>();
        }
        R::SetDefaultValue(field);
    });
}

void MediationMonitor::GetInstance(const Engine::Ref<MediationMonitor>& monitor) {
    VLogger::LogDebug("MediationMonitor GetInstance", kChannel);
    MediationConfigSDK::Instance()->ForceFetch();
    Remote::LoadAdsConfigSDK::Instance()->ForceFetch();
    Remote::BannerConfigSDK::Instance()->ForceFetch();
    Remote::BannerControlIngameConfigSDK::Instance()->ForceFetch();
    Remote::InterstitialConfigSDK::Instance()->ForceFetch();
    Remote::InterstitialControlIngameConfigSDK::Instance()->ForceFetch();
    Remote::RewardedVideoConfigSDK::Instance()->ForceFetch();
    Remote::NativeFullScreenConfigSDK::Instance()->ForceFetch();
    Remote::AppOpenConfigSDK::Instance()->ForceFetch();
    Remote::AppOpenControlIngameConfigSDK::Instance()->ForceFetch();
    Remote::NativeImmersiveConfigSDK::Instance()->ForceFetch();
    Remote::LoadingAdConfigSDK::Instance()->ForceFetch();
    // Runs after the last ForceFetch, so the fields pick up the instances as they stand once every
    // record is reloaded.
    if (auto* live = monitor.get()) live->RefreshAllInstances();
    // Raised last: code that waits on the flag must not read a record that is still to be
    // reloaded.
    Done() = true;
    VLogger::LogInfo("MediationMonitor GetInstance done", kChannel);
}

void MediationMonitor::RefreshAllInstances() {
    MediationConfig = MediationConfigSDK::Instance();
    ForEachSceneRecord([](auto& field) {
        using R = typename std::remove_reference_t<decltype(field)>::element_type;
        // Replaces the pointer seeded in SetInstance. Code that copied the field earlier keeps its
        // old pointer, so read the field again after the reload.
        field = R::Instance();
    });
}

void MediationMonitor::DeclareFields(Engine::Serial::TableBuilder<MediationMonitor>& t) {
    using M = MediationMonitor;
    t.Field("LoadAdsConfig", &M::LoadAdsConfig)
        .Field("BannerConfig", &M::BannerConfig)
        .Field("BannerControlIngameConfig", &M::BannerControlIngameConfig)
        .Field("InterstitialConfig", &M::InterstitialConfig)
        .Field("InterstitialControlIngameConfig", &M::InterstitialControlIngameConfig)
        .Field("RewardedVideoConfig", &M::RewardedVideoConfig)
        .Field("NativeFullScreenConfig", &M::NativeFullScreenConfig)
        .Field("AppOpenConfig", &M::AppOpenConfig)
        .Field("AppOpenControlIngameConfig", &M::AppOpenControlIngameConfig)
        .Field("NativeImmersiveConfig", &M::NativeImmersiveConfig)
        .Field("LoadingAdConfig", &M::LoadingAdConfig);
}

}  // namespace Vankit::Mediation
