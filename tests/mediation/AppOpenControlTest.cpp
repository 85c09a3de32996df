/*
 * Checks when an app-open ad may be shown, and that returning to the foreground asks for one.
 * Requests go straight to the control or come from the resume checker, which listens to the app
 * state notifier. Results are read in two places: the recorder given to a single request, and
 * appOpenAll, which the fixture fills from the control's event for all shows. A refused request
 * answers false in both, while a dropped one leaves no trace in either, and the tests depend on
 * that difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/scene/GameObject.h"
#include "mediation/AdRecords.h"
#include "platform/ads/AppStateNotifier.h"
#include "tests/mediation/ControlsFixture.h"

namespace {

using namespace MediationTests;
using Engine::LogType;
using Platform::Ads::AppState;
using Platform::Ads::AppStateNotifier;
using Vankit::Mediation::AppOpenControl;
using Vankit::Mediation::AppResumeChecker;
using Vankit::Mediation::InterstitialControl;
using Vankit::Mediation::NativeFullscreenControl;
using Vankit::Mediation::RewardControl;
using Vankit::Remote::AppOpenConfigSDK;

class AppOpenControlTest : public ControlsTest {
public:
    AppOpenControl& Control() { return AppOpenControl::Instance(); }
    // The fake starts loaded, so a Show can succeed without a load first. The pointer is returned
    // so that the test can go on steering the registered adapter.
    std::shared_ptr<FakeFullscreenAdapter> AddAppOpen(const std::string& id, FakeAdBehaviour b = {}) {
        auto fake = Fake(AdTypes::app_open, 0, b);
        Control().Add(id, fake);
        return fake;
    }
};

// Dropped means no answer at all, neither to the caller nor to the event.
TEST_F(AppOpenControlTest, AResumeDuringAnotherFullScreenAdIsDroppedSilently) {
    struct Case {
        const char* name;
        std::function<void(AppOpenControlTest&)> start;
    };
    const Case cases[] = {
        {"interstitial", [](AppOpenControlTest& t) {
             t.AddInterstitial("inter_button");
             InterstitialControl::Instance().Show("inter_button", "p", false, false, false);
         }},
        {"interstitial behind the overlay", [](AppOpenControlTest& t) {
             t.AddOverlay();
             t.AddInterstitial("inter_button");
             InterstitialControl::Instance().Show("inter_button", "p", true, false, false);
         }},
        {"rewarded", [](AppOpenControlTest& t) {
             RewardControl::Instance().Add("none", t.Fake(AdTypes::rewarded));
             RewardControl::Instance().Show("none", "");
         }},
        {"native full-screen", [](AppOpenControlTest& t) {
             t.AddNative("none");
             NativeFullscreenControl::Instance().Show("none", 0);
         }},
        {"its own", [](AppOpenControlTest& t) {
             auto second = t.Fake(AdTypes::app_open, 0);
             t.Control().Add("app_resume", second);
             t.Control().Show("app_resume");
             // With a zero interval, a refusal for showing too soon cannot be mistaken for the
             // drop under test.
             t.Control().GetAdStatus("app_resume")->IntervalSec = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves a full-screen ad on screen, so the next one needs a fresh process
        // state.
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        auto fake = AddAppOpen("app_resume");
        c.start(*this);
        Frames(2);
        // The ad started by the case may have reported already, so the event is compared with this
        // snapshot and not with an empty list.
        const auto before = appOpenAll.values;
        Answers answers;
        Control().Show("app_resume", answers.Callback());
        EXPECT_TRUE(answers.values.empty());
        EXPECT_EQ(appOpenAll.values, before);
        // Gives the other ad many frames to finish; the dropped request must not be answered late
        // either.
        Frames(600);
        EXPECT_TRUE(answers.values.empty());
    }
}

TEST_F(AppOpenControlTest, SwitchesRefuseByFamilyAndTheIntervalStartsOnlyAfterASuccess) {
    AppOpenConfigSDK::Instance()->UseAppResume = false;
    Engine::ProcessState::ResetForTests();
    ControlsTest::SetUp();
    AppOpenConfigSDK::Instance()->UseAppResume = false;
    auto resume = AddAppOpen("app_resume");
    FakeAdBehaviour fails;
    fails.showFails = true;
    auto open = AddAppOpen("app_open", fails);
    EXPECT_EQ(Control().GetAdStatus("app_open")->IntervalSec, 20);
    Answers refused, failed, shown, again;
    // The resume switch is off, so this id is refused at once although its adapter is loaded. The
    // app_open id below is still served, which shows that the switch works per family.
    Control().Show("app_resume", refused.Callback());
    EXPECT_EQ(refused.values, std::vector<bool>{false});
    EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Info] [Vankit] AppOpenControl: can not show, AppOpenID:app_resume"));
    Control().Show("app_open", failed.Callback());
    FramesUntil([&] { return !failed.values.empty(); });
    EXPECT_EQ(failed.values, std::vector<bool>{false});
    // Loaded again by hand and told to present, so that the interval is the one thing left that
    // could refuse the next request.
    open->SetLoaded();
    open->Core().behaviour.showFails = false;
    Control().Show("app_open", shown.Callback());  // a failed show did not start the interval
    FramesUntil([&] { return !shown.values.empty(); });
    EXPECT_EQ(shown.values, std::vector<bool>{true});
    open->SetLoaded();
    // The ad is loaded, but the 20 second interval started with the success just above, so the
    // answer is false without a frame being run.
    Control().Show("app_open", again.Callback());
    EXPECT_EQ(again.values, std::vector<bool>{false});
    // The event hears refusals as well as results: refused, failed, shown, refused by the
    // interval.
    EXPECT_EQ(appOpenAll.values, (std::vector<bool>{false, false, true, false}));
    Answers unknown;
    Control().Show("app_resume_max", unknown.Callback());
    EXPECT_EQ(unknown.values, std::vector<bool>{false});
}

TEST_F(AppOpenControlTest, TheCheckerSubscribesOnceForAdmobAndAsksOnEachForeground) {
    AddAppOpen("app_resume");
    auto& go = world().CreateObject("Ads2");
    auto& checker = go.AddComponent<AppResumeChecker>();
    // The component subscribes during its first frame, not when it is added.
    Frames(1);
    EXPECT_TRUE(checker.IsSubscribed(Vankit::Mediation::EMediationAppOpen::Admob));
    // Asking a second time must not add a second handler, or each return to the foreground would
    // request two ads.
    checker.SetEventAppState(Vankit::Mediation::EMediationAppOpen::Admob);
    EXPECT_EQ(AppStateNotifier::AppStateChanged().Count(), 1u);
    // The app's pause events drive the notifier.
    Engine::FrameHooks::Main().QueueBackground();
    // Queued pause events are delivered when a frame runs.
    Frames(1);
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] [Vankit] Admob App State changed to: Background"));
    // Going to the background asks for nothing; the request belongs to the return.
    EXPECT_TRUE(appOpenAll.values.empty());
    Engine::FrameHooks::Main().QueueForeground();
    Frames(1);
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] [Vankit] Admob App State changed to: Foreground"));
    FramesUntil([&] { return !appOpenAll.values.empty(); });
    EXPECT_EQ(appOpenAll.values, std::vector<bool>{true});
    Engine::Destroy(go);
    // The destroyed component drops its handler by the end of this frame. The raise below then
    // reaches nobody, and the event keeps its single answer.
    Frames(1);
    EXPECT_EQ(AppStateNotifier::AppStateChanged().Count(), 0u);
    AppStateNotifier::Raise(AppState::Foreground);
    EXPECT_EQ(appOpenAll.values, std::vector<bool>{true});
}

TEST_F(AppOpenControlTest, AnotherMediationForResumeMeansNoSubscription) {
    // Set before the checker exists, because the choice of mediation is already settled in the
    // checker's first frame.
    Vankit::Remote::AppOpenControlIngameConfigSDK::Instance()->MediationAppResume = Vankit::Mediation::EMediationAppOpen::Max;
    auto& checker = world().CreateObject("Ads2").AddComponent<AppResumeChecker>();
    Frames(1);
    EXPECT_FALSE(checker.IsSubscribed(Vankit::Mediation::EMediationAppOpen::Max));
    EXPECT_EQ(AppStateNotifier::AppStateChanged().Count(), 0u);
}

TEST_F(AppOpenControlTest, ANeitherLoadedNorRetryingAdapterIsAskedToLoadAndTheShowFails) {
    auto fake = Fake(AdTypes::app_open, 0, {}, false);
    Control().Add("app_resume", fake);
    Answers answers;
    Control().Show("app_resume", answers.Callback());
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    // The request is answered false at once instead of waiting for the load it has started, so a
    // later request is the one that can profit from it.
    EXPECT_EQ(fake->loadCalls, 1);
    fake->SetLoaded(false);
    Control().Load("app_resume");
    EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Info] [Vankit] AppOpenControl: LoadLoop admob"));
    Answers never;
    // An unknown id is harmless on each call: Show answers false, IsLoaded is false, Destroy and
    // SetIntervalTime do nothing that shows here, and the status is null.
    Control().Show("missing", never.Callback());
    EXPECT_EQ(never.values, std::vector<bool>{false});
    EXPECT_FALSE(Control().IsLoaded("missing"));
    Control().Destroy("missing");
    Control().SetIntervalTime("missing");
    EXPECT_EQ(Control().GetAdStatus("missing"), nullptr);
}

}  // namespace
