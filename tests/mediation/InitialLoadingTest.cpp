// The ad manager's initial loading: one unit of each format, then the rest, one at a time, each
// through its control's start-up load.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mediation/AdRecords.h"
#include "tests/mediation/ControlsFixture.h"

namespace {

using namespace MediationTests;
using Engine::LogType;
using Vankit::Mediation::InterstitialControl;
using Vankit::Mediation::InterstitialSettings;
using Vankit::Remote::InterstitialConfigSDK;
using Vankit::Remote::LoadAdsConfigSDK;

// Builds the full line as the log records it, so the checks below quote only the text after the
// mediation prefix.
std::string Info(const std::string& text) { return "[Mediation] [Info] " + text; }

class InitialLoadingTest : public ControlsTest {
public:
    // An interstitial unit of `network` under `group`, and a fake adapter registered for it.
    std::shared_ptr<FakeFullscreenAdapter> Unit(const std::string& group, FakeAdBehaviour b = {},
                                                MediationType network = MediationType::admob, bool loadOnStart = true) {
        // The unit's position in Units is the number the loader logs, so the order of Unit calls
        // in a test decides which unit is 0, 1 or 2, and units of other networks or with
        // LoadOnStart off still take a number.
        InterstitialSettings unit;
        unit.Group = group;
        unit.Mediation = network;
        unit.LoadOnStart = loadOnStart;
        InterstitialConfigSDK::Instance()->Units.push_back(unit);
        auto fake = std::make_shared<FakeFullscreenAdapter>(AdTypes::interstitial, network, 0, b);
        // A unit without a group gets a config entry and a fake but no place in the control, since
        // there is no id to add it under. The fake is still filed under the empty name.
        if (!group.empty()) InterstitialControl::Instance().Add(group, fake);
        fakes[group] = fake;
        return fake;
    }
    // Runs `frames` frames and notes the engine time of each fake's first load call.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The check runs before the frame is stepped, so a load made inside Start is noted at
            // the start time itself. A load made in the last frame of a run is not noted, and
            // times are exact only to one frame, about 0.017 s.
            for (const auto& [group, fake] : fakes)
                if (fake->loadCalls > 0 && !firstLoad.count(group)) firstLoad[group] = clock->Monotonic();
            Frames(1);
        }
    }
    void Start(MediationType network = MediationType::admob) {
        // The routine runs on the manager and Start returns without waiting for it to finish, so a
        // test has to step frames, and two calls give two routines running at once.
        manager->StartRoutine(manager->LoadInitialAdsCoroutine(network));
    }
    std::map<std::string, std::shared_ptr<FakeFullscreenAdapter>> fakes;
    std::map<std::string, double> firstLoad;
};

TEST_F(InitialLoadingTest, PassOneLoadsTheFirstUnitAndPassTwoTheRestInOrder) {
    LoadAdsConfigSDK::Instance()->LoadPriority = {AdTypes::interstitial};
    Unit("a");
    Unit("b");
    Unit("c");
    Unit("other", {}, MediationType::max);
    Unit("later", {}, MediationType::admob, false);
    const double t0 = clock->Monotonic();
    Start();
    Run(180);
    // Stops the test unless exactly a, b and c were loaded. The lookups below use the map's
    // operator[], which would quietly insert a time of 0 for a missing name.
    ASSERT_EQ(firstLoad.size(), 3u);
    EXPECT_LT(firstLoad["a"], firstLoad["b"]);
    EXPECT_LT(firstLoad["b"], firstLoad["c"]);
    EXPECT_EQ(fakes["other"]->loadCalls, 0);
    EXPECT_EQ(fakes["later"]->loadCalls, 0);
    // Each load reports after 0.1 s: seen at the first poll, then the 0.25 s pause.
    EXPECT_NEAR(firstLoad["a"] - t0, 0.0, 1e-9);
    // 0.1 s until the poll that sees the report plus the 0.25 s pause makes 0.35 s. The tolerance
    // of 0.02 covers one frame of rounding.
    EXPECT_NEAR(firstLoad["b"] - firstLoad["a"], 0.35, 0.02);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] First Interstitial - admob unit 0 loaded")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Interstitial - admob unit 2 loaded")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Load remaining ads for admob")));
    // One mark pair and one ad_load report per unit load.
    const auto count = [&](const std::string& prefix) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The space that ends each prefix keeps a group such as "a" from matching a longer name.
        return std::count_if(tracking.lines.begin(), tracking.lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("load admob interstitial admob start_load_inter_milestone_a "), 1);
    EXPECT_EQ(count("load admob interstitial admob end_load_inter_milestone_a "), 1);
    EXPECT_EQ(count("load admob interstitial admob a "), 1);
}

TEST_F(InitialLoadingTest, AUnitThatNeverReportsIsWaitedForFivePolls) {
    LoadAdsConfigSDK::Instance()->LoadPriority = {AdTypes::interstitial};
    FakeAdBehaviour silent;
    // Far longer than the 240 frames (4 s) of the run, so the unit's wait can end only by running
    // out of polls.
    silent.loadLatency = 100;
    Unit("a");
    Unit("b", silent);
    Unit("c");
    Start();
    Run(240);
    // The tolerance also shows that a wait which ran out is not followed by the 0.25 s pause: with
    // it, c would start about 0.75 s after b.
    EXPECT_NEAR(firstLoad["c"] - firstLoad["b"], 0.5, 0.1);  // five polls, each whole frames
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] Interstitial - admob unit 1 loaded")));
}

