// The seeded reliability run over random fakes. The fixed-seed test runs in ctest; `make soak`
// runs the disabled soak test over a range of seeds (PALEWICK_SOAK_SEEDS "first-last",
// PALEWICK_SOAK_REQUESTS) and prints the first broken rule with its seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "mediation/AdRecords.h"
#include "tests/mediation/ControlsFixture.h"
#include "tests/support/AdReliability.h"
#include "tests/support/FakeMediation.h"

namespace {

using namespace MediationTests;
using namespace Vankit::Remote;
using Vankit::Mediation::BannerSettings;
using Vankit::Mediation::BannerType;

// Each run builds its own world inside RunSeed, so one test body can play many seeds one after
// another.
class AdReliabilityTest : public ControlsTest {
public:
    // Records with one unit per format, random fakes behind them, the overlay and the resume
    // checker on "Ads", and the initial loading started.
    TestSupport::AdReliabilityResult RunSeed(std::uint32_t seed, long requests) {
        // gtest has already called SetUp once before the test body. The process state is reset and
        // SetUp repeated so that a seed in the soak loop starts from fresh records and controls,
        // not from what the seed before it left.
        Engine::ProcessState::ResetForTests();
        ControlsTest::SetUp();
        log.reset();  // thousands of requests: keep no capture
        // The tracked revenue is counted from this list further down, so lines of an earlier run
        // must not remain in it.
        tracking.lines.clear();
        Engine::Log::SetEnabled(false);
        InterstitialConfigSDK::Instance()->Units = {Unit<Vankit::Mediation::InterstitialSettings>("inter_button", 1)};
        RewardedVideoConfigSDK::Instance()->Units = {Unit<Vankit::Mediation::RewardedSettings>("none", 1)};
        NativeFullScreenConfigSDK::Instance()->Units = {Unit<Vankit::Mediation::NativeFullScreenSettings>("none", 1)};
        NativeFullScreenConfigSDK::Instance()->IntervalTime = 1;
        AppOpenConfigSDK::Instance()->Units = {Unit<Vankit::Mediation::AppOpenSettings>("app_resume", 1)};
        AppOpenConfigSDK::Instance()->IntervalTime = 2;
        BannerConfigSDK::Instance()->Units = {Banner("none", BannerType::banner), Banner("native", BannerType::native_banner),
                                              Banner("mrec", BannerType::mrec)};
        TestSupport::FakeAdapterFactory factory(MediationType::admob);
        auto& b = factory.behaviour;
        // The reference edits the factory's own behaviour, and all values are set before the
        // adapters are created below.
        b.seed = seed;
        b.minLatency = 0.02;
        b.maxLatency = 0.2;
        b.minWatch = 0.05;
        b.maxWatch = 0.4;
        b.retryBackoff = 0.2;
        b.reloadAfterClose = 0.3;
        b.fillRate = 0.85f;
        b.showFailRate = 0.1f;
        factory.CreateAndRegisterAdapters(false);
        AddOverlay();
        world().CreateObject("Checker").AddComponent<Vankit::Mediation::AppResumeChecker>();
        manager->StartRoutine(manager->LoadInitialAdsCoroutine(MediationType::admob));
        Frames(60);

        // The driver sees the world through these hooks alone: it advances time by a frame,
        // reaches the fakes by type, and compares two counts taken at opposite ends, impressions
        // at the adapters and revenue lines at the tracker.
        TestSupport::AdReliabilityWorld w;
        w.frame = [this] { Frames(1); };
        for (const auto& fake : factory.fullscreenFakes) w.adapters.emplace_back(fake->Type(), fake);
        // This hook refers to the local factory, so it is valid while RunSeed runs. The driver
        // holding it is a temporary that is gone before the function returns.
        w.impressions = [&factory] {
            long n = 0;
            for (const auto& fake : factory.fullscreenFakes) n += fake->impressions;
            return n;
        };
        w.paidTracked = [this] {
            long n = 0;
            // A prefix test: "revenue 0.5" is found at position 0 and adds 1, while "ad revenue
            // 0.5" adds 0.
            for (const auto& line : tracking.lines) n += line.rfind("revenue ", 0) == 0;
            return n;
        };
        auto result = TestSupport::AdReliabilityDriver(std::move(w), seed).Run(requests);
        Engine::Log::SetEnabled(true);
        return result;
    }

private:
    template <class S>
    static S Unit(const std::string& group, int interval) {
        S unit;
        unit.Group = group;
        unit.TimeInterval = interval;
        return unit;
    }
    static BannerSettings Banner(const std::string& group, BannerType type) {
        BannerSettings unit;
        unit.Group = group;
        unit.bannerType = type;
        return unit;
    }
};

TEST_F(AdReliabilityTest, TenThousandSeededRequestsAreEachAnsweredOnceWithNoAdsOverlapping) {
    const auto result = RunSeed(20260101, 10000);
    EXPECT_TRUE(result.ok()) << result.broken;
    EXPECT_EQ(result.requests, 10000);
    // The last two checks prove that the run reached app-open requests and immediate refusals;
    // without them a run that never got there would pass too.
    EXPECT_GT(result.appOpenRequests, 0);
    EXPECT_GT(result.refusedAtOnce, 0);
}

// The DISABLED_ prefix makes gtest skip this test unless disabled tests are asked for.
TEST_F(AdReliabilityTest, DISABLED_Soak) {
    const char* seeds = std::getenv("PALEWICK_SOAK_SEEDS");
    const char* count = std::getenv("PALEWICK_SOAK_REQUESTS");
    std::uint32_t first = 1, last = 20;
    if (seeds) {
        const std::string text = seeds;
        // "5-9" runs seeds 5 to 9. "7" has no dash, so the first substr takes the whole text and
        // last becomes 7 as well. With the variable unset, seeds 1 to 20 run.
        const auto dash = text.find('-');
        first = static_cast<std::uint32_t>(std::stoul(text.substr(0, dash)));
        last = dash == std::string::npos ? first : static_cast<std::uint32_t>(std::stoul(text.substr(dash + 1)));
    }
    const long requests = count ? std::stol(count) : 20000;
    for (std::uint32_t seed = first; seed <= last; ++seed) {
        const auto result = RunSeed(seed, requests);
        std::cout << "soak seed " << seed << ": " << result.requests << " requests, " << result.frames << " frames, "
                  << (result.ok() ? "all rules held" : result.broken) << std::endl;
        // The loop ends at the first broken seed, because FAIL returns from the test body.
        if (!result.ok()) {
            std::cout << "FIRST BROKEN SEED: " << seed << std::endl;
            FAIL() << result.broken;
        }
    }
}

}  // namespace
