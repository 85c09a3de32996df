/*
 * Sets up the engine state that the mediation tests share, on top of the analytics fixture. SetUp
 * lets the base prepare first, then points resources at the mediation assets, installs the
 * recording tracking manager and loads an empty scene to create objects in. RegisterHooks adds the
 * mediation types and hooks to those of the base. TearDown takes the recorder out again before the
 * base is torn down, because it is a member of the fixture.
 */
#pragma once
// Fixture of the mediation tests: the analytics fixture (stand-in service, temporary data folder)
// with the mediation types registered, resources from tests/mediation/fixtures (an ad settings
// asset listing admob) and ad reports recorded.
#include <memory>
#include <string>

#include "core/services/TrackingManagerWrapper.h"
#include "engine/scene/Resources.h"
#include "mediation/AdRecords.h"
#include "mediation/MediationMonitor.h"
#include "mediation/MediationRegistration.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/RecordingTracking.h"

namespace MediationTests {

using Vankit::Mediation::MediationMonitor;

inline std::string FixturesRoot() { return TestSupport::RepoRoot() + "/tests/mediation/fixtures"; }

class MediationTest : public AnalyticsTests::AnalyticsTest {
protected:
    // Set in the constructor, so the value is in place before any SetUp runs.
    MediationTest() { withHooks = false; }
    void SetUp() override {
        AnalyticsTest::SetUp();
        Engine::Resources::SetAssetsRoot(assetsRoot);
        Vankit::Core::TrackingManagerWrapper::SetTrackingManager(&tracking);
        LoadScene("S", [](Engine::Scene&) {});
    }
    void TearDown() override {
        // The wrapper was given the address of a member, so it has to be cleared while the fixture
        // still exists.
        Vankit::Core::TrackingManagerWrapper::SetTrackingManager(nullptr);
        AnalyticsTest::TearDown();
    }
    void RegisterHooks(Engine::HookTable& hooks) override {
        AnalyticsTest::RegisterHooks(hooks);
        Vankit::Mediation::RegisterTypes(Engine::TypeRegistry::Main());
        Vankit::Mediation::RegisterHooks(hooks);
    }
    // A monitor whose scene records are all set (as the scene file sets them).
    MediationMonitor& AddSeededMonitor() {
        // Creation is deferred so that the records can be filled in before RunCreationBatch. With
        // CreateObject, as in Add below, a caller can set fields only after the component has been
        // added.
        auto& go = world().CreateObjectDeferred("AdsMonitor");
        auto& m = go.AddComponent<MediationMonitor>();
        using namespace Vankit::Remote;
        m.LoadAdsConfig = std::make_shared<LoadAdsConfigSDK>();
        m.BannerConfig = std::make_shared<BannerConfigSDK>();
        m.BannerControlIngameConfig = std::make_shared<BannerControlIngameConfigSDK>();
        m.InterstitialConfig = std::make_shared<InterstitialConfigSDK>();
        m.InterstitialControlIngameConfig = std::make_shared<InterstitialControlIngameConfigSDK>();
        m.RewardedVideoConfig = std::make_shared<RewardedVideoConfigSDK>();
        m.NativeFullScreenConfig = std::make_shared<NativeFullScreenConfigSDK>();
        m.AppOpenConfig = std::make_shared<AppOpenConfigSDK>();
        m.AppOpenControlIngameConfig = std::make_shared<AppOpenControlIngameConfigSDK>();
        m.NativeImmersiveConfig = std::make_shared<NativeImmersiveConfigSDK>();
        m.LoadingAdConfig = std::make_shared<LoadingAdConfigSDK>();
        m.InterstitialConfig->RetryCount = 7;
        m.BannerConfig->MaxLoadFailedCount = 5;
        world().RunCreationBatch({&go});
        return m;
    }
    template <class C>
    C& Add(const std::string& name) {
        return world().CreateObject(name).AddComponent<C>();
    }

    std::string assetsRoot = FixturesRoot();  // set before SetUp to change
    // Hears every report made between SetUp and TearDown; tests read its lines.
    TestSupport::RecordingTrackingManager tracking;
};

}  // namespace MediationTests