TEST_F(InitialLoadingTest, ALateReportOfOneUnitNeverEndsTheNextUnitsWait) {
    LoadAdsConfigSDK::Instance()->LoadPriority = {AdTypes::interstitial};
    FakeAdBehaviour late;
    // If b is asked at time 0, its wait ends near 0.5 s and c is asked then. The report at 0.7 s
    // therefore falls about 0.2 s into c's wait.
    late.loadLatency = 0.7;  // after its own wait ran out, inside the next unit's
    FakeAdBehaviour silent;
    silent.loadLatency = 100;
    Unit("a");
    Unit("b", late);
    Unit("c", silent);
    Unit("d");
    Start();
    Run(300);
    // c never reports: d starts five polls after c, whatever b reported meanwhile.
    EXPECT_NEAR(firstLoad["d"] - firstLoad["c"], 0.5, 0.1);
    // Unit 1 did load, but only after its own wait had ended, so no line is written for it. A line
    // for unit 2 would mean that b's report had been credited to c.
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] Interstitial - admob unit 1 loaded")));
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] Interstitial - admob unit 2 loaded")));
}

TEST_F(InitialLoadingTest, FormatsWithoutALoaderAndAnEmptyPriorityLoadNothing) {
    struct Case {
        std::vector<AdTypes> priority;
        bool loads;
    };
    const Case cases[] = {
        {{AdTypes::none, AdTypes::native, AdTypes::audio, AdTypes::pubscale, AdTypes::rewarded_inter}, false},
        {{}, false},
        {{AdTypes::none, AdTypes::interstitial}, true},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh set-up. The two maps belong to the test object and not to
        // the process state, so they are cleared by hand as well.
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        fakes.clear();
        firstLoad.clear();
        LoadAdsConfigSDK::Instance()->LoadPriority = c.priority;
        Unit("a");
        Start();
        // In the last row a format without a loader comes ahead of the interstitial, and two
        // frames are enough to reach the load only if that format costs no polling time.
        Run(2);  // skipped formats take no wait
        EXPECT_EQ(fakes["a"]->loadCalls > 0, c.loads);
    }
}

TEST_F(InitialLoadingTest, AUnitWithoutAGroupIsSkippedWithAWarning) {
    LoadAdsConfigSDK::Instance()->LoadPriority = {AdTypes::interstitial};
    Unit("");
    Unit("b");
    Start();
    Run(60);
    EXPECT_TRUE(log->Has(LogType::Warning, "[Mediation] [Warning] [Vankit] InterstitialConfigSDK unit 0 has no Group, skipped"));
    // Pass one moves on to b when unit 0 is skipped, and pass two does not load b again, hence one
    // call and the word "First" with number 1.
    EXPECT_EQ(fakes["b"]->loadCalls, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] First Interstitial - admob unit 1 loaded")));
}

TEST_F(InitialLoadingTest, TwoNetworksLoadSideBySideEachItsOwnUnits) {
    LoadAdsConfigSDK::Instance()->LoadPriority = {AdTypes::interstitial};
    Unit("a");
    Unit("m", {}, MediationType::max);
    Start(MediationType::admob);
    Start(MediationType::max);
    // Two frames are about 0.03 s, less than the 0.1 s a fake takes to report. Had max waited for
    // admob's routine, m would not have been asked yet.
    Run(2);
    EXPECT_EQ(fakes["a"]->loadCalls, 1);
    EXPECT_EQ(fakes["m"]->loadCalls, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Load first ads for max")));
}

TEST_F(InitialLoadingTest, ANetworkThatStartsLoadsEveryFormatThroughItsControl) {
    // The default priority: every format, banners four times per pass.
    auto banner = std::make_shared<FakeBannerAdapter>("none", MediationType::admob, 0);
    Vankit::Mediation::BannerSettings unit;
    unit.Group = "none";
    Vankit::Remote::BannerConfigSDK::Instance()->Units = {unit};
    Vankit::Mediation::BannerControl::Instance().Add("none", banner);
    Vankit::Mediation::RewardedSettings rewarded;
    rewarded.Group = "none";
    Vankit::Remote::RewardedVideoConfigSDK::Instance()->Units = {rewarded};
    auto reward = Fake(AdTypes::rewarded, 0, {}, false);
    Vankit::Mediation::RewardControl::Instance().Add("none", reward);
    // Reports the network as started instead of calling Start, so the manager itself has to set
    // off the loading.
    manager->MediationAdapterInitializeDone(MediationType::admob, true);
    Frames(120);
    // The single unit is used up in pass one, so pass two adds no further calls and the count
    // stays at four.
    EXPECT_EQ(banner->loadCalls, 4);  // once per banner-family format: the banner load decides
    EXPECT_EQ(reward->loadCalls, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] First Banner - admob unit 0 loaded")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] First Rewarded - admob unit 0 loaded")));
}

}  // namespace
