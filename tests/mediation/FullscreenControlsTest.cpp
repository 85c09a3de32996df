// The native full-screen, rewarded and audio controls over fake adapters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "mediation/AdRecords.h"
#include "mediation/AudioControl.h"
#include "tests/mediation/ControlsFixture.h"

namespace {

using namespace MediationTests;
using Engine::LogType;
using Vankit::Mediation::AudioControl;
using Vankit::Mediation::InterstitialControl;
using Vankit::Mediation::NativeFullscreenControl;
using Vankit::Mediation::RewardControl;
using Vankit::Remote::RewardedVideoConfigSDK;

// Expected lines are compared with their full prefix, so the category and level are checked along
// with the text.
std::string Info(const std::string& text) { return "[Mediation] [Info] " + text; }

class FullscreenControlsTest : public ControlsTest {};

TEST_F(FullscreenControlsTest, IdHaveLoadedAnswersTheFirstGroupWithALoadedAdapter) {
    auto& native = NativeFullscreenControl::Instance();
    auto a = AddNative("first", {}, false);
    auto b = AddNative("second", {}, true);
    EXPECT_EQ(native.IdHaveLoaded(), "second");
    // "second" was the answer while it alone was loaded. Once "first" has an ad too it takes
    // precedence, although it loaded later.
    a->SetLoaded();
    EXPECT_EQ(native.IdHaveLoaded(), "first");
    a->SetLoaded(false);
    b->SetLoaded(false);
    EXPECT_EQ(native.IdHaveLoaded(), "");
}

TEST_F(FullscreenControlsTest, NativeShowsAnswerOnceAndRefusalsAnswerFalse) {
    auto& native = NativeFullscreenControl::Instance();
    FakeAdBehaviour b;
    // The number of loads is checked at the end, so a reload by the fake itself after the close
    // would spoil the count.
    b.reloadAfterClose = -1;
    auto fake = AddNative("none", b);
    EXPECT_EQ(native.GetAdStatus("none")->IntervalSec, 10);
    Answers first;
    native.Show(first.Callback(), "none", 0);
    EXPECT_TRUE(native.IsShow());
    Frames(10);
    // Called while the ad is on screen; with no unit shown, this call logs an error, as a later
    // test checks.
    native.StartCountdown();
    FramesUntil([&] { return !first.values.empty(); });
    EXPECT_EQ(first.values, std::vector<bool>{true});
    // Within the interval, a loaded ad is refused; a registered id with nothing loaded starts a load
    // and answers false; an unknown id answers false.
    fake->SetLoaded();
    Answers second, third, fourth;
    native.Show(second.Callback(), "none", 0);
    // Unloading the fake changes the reason for the refusal: the request before met the interval,
    // this one finds nothing to show and starts a load.
    fake->SetLoaded(false);
    native.Show(third.Callback(), "none", 0);
    native.Show(fourth.Callback(), "missing", 0);
    EXPECT_EQ(second.values, std::vector<bool>{false});
    EXPECT_EQ(third.values, std::vector<bool>{false});
    EXPECT_EQ(fourth.values, std::vector<bool>{false});
    EXPECT_TRUE(log->Has(LogType::Log, "[Vankit] NativeFullscreenControl: Show: none is not loaded, load again"));
    // The one load comes from the third request. The refusal by the interval did not start any.
    EXPECT_EQ(fake->loadCalls, 1);
    // The event hears each of the four requests, refusals included, in order.
    EXPECT_EQ(nativeAll.values, (std::vector<bool>{true, false, false, false}));
}

TEST_F(FullscreenControlsTest, ANativePresentFailureAnswersFalseOnceWithoutAShowCallback) {
    auto& native = NativeFullscreenControl::Instance();
    FakeAdBehaviour b;
    b.showFails = true;
    AddNative("none", b);
    Answers answers;
    native.Show(answers.Callback(), "none", 0);
    // Runs well past the failure, so a second answer would have time to arrive and be noticed.
    Frames(200);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(nativeAll.values, std::vector<bool>{false});
    // A failed show does not start the interval.
    EXPECT_TRUE(native.GetAdStatus("none")->IsIntervalReady());
}

TEST_F(FullscreenControlsTest, NativeLoadSwitchedOffAnswersTrueButTheStartUpLoadStillLoads) {
    auto& native = NativeFullscreenControl::Instance();
    auto fake = AddNative("none", {}, false);
    native.SetEnable(false);
    Answers load;
    native.Load("none", load.Callback());
    // Switched off, Load still answers, and with true, so a caller waiting for the answer can go
    // on. The adapter is not touched.
    EXPECT_EQ(load.values, std::vector<bool>{true});
    EXPECT_EQ(fake->loadCalls, 0);
    Answers startUp;
    // The start-up path does not look at the switch: the adapter is really loaded, and the answer
    // needs a few frames.
    native.LoadByMediationType("none", startUp.Callback(), MediationType::admob);
    Frames(10);
    EXPECT_EQ(startUp.values, std::vector<bool>{true});
    native.StartCountdown();
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] NativeFullscreenControl: Start countdown: No unit showed"));
}

