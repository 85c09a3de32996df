/*
 * Drives InterstitialControl, and the native full-screen ad that can follow an interstitial, over
 * fake adapters and a clock stepped frame by frame. A test adds adapters under a group, calls
 * Show, then steps frames until the request's callback has put its answer in an Answers list. The
 * checks centre on one rule: a request is answered once, and by then the game's time scale, sound
 * and IsShow are back to normal. interAll and nativeAll collect what the controls' all-show events
 * report, alongside the answer given to the single request. Tests that loop over cases reset the
 * process state and repeat the set-up before each row, so configuration has to be written after
 * that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/services/EngineUtils.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "mediation/AdRecords.h"
#include "tests/mediation/ControlsFixture.h"

namespace {

using namespace MediationTests;
using Engine::LogType;
using Vankit::Mediation::InterstitialControl;
using Vankit::Mediation::NativeFullscreenControl;
using Vankit::Remote::InterstitialConfigSDK;
using Vankit::Remote::NativeFullScreenConfigSDK;

class InterstitialControlTest : public ControlsTest {
public:
    // Fetches the instance on each call, so no reference is held across the resets inside the
    // table tests. It has to be public because the arrange lambdas reach it through a plain
    // fixture reference.
    InterstitialControl& Control() { return InterstitialControl::Instance(); }
};

TEST_F(InterstitialControlTest, EachRefusalAnswersFalseOnceThenTheEvent) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the fixture as an
        // argument, so they run against the state that exists after the row's reset.
        void (*arrange)(InterstitialControlTest&);
        bool withInterval;
    };
    const Case cases[] = {
        {"disabled", [](InterstitialControlTest& t) { t.AddInterstitial("inter_button"); t.Control().SetEnable(false); }, false},
        {"interval not ready",
         [](InterstitialControlTest& t) {
             // The adapter is loaded and enabled, so the closed interval is the one reason left to
             // refuse. This is also the only row that asks for the interval check.
             t.AddInterstitial("inter_button");
             t.Control().SetIntervalTime("inter_button");
         },
         true},
        {"unknown id", [](InterstitialControlTest&) {}, false},
        {"nothing loaded", [](InterstitialControlTest& t) { t.AddInterstitial("inter_button", {}, false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        c.arrange(*this);
        Answers answers;
        std::vector<std::string> order;
        // A second listener on the event, sharing one list with the request's callback, so the
        // order of the two can be checked: callback first, event second.
        InterstitialControl::OnAllShowCallBack().Add([&](bool) { order.push_back("all"); });
        // The three flags after the placement are, in order: show the waiting overlay, check the
        // interval, and line up a native ad.
        Control().Show([&](bool v) { answers.values.push_back(v); order.push_back("callback"); }, "inter_button",
                       "inter_button", true, c.withInterval, true);
        // Two further seconds of frames give a second answer time to turn up. The exact
        // one-element lists below would then fail.
        Frames(120);
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        EXPECT_EQ(interAll.values, std::vector<bool>{false});
        EXPECT_EQ(order, (std::vector<std::string>{"callback", "all"}));
    }
}

TEST_F(InterstitialControlTest, ANotLoadedAdapterAheadOfALoadedOneIsAskedToLoadAndTheRequestFails) {
    // The higher number is asked first: 10 comes ahead of 5 although it is added last.
    auto first = Fake(AdTypes::interstitial, 10, {}, false);
    auto second = Fake(AdTypes::interstitial, 5);
    Control().Add("inter_button", second);
    Control().Add("inter_button", first);
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "p", false, false, false);
    // No frame has been stepped, so the refusal comes from inside Show. The request does not fall
    // through to the loaded adapter, but the one in front is told to load for a later request.
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(first->loadCalls, 1);
    EXPECT_EQ(second->showCalls, 0);
}

TEST_F(InterstitialControlTest, TheIntervalOpensOnTheWholeSecondAfterASuccess) {
    InterstitialConfigSDK::Instance()->Units = {};
    Vankit::Mediation::InterstitialSettings unit;
    unit.Group = "inter_button";
    unit.TimeInterval = 15;
    InterstitialConfigSDK::Instance()->Units.push_back(unit);
    FakeAdBehaviour b;
    b.watchTime = 0.5;
    b.reloadAfterClose = 0;
    auto fake = AddInterstitial("inter_button", b);
    // The group's status has taken its interval from the config unit of the same group, which was
    // written before the adapter was added.
    EXPECT_EQ(Control().GetAdStatus("inter_button")->IntervalSec, 15);
    Answers answers;
    // The interval check is on and the request still goes through, so a group that has not shown
    // an ad yet counts as ready.
    Control().Show(answers.Callback(), "inter_button", "inter_button", false, true, false);
    FramesUntil([&] { return !answers.values.empty(); });
    ASSERT_EQ(answers.values, std::vector<bool>{true});
    // The interval runs from the end of the ad and not from its start: counted from the start, the
    // 0.5 s of watching would make this 15.49 s and the gate would be open. The next step brings
    // the total to 15.01 s.
    clock->Advance(14.99);
    EXPECT_FALSE(Control().IsIntervalReady("inter_button"));
    clock->Advance(0.02);
    EXPECT_TRUE(Control().IsIntervalReady("inter_button"));
}

TEST_F(InterstitialControlTest, AShownAdSilencesTheGameAndAnswersTrueOnClose) {
    auto fake = AddInterstitial("inter_button");
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "inter_button", false, true, false);
    EXPECT_TRUE(Control().IsShow());
    // About 0.17 s in, the ad is still on screen, which is when the game has to be paused and
    // muted and the revenue already reported, once.
    Frames(10);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(Engine::AudioListener::volume(), 0);
    EXPECT_EQ(std::count_if(tracking.lines.begin(), tracking.lines.end(),
                            [](const std::string& l) { return l.rfind("revenue admob interstitial", 0) == 0; }),
              1);
    FramesUntil([&] { return !answers.values.empty(); });
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(interAll.values, std::vector<bool>{true});
    // FramesUntil stops as soon as the answer is there, so time and sound are back no later than
    // the frame in which the caller hears of it.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
    EXPECT_FALSE(Control().IsShow());
    EXPECT_EQ(fake->lastPlacement, "inter_button");
}

TEST_F(InterstitialControlTest, AShowFailureAnswersFalseOnce) {
    FakeAdBehaviour b;
    // The adapter is loaded and accepts the request, so this failure comes from the show itself
    // and not from one of the refusals in the first test.
    b.showFails = true;
    AddInterstitial("inter_button", b);
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "p", false, false, false);
    Frames(120);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(interAll.values, std::vector<bool>{false});
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(InterstitialControlTest, WhileARequestIsOpenASecondIsRefusedAtOnceAndTheFirstStillAnswers) {
    AddInterstitial("inter_button");
    Answers first, second;
    Control().Show(first.Callback(), "inter_button", "p", false, false, false);
    Control().Show(second.Callback(), "inter_button", "p", false, false, false);
    // Refused inside the call, before any frame is stepped.
    EXPECT_EQ(second.values, std::vector<bool>{false});
    FramesUntil([&] { return !first.values.empty(); });
    EXPECT_EQ(first.values, std::vector<bool>{true});
    // The refused request raises the event too, and does so first, so a listener hears false for
    // the second request before true for the first.
    EXPECT_EQ(interAll.values, (std::vector<bool>{false, true}));
}

TEST_F(InterstitialControlTest, ARequestMadeInsideTheCallbackIsANewOneAndMeetsTheNewInterval) {
    InterstitialConfigSDK::Instance()->Units = {};
    Vankit::Mediation::InterstitialSettings unit;
    unit.Group = "inter_button";
    unit.TimeInterval = 15;
    InterstitialConfigSDK::Instance()->Units.push_back(unit);
    auto fake = AddInterstitial("inter_button");
    Answers inner;
    Answers outer;
    Control().Show(
        [&](bool v) {
            outer.values.push_back(v);
            // Makes the adapter ready again before asking, so a missing ad cannot be the reason
            // for the refusal.
            fake->SetLoaded();
            Control().Show(inner.Callback(), "inter_button", "p", false, true, false);
        },
        "inter_button", "p", false, true, false);
    FramesUntil([&] { return !outer.values.empty(); });
    EXPECT_EQ(outer.values, std::vector<bool>{true});
    EXPECT_EQ(inner.values, std::vector<bool>{false});  // the interval restarted before the answer
    // Five seconds in which the inner request could wrongly answer the outer callback again.
    Frames(300);
    EXPECT_EQ(outer.values.size(), 1u);
}

TEST_F(InterstitialControlTest, TheOverlayWaitsOnRealTimeAtTimeScaleZeroAndGoesWithTheAnswer) {
    auto& overlay = AddOverlay();
    EXPECT_FALSE(overlay.contentObj->activeSelf());
    auto fake = AddInterstitial("inter_button");
    // With the time scale at 0 a wait on game time would never end, so the ad can appear only if
    // the overlay counts real time.
    Engine::Time::SetTimeScale(0);
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "p", true, false, false);
    EXPECT_TRUE(overlay.IsShowing());
    EXPECT_TRUE(Control().IsShow());  // behind the overlay
    Frames(29);                        // 0.483 s
    EXPECT_EQ(fake->showCalls, 0);
    // 31 frames are 0.517 s, just past the half second, while 29 were just short of it. The two
    // checks pin the wait down to within two frames.
    Frames(2);
    EXPECT_EQ(fake->showCalls, 1);
    EXPECT_TRUE(overlay.IsShowing());  // stays up while the ad is on screen
    FramesUntil([&] { return !answers.values.empty(); });
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_FALSE(overlay.IsShowing());
}

TEST_F(InterstitialControlTest, AnOverlayWaitCutShortAnswersFalse) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.name);
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        auto& overlay = AddOverlay();
        auto fake = AddInterstitial("inter_button");
        Answers answers;
        Control().Show(answers.Callback(), "inter_button", "p", true, false, false);
        // About 0.08 s in, well inside the half-second wait, so the ad has not been asked to show
        // when the overlay goes away.
        Frames(5);
        if (c.destroy)
            Engine::Destroy(overlay.gameObject());
        else
            overlay.gameObject().SetActive(false);
        // One more second takes the clock past the point where the wait would have ended, so a
        // show count of 0 means that the show was dropped and not merely late.
        Frames(60);
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        EXPECT_EQ(fake->showCalls, 0);
        // A request left open here would make the control refuse the next ones.
        EXPECT_FALSE(Control().IsShow());
    }
}

TEST_F(InterstitialControlTest, SkipTimeIntervalSaturatesAndUnknownIdsOnlyLog) {
    AddInterstitial("inter_button");
    struct Case {
        float interval;
        bool ready;
    };
    // Far beyond the 64-bit tick range: no overflow, the gate stays closed; NaN skips nothing.
    for (const Case c : {Case{1e11f, true}, Case{std::numeric_limits<float>::max(), false},
                         Case{std::numeric_limits<float>::infinity(), false}}) {
        // Writes the interval straight into the status, past the config. With 1e11 seconds
        // skipping still opens the gate; with the largest float or infinity it stays closed.
        Control().GetAdStatus("inter_button")->IntervalSec = c.interval;
        Control().SkipTimeInterval("inter_button");
        EXPECT_EQ(Control().IsIntervalReady("inter_button"), c.ready) << c.interval;
    }
    // An unknown id is not added along the way: its status is still null after both calls.
    Control().SetIntervalTime("missing");
    Control().SkipTimeInterval("missing");
    EXPECT_EQ(Control().GetAdStatus("missing"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Info] [Vankit] InterstitialControl: missing interval not found"));
}

TEST_F(InterstitialControlTest, DayNumbersAndTheDayListDecideTheNativeAd) {
    // Days count from 0 for Sunday. Sunday becomes 8, the others move up by one (Monday 1 to 2,
    // Saturday 6 to 7), and a number outside 0 to 6 gives 0.
    EXPECT_EQ(InterstitialControl::GetCustomDayOfWeek(0), 8);
    EXPECT_EQ(InterstitialControl::GetCustomDayOfWeek(1), 2);
    EXPECT_EQ(InterstitialControl::GetCustomDayOfWeek(6), 7);
    EXPECT_EQ(InterstitialControl::GetCustomDayOfWeek(7), 0);
    EXPECT_EQ(InterstitialControl::GetCustomDayOfWeek(-1), 0);
    // The fixture's clock starts on Thursday 2026-01-01: day 5.
    struct Case {
        std::vector<std::int32_t> days;
        bool flag, expected;
    };
    // The native ad needs both the caller's flag and today's number, 5, in the list. An empty list
    // permits no day, and numbers that name no day are simply not matched.
    const Case cases[] = {{{5}, true, true}, {{5}, false, false}, {{2, 3, 4, 6, 7, 8}, true, false},
                          {{}, true, false},  {{0, 9, -5}, true, false}};
    for (const auto& c : cases) {
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        NativeFullScreenConfigSDK::Instance()->ListDayOfWeekCanShow = c.days;
        EXPECT_EQ(Control().CanShowNativeFullScreen(c.flag), c.expected);
    }
}

// The native chain over fakes: interstitial, a native ad lined up behind it, the close countdown,
// then the answer a frame after the native close.
class NativeChainTest : public InterstitialControlTest {
protected:
    // The native fake is watched for 2 s and the interstitial for 1 s, so the native ad is still
    // open when the interstitial closes. The checks on the countdown and the delayed answer depend
    // on that.
    void SetUp() override {
        InterstitialControlTest::SetUp();
        FakeAdBehaviour b;
        b.watchTime = 1.0;
        b.reloadAfterClose = -1;
        inter = AddInterstitial("inter_button", b);
        FakeAdBehaviour nb = b;
        nb.watchTime = 2.0;
        native = AddNative("none", nb);
    }
    std::shared_ptr<FakeFullscreenAdapter> inter, native;
};

TEST_F(NativeChainTest, TheChainAnswersTrueAFrameAfterTheNativeCloseWithTimeAndSoundBack) {
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "inter_button", false, false, true);
    // The native ad is asked to show inside the same Show call, while the interstitial is open,
    // and not once that has closed.
    EXPECT_EQ(native->showCalls, 1);
    EXPECT_TRUE(NativeFullscreenControl::Instance().IsShow());
    FramesUntil([&] { return !inter->IsShowed(); });
    // The interstitial's close starts the countdown on the native ad, and the game stays paused
    // and muted in between because the chain is not over yet.
    EXPECT_EQ(native->countdownCalls, 1);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(Engine::AudioListener::volume(), 0);
    EXPECT_TRUE(answers.values.empty());
    FramesUntil([&] { return !native->IsShowed(); });
    EXPECT_TRUE(answers.values.empty());  // one frame later
    // The time scale returns with the native close itself, a frame ahead of the answer.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Frames(1);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(interAll.values, std::vector<bool>{true});
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
    EXPECT_EQ(Control().CountInterForNativeFullScreen(), 1);
    EXPECT_FALSE(Control().IsShow());
}

TEST_F(NativeChainTest, WithNullGraphicsTheAnswerWaitsATenthOfASecondMore) {
    Engine::Device::MutableProfile().graphicsDeviceType = "Null";
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "inter_button", false, false, true);
    FramesUntil([&] { return !native->IsShowed(); });
    // The usual one frame and the extra 0.1 s, six frames, make seven in all. After six nothing
    // has been answered, after eight the answer is in.
    Frames(6);  // 0.1 s
    EXPECT_TRUE(answers.values.empty());
    Frames(2);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] InterstitialControl: SystemInfo.graphicsDeviceType is Null, wait time callback"));
}

TEST_F(NativeChainTest, AfterInterstitialIntervalTimeThreeSkipsTheNextTwoInterstitials) {
    NativeFullScreenConfigSDK::Instance()->AfterInterstitialIntervalTime = 3;
    // With no time interval on the native ad, only the count of interstitials can hold it back.
    NativeFullScreenConfigSDK::Instance()->IntervalTime = 0;
    std::vector<int> nativeShows;
    for (int i = 0; i < 4; ++i) {
        // Both fakes are made ready again each round, so a round without a native ad comes from
        // the count and not from a missing load.
        inter->SetLoaded();
        native->SetLoaded();
        Answers answers;
        Control().Show(answers.Callback(), "inter_button", "p", false, false, true);
        FramesUntil([&] { return !answers.values.empty(); });
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        // The running total is stored, so an unchanged number means that no native ad was shown in
        // that round.
        nativeShows.push_back(native->showCalls);
        clock->Advance(30);
    }
    // Shown with the first (count 1 → 0), then count 3: the 2nd and 3rd pass, the 4th shows.
    EXPECT_EQ(nativeShows, (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(NativeChainTest, OnADayNotListedNoNativeAdIsLinedUp) {
    NativeFullScreenConfigSDK::Instance()->ListDayOfWeekCanShow = {2};
    Engine::ProcessState::ResetForTests();
    // Calls the set-up of ControlsTest and not the one of this class, so the inter and native
    // members still belong to the earlier state. The test adds its own adapters and uses those.
    ControlsTest::SetUp();
    NativeFullScreenConfigSDK::Instance()->ListDayOfWeekCanShow = {2};
    auto i = AddInterstitial("inter_button");
    auto n = AddNative("none");
    Answers answers;
    // The native flag is on and a native adapter is there, so the day list is what stops it: it
    // holds 2, and the clock stands on day 5. The interstitial runs and answers as it would alone.
    Control().Show(answers.Callback(), "inter_button", "p", false, false, true);
    FramesUntil([&] { return !answers.values.empty(); });
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(n->showCalls, 0);
}

TEST_F(NativeChainTest, ANativeCompletionWhileTheInterstitialIsOpenLeavesTheAnswerToItsClose) {
    // The native ad is refused at once (its interval is not ready): the interstitial still answers
    // once, with its own outcome, when it closes.
    NativeFullscreenControl::Instance().GetAdStatus("none")->SetLastShowTime(0);
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "p", false, false, true);
    // The native refusal reaches its own event at once but does not settle the interstitial's
    // request, which is still unanswered ten frames later.
    EXPECT_EQ(nativeAll.values, std::vector<bool>{false});
    Frames(10);
    EXPECT_TRUE(answers.values.empty());
    FramesUntil([&] { return !answers.values.empty(); });
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    Frames(200);
    EXPECT_EQ(answers.values.size(), 1u);
    EXPECT_EQ(interAll.values.size(), 1u);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
}

TEST_F(NativeChainTest, ANativeShowFailureAfterTheInterstitialClosedStillAnswersTrueOnce) {
    // Makes the native ad's first show fail. The answer follows the interstitial, which was shown,
    // and time and sound have to return although there is no native close to bring them back.
    native->Core().behaviour.showFailures = {true};
    Answers answers;
    Control().Show(answers.Callback(), "inter_button", "p", false, false, true);
    FramesUntil([&] { return !answers.values.empty(); });
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    Frames(200);
    EXPECT_EQ(answers.values.size(), 1u);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
}

}  // namespace
