#pragma once
// The scene component that seeds the ad records with its scene-set defaults (MediationConfigSDK's
// from the ad settings asset) when it is created, and reloads all twelve once the remote fetch
// has ended, then raises IsGetFromRemoteDone, on which the ad manager's start waits.
// No single-copy guard: a later monitor seeds and reloads again. Main thread.
#include <memory>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "mediation/AdRecords.h"
#include "mediation/AdSettings.h"

namespace Vankit::Mediation {

class MediationMonitor : public Engine::Component {
public:
    static constexpr const char* kTypeName = "MediationMonitor";

    // All ad records were reloaded after the fetch; once per process.
    static bool IsGetFromRemoteDone();

    // The live instances after the reload. MediationConfig is not scene data: its default is the
    // settings asset's record. A record missing from the scene data gets its constructor default.
    std::shared_ptr<MediationConfigSDK> MediationConfig;
    std::shared_ptr<Remote::LoadAdsConfigSDK> LoadAdsConfig;
    std::shared_ptr<Remote::BannerConfigSDK> BannerConfig;
    std::shared_ptr<Remote::BannerControlIngameConfigSDK> BannerControlIngameConfig;
    std::shared_ptr<Remote::InterstitialConfigSDK> InterstitialConfig;
    std::shared_ptr<Remote::InterstitialControlIngameConfigSDK> InterstitialControlIngameConfig;
    std::shared_ptr<Remote::RewardedVideoConfigSDK> RewardedVideoConfig;
    std::shared_ptr<Remote::NativeFullScreenConfigSDK> NativeFullScreenConfig;
    std::shared_ptr<Remote::AppOpenConfigSDK> AppOpenConfig;
    std::shared_ptr<Remote::AppOpenControlIngameConfigSDK> AppOpenControlIngameConfig;
    std::shared_ptr<Remote::NativeImmersiveConfigSDK> NativeImmersiveConfig;
    std::shared_ptr<Remote::LoadingAdConfigSDK> LoadingAdConfig;

    // SetInstance, then the reload queued until the fetch has ended.
    void OnCreate() override;
    // Registers each record object as its record's default.
    void SetInstance();
    // Reloads every record, refreshes `monitor`'s fields while it lives and raises the flag; runs
    // even when the monitor is gone by then.
    static void GetInstance(const Engine::Ref<MediationMonitor>& monitor);
    // Points each field at its record's live instance.
    void RefreshAllInstances();

    static void DeclareFields(Engine::Serial::TableBuilder<MediationMonitor>& t);

private:
    template <class Fn>
    void ForEachSceneRecord(Fn&& fn);
};

}  // namespace Vankit::Mediation