TEST_F(FullscreenControlsTest, TheLoadingWalkMovesToTheNextAdapterWhenOneGivesUp) {
    FakeAdBehaviour failing;
    failing.fill = false;
    failing.retryCount = 2;
    failing.retryBackoff = 0.1;
    auto first = Fake(AdTypes::rewarded, 10, failing, false);
    auto second = Fake(AdTypes::rewarded, 5, {}, false);
    // Added in the opposite order on purpose: the walk starts with priority 10, so order comes
    // from the priority and not from the calls to Add.
    RewardControl::Instance().Add("none", second);
    RewardControl::Instance().Add("none", first);
    RewardControl::Instance().Load("none");
    EXPECT_EQ(first->loadCalls, 1);
    // The walk asks one adapter at a time; the second waits until the first has given up.
    EXPECT_EQ(second->loadCalls, 0);
    FramesUntil([&] { return second->IsLoaded(); }, 200);
    // Two attempts, matching retryCount, and then the walk moved on.
    EXPECT_EQ(first->loadCalls, 2);
    EXPECT_TRUE(second->IsLoaded());
}

TEST_F(FullscreenControlsTest, RewardAnswersWhetherTheRewardWasEarned) {
    struct Case {
        bool earned;
        // An earned reward also starts the interval of the interstitials, so none follows right
        // after it. A reward that was not earned leaves them ready.
        bool interstitialReadyAfter;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.earned);
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        AddInterstitial("inter_button");
        // A known interval above zero, so a started one is visible as not ready.
        InterstitialControl::Instance().GetAdStatus("inter_button")->IntervalSec = 15;
        FakeAdBehaviour b;
        b.reward = c.earned;
        auto fake = Fake(AdTypes::rewarded, 0, b);
        RewardControl::Instance().Add("none", fake);
        Answers answers;
        RewardControl::Instance().Show(answers.Callback(), "none", "");
        EXPECT_TRUE(RewardControl::Instance().IsShow());
        Frames(10);
        // The game's sound is muted while the ad is on screen and is back at full volume when the
        // answer has arrived.
        EXPECT_EQ(Engine::AudioListener::volume(), 0);
        FramesUntil([&] { return !answers.values.empty(); });
        EXPECT_EQ(answers.values, std::vector<bool>{c.earned});
        EXPECT_EQ(rewardAll.values, std::vector<bool>{c.earned});
        EXPECT_EQ(Engine::AudioListener::volume(), 1);
        EXPECT_EQ(InterstitialControl::Instance().IsIntervalReady("inter_button"), c.interstitialReadyAfter);
        // The rewarded unit's own interval follows the same rule: it starts after an earned reward
        // and not otherwise.
        EXPECT_EQ(RewardControl::Instance().GetAdStatus("none")->IsIntervalReady(), !c.earned);
    }
}

TEST_F(FullscreenControlsTest, RewardRefusalsAnswerBeforeTheirLine) {
    RewardedVideoConfigSDK::Instance()->IntervalTime = 0.5f;
    auto fake = Fake(AdTypes::rewarded, 0);
    RewardControl::Instance().Add("none", fake);
    // The record holds half a second, but the unit gets a whole one, so the fraction does not turn
    // into no interval.
    EXPECT_EQ(RewardControl::Instance().GetAdStatus("none")->IntervalSec, 1);
    // Starts the interval without showing an ad, so the request below is refused although its
    // adapter is loaded.
    RewardControl::Instance().SetIntervalTime("none");
    const std::string line = Info("[Vankit] RewardControl: none is not interval ready");
    // Starts as true so that a callback that is never called fails the test. Inside the callback
    // it becomes false, because the line is not logged yet at that moment.
    bool lineBeforeAnswer = true;
    RewardControl::Instance().Show([&](bool) { lineBeforeAnswer = log->Has(LogType::Log, line); }, "none", "");
    EXPECT_FALSE(lineBeforeAnswer);
    EXPECT_TRUE(log->Has(LogType::Log, line));
    RewardControl::Instance().Show("missing", "");  // no gate: the interval test refuses it
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] RewardControl: missing interval not found")));
    EXPECT_EQ(rewardAll.values, (std::vector<bool>{false, false}));
    RewardControl::Instance().SetIntervalTime("unknown");  // only logs
    EXPECT_EQ(RewardControl::Instance().GetAdStatus("unknown"), nullptr);
    // Moves the clock by the full interval of 1 second without running frames, after which the
    // same request is accepted.
    clock->Advance(1.0);
    Answers later;
    RewardControl::Instance().Show(later.Callback(), "none", "");
    EXPECT_TRUE(RewardControl::Instance().IsShow());
}

