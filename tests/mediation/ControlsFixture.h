/*
 * Brings the mediation layer to the point where the format controls accept requests, and gives
 * tests adapters they can steer by hand. Listeners copy each full-screen control's event for all
 * shows into a recorder of the fixture, while tests keep separate recorders for single requests.
 * SetUp may be called again inside a test once the process state has been reset, which is how
 * loops over cases start each case afresh. Tests then pass time by running frames.
 */
#pragma once
// Fixture of the format-control tests: the mediation fixture with the ad records seeded, the
// remote fetch ended, an ad manager on "Ads" whose admob network has started, and helpers that
// register fake adapters and record every answer.
#include <memory>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "core/ads/AdTypes.h"
#include "engine/device/DeviceProfile.h"
#include "engine/time/Time.h"
#include "mediation/AdManager.h"
#include "mediation/AppOpenControl.h"
#include "mediation/BannerControl.h"
#include "mediation/InterstitialControl.h"
#include "mediation/LoadingAdFakeController.h"
#include "mediation/NativeFullscreenControl.h"
#include "mediation/RewardControl.h"
#include "tests/mediation/MediationFixture.h"
#include "tests/support/FakeAds.h"

namespace MediationTests {

using TestSupport::FakeAdBehaviour;
using TestSupport::FakeBannerAdapter;
using TestSupport::FakeFullscreenAdapter;
using TestSupport::FakeNativeBannerAdapter;
using Vankit::Core::AdTypes;
using Vankit::Core::MediationType;

// The answers one request or event received, in order.
struct Answers {
    std::vector<bool> values;
    // The callback points back to this object, so the recorder must outlive the request and must
    // not be replaced by a copy.
    Vankit::Mediation::AdResult Callback() {
        return [this](bool v) { values.push_back(v); };
    }
};

class ControlsTest : public MediationTest {
public:
    void SetUp() override {
        MediationTest::SetUp();
        // The fixture object survives a repeated SetUp, so old answers are cleared here.
        interAll = rewardAll = nativeAll = appOpenAll = Answers{};
        AddSeededMonitor();
        Vankit::AnalyticsPlatform::RemoteConfigInstance::OnFetched(false);
        manager = &Add<Vankit::Mediation::AdManager>("Ads");
        // Admob alone gets a start result; tests that name another network rely on that.
        manager->MediationAdapterInitializeDone(MediationType::admob, true);
        Frames(1);
        using namespace Vankit::Mediation;
        InterstitialControl::OnAllShowCallBack().Add([this](bool v) { interAll.values.push_back(v); });
        RewardControl::OnAllShowCallBack().Add([this](bool v) { rewardAll.values.push_back(v); });
        NativeFullscreenControl::OnAllShowCallBack().Add([this](bool v) { nativeAll.values.push_back(v); });
        AppOpenControl::OnAllShowCallBack().Add([this](bool v) { appOpenAll.values.push_back(v); });
    }
    // Builds the fake without registering it, so the caller chooses the control and the id. It is
    // loaded by default and can be shown at once.
    std::shared_ptr<FakeFullscreenAdapter> Fake(AdTypes type, int priority = 0, FakeAdBehaviour b = {},
                                                 bool loaded = true) {
        auto fake = std::make_shared<FakeFullscreenAdapter>(type, MediationType::admob, priority, b);
        fake->SetLoaded(loaded);
        return fake;
    }
    std::shared_ptr<FakeFullscreenAdapter> AddInterstitial(const std::string& id, FakeAdBehaviour b = {},
                                                           bool loaded = true) {
        auto fake = Fake(AdTypes::interstitial, 0, b, loaded);
        Vankit::Mediation::InterstitialControl::Instance().Add(id, fake);
        return fake;
    }
    std::shared_ptr<FakeFullscreenAdapter> AddNative(const std::string& id, FakeAdBehaviour b = {}, bool loaded = true) {
        auto fake = Fake(AdTypes::native_fullscreen, 0, b, loaded);
        Vankit::Mediation::NativeFullscreenControl::Instance().Add(id, fake);
        return fake;
    }
    // Runs frames until `done` holds, at most `maxFrames`.
    template <class F>
    int FramesUntil(F done, int maxFrames = 6000) {
        int n = 0;
        while (!done() && n < maxFrames) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // An overlay on its own object with a content child, started.
    Vankit::Mediation::LoadingAdFakeController& AddOverlay() {
        auto& go = world().CreateObject("LoadingAd");
        auto& content = world().CreateObject("Content");
        content.transform().SetParent(&go.transform());
        auto& overlay = go.AddComponent<Vankit::Mediation::LoadingAdFakeController>();
        // Set before the first frame, so the component has its content when it starts.
        overlay.contentObj = Engine::Ref<Engine::GameObject>(&content);
        Frames(1);
        return overlay;
    }

    // Not owned: it points at the component on "Ads" and is renewed by each SetUp.
    Vankit::Mediation::AdManager* manager = nullptr;
    Answers interAll, rewardAll, nativeAll, appOpenAll;
};

}  // namespace MediationTests