TEST_F(FullscreenControlsTest, StartUpLoadsNeedAnIdleAdapterOfTheNetwork) {
    auto busy = Fake(AdTypes::rewarded, 0, {}, false);
    RewardControl::Instance().Add("none", busy);
    // Leaves the adapter in the middle of a request, so it is not idle when the start-up load
    // looks for one.
    busy->Load();  // requesting
    Answers none, missing;
    RewardControl::Instance().LoadByMediationType("none", none.Callback(), MediationType::admob);
    RewardControl::Instance().LoadByMediationType("missing", missing.Callback(), MediationType::admob);
    // Shares its recorder with the first call, so the empty list below covers both: the busy admob
    // adapter and the network that has no adapter here.
    RewardControl::Instance().LoadByMediationType("none", none.Callback(), MediationType::max);
    EXPECT_TRUE(none.values.empty());
    // An unknown id is answered at once, while the two calls for a known id stay silent.
    EXPECT_EQ(missing.values, std::vector<bool>{false});
}

TEST_F(FullscreenControlsTest, AddRefusesANullAdapterOrAnEmptyId) {
    InterstitialControl::Instance().Add("", Fake(AdTypes::interstitial));
    InterstitialControl::Instance().Add("inter_button", nullptr);
    // A refused Add creates no unit, so the status stays null, and the error line says which
    // argument was at fault.
    EXPECT_EQ(InterstitialControl::Instance().GetAdStatus(""), nullptr);
    EXPECT_EQ(InterstitialControl::Instance().GetAdStatus("inter_button"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] InterstitialControl: Add refused: empty id"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[Mediation] [Error] [Vankit] InterstitialControl: Add refused: no adapter for id inter_button"));
}

// A recording audio adapter.
class FakeAudio : public Vankit::Mediation::IAudioAdapter {
public:
    Vankit::Core::AdTypes Type() const override { return AdTypes::audio; }
    MediationType NetworkType() const override { return MediationType::admob; }
    const std::shared_ptr<Vankit::Mediation::AdTypesSetting>& Settings() const override { return settings_; }
    int Priority() const override { return 0; }
    void SetPriority(int) override {}
    bool IsRequestingLoad() const override { return false; }
    bool IsRequestingShow() const override { return false; }
    void Create() override {}
    void Destroy() override { ++destroys; }
    // Counts the call and reports nothing. The callback setters below drop what they are given, so
    // no load result ever comes from this fake.
    void Load() override { ++loads; }
    void Resume() override {}
    void SetActionRequestSuccess(Vankit::Mediation::AdAction) override {}
    void SetActionRequestFailed(Vankit::Mediation::AdAction) override {}
    void SetActionLoadRequest(Vankit::Mediation::AdAction) override {}
    void SetActionLoadSuccess(Vankit::Mediation::AdAction) override {}
    void SetActionLoadFailure(Vankit::Mediation::AdAction) override {}
    void SetActionShowRequest(Vankit::Mediation::AdAction) override {}
    void SetActionShowing(Vankit::Mediation::AdAction) override {}
    void SetActionShowSuccess(Vankit::Mediation::AdAction) override {}
    void SetActionShowFailure(Vankit::Mediation::AdAction) override {}
    void SetActionClicked(Vankit::Mediation::AdAction) override {}
    void SetActionClosed(Vankit::Mediation::AdAction) override {}
    void SetActionDestroy(Vankit::Mediation::AdAction) override {}
    // Answers inside the call, so tests need no frames; an empty callback is allowed.
    void Show(Vankit::Mediation::AdResult callback) override {
        ++shows;
        if (callback) callback(true);
    }
    int loads = 0, shows = 0, destroys = 0;

private:
    // Stays null. Settings returns a reference, so it needs an object that lives as long as the
    // adapter.
    std::shared_ptr<Vankit::Mediation::AdTypesSetting> settings_;
};

TEST_F(FullscreenControlsTest, AudioKeysByNetworkAndIdAndFallsBackToAnotherStartedNetwork) {
    auto& audio = AudioControl::Instance();
    auto first = std::make_shared<FakeAudio>();
    auto second = std::make_shared<FakeAudio>();
    audio.Add(MediationType::admob, "a", first);
    // The same network and id again: the second adapter takes the place of the first, so one unit
    // remains and later calls reach the second.
    audio.Add(MediationType::admob, "a", second);
    EXPECT_EQ(audio.Units().size(), 1u);
    Answers shown, missing, load;
    audio.Show(shown.Callback(), MediationType::max, "a");  // admob has a start result
    EXPECT_EQ(second->shows, 1);
    EXPECT_EQ(first->shows, 0);
    EXPECT_EQ(shown.values, std::vector<bool>{true});
    // No network has a unit "b", so the fallback finds nothing and the answer is false.
    audio.Show(missing.Callback(), MediationType::max, "b");
    EXPECT_EQ(missing.values, std::vector<bool>{false});
    audio.Load(MediationType::admob, "a", load.Callback());
    EXPECT_EQ(second->loads, 1);
    // The load reached the adapter, and the caller waits for a result that this fake does not
    // report. The unknown id below is answered at once.
    EXPECT_TRUE(load.values.empty());
    audio.Load(MediationType::admob, "b", load.Callback());
    EXPECT_EQ(load.values, std::vector<bool>{false});
    audio.Remove(MediationType::admob, "a");
    // Remove also destroys the adapter, once.
    EXPECT_EQ(second->destroys, 1);
    EXPECT_EQ(audio.UnitShowed(), nullptr);
    // An empty id and a null adapter are both refused, so the map stays empty after the removal.
    audio.Add(MediationType::admob, "", first);
    audio.Add(MediationType::admob, "c", nullptr);
    EXPECT_TRUE(audio.Units().empty());
}

}  // namespace

namespace {

using namespace MediationTests;
using Vankit::Mediation::InterstitialControl;
using Vankit::Mediation::RewardControl;

class HostileCallerTest : public ControlsTest {};

// Callers that tear the control's state down from inside its own answers.
TEST_F(HostileCallerTest, ClearingAndDestroyingInsideTheAnswerLeavesTheControlsSound) {
    auto inter = AddInterstitial("inter_button");
    Answers answers;
    // The callback destroys, clears and removes the very unit whose answer is being delivered. The
    // control must not depend on that unit still being registered once the callback returns.
    InterstitialControl::Instance().Show(
        [&](bool v) {
            answers.values.push_back(v);
            InterstitialControl::Instance().Destroy("inter_button");
            InterstitialControl::Instance().ClearAllUnits();
            InterstitialControl::Instance().Remove("inter_button");
        },
        "inter_button", "p", false, false, false);
    FramesUntil([&] { return !answers.values.empty(); });
    // Lets work that was still pending for the removed ad run against the emptied control.
    Frames(120);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_FALSE(InterstitialControl::Instance().IsShow());
    Answers after;
    InterstitialControl::Instance().Show(after.Callback(), "inter_button", "p", false, false, false);
    // The control still works after the teardown, and the id is now simply unknown.
    EXPECT_EQ(after.values, std::vector<bool>{false});

    auto reward = Fake(AdTypes::rewarded, 0);
    RewardControl::Instance().Add("none", reward);
    Answers rewarded;
    RewardControl::Instance().Show([&](bool v) { rewarded.values.push_back(v); RewardControl::Instance().ClearAllUnits(); },
                                   "none", "");
    // Removing the unit does not cancel the ad on screen: its answer still arrives, and the
    // callback then clears a control that is already empty.
    RewardControl::Instance().Remove("none");  // while its ad is on screen
    FramesUntil([&] { return !rewarded.values.empty(); });
    EXPECT_EQ(rewarded.values, std::vector<bool>{true});
}

TEST_F(HostileCallerTest, AnAdapterThatAnswersTwiceIsHeardOnce) {
    // A show callback kept by a faulty adapter and called again after the close.
    struct Twice : FakeFullscreenAdapter {
        using FakeFullscreenAdapter::FakeFullscreenAdapter;
        void Show(Vankit::Mediation::AdResult onComplete, const std::string& placement,
                  Vankit::Mediation::AdResult onRequestShow, float delay) override {
            // Copied before the next line moves the callback away; afterwards onComplete can no
            // longer be relied on.
            kept = onComplete;
            FakeFullscreenAdapter::Show(std::move(onComplete), placement, std::move(onRequestShow), delay);
        }
        // Outlives the show, so the test can call it again after the ad has been answered.
        Vankit::Mediation::AdResult kept;
    };
    auto fake = std::make_shared<Twice>(AdTypes::interstitial, MediationType::admob, 0);
    fake->SetLoaded();
    InterstitialControl::Instance().Add("inter_button", fake);
    Answers answers;
    InterstitialControl::Instance().Show(answers.Callback(), "inter_button", "p", false, false, false);
    FramesUntil([&] { return !answers.values.empty(); });
    // Both late calls are ignored, whether they contradict the first answer or repeat it. The
    // caller and the event each keep the single true from the real close.
    fake->kept(false);
    fake->kept(true);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(interAll.values, std::vector<bool>{true});
}

}  // namespace
