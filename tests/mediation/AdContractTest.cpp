/*
 * Checks the ad mediation layer's observable contract: show-interval timing, load and show
 * metrics, paid events, the two ways of finding adapter factories, and the exact names and numbers
 * of the shared enums and IDs. The timing, metrics and paid-event tests steer a manual clock or
 * hand values to a real status or adapter object, then compare numbers, report text and captured
 * log lines. The factory tests work on state reached through static calls, so what they expect
 * depends on that state being empty when each one starts, and on the order of calls inside it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ads/AdTypes.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/EnumNames.h"
#include "mediation/AdStatus.h"
#include "mediation/AdTypeAdapterBase.h"
#include "mediation/AdapterFactoryRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeAds.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/RecordingTracking.h"

namespace {

using Engine::LogType;
using Vankit::Core::AdTypes;
using Vankit::Core::MediationType;
using namespace Vankit::Mediation;

// A concrete adapter: the base's own members, with the lifecycle callbacks doing nothing.
class ProbeAdapter : public TestSupport::SilentAdapterBase {
public:
    // The last argument is the priority, which the metrics test reads back as 3 through
    // Priority().
    ProbeAdapter() : SilentAdapterBase(std::make_shared<InterstitialSettings>(), false, 3) {}
    AdTypes Type() const override { return AdTypes::interstitial; }
    MediationType NetworkType() const override { return MediationType::admob; }
    void Create() override {}
    void Load() override {}
    void Destroy() override {}
    void Resume() override {}
    using AdTypeAdapterBase::OnCallbackOnPaid;
};

class AdContractTest : public TestSupport::EngineTest {
protected:
    // Moves the manual clock to `seconds` after the test's start.
    void At(double seconds) { clock->Advance(seconds - clock->Monotonic()); }
};

TEST_F(AdContractTest, TheShowIntervalGateCountsWholeSecondsFromTheLastShowPlusItsOffset) {
    // `at` is an absolute time on the case's own clock. `remaining` is not clamped at zero: it
    // goes negative once the gate has been open for a while.
    struct Step {
        double at;
        bool ready;
        float remaining;
    };
    // Remaining time is the interval minus the whole seconds elapsed since the last show plus
    // `secAdd`. With interval 10 and offset 5, time 14.9 is 9.9 seconds past the mark, which
    // counts as 9, so 1 remains and the gate is shut; at 15 it counts as 10 and opens. With
    // interval 1.5, one whole second leaves 0.5, so only the second one opens it.
    struct Case {
        const char* name;
        float interval;
        std::int64_t secAdd;
        std::vector<Step> steps;
    } cases[] = {
        {"interval 1", 1, 0, {{0, false, 1}, {0.999, false, 1}, {1, true, 0}, {3.5, true, -2}}},
        {"interval 1.5 needs two whole seconds", 1.5f, 0, {{1, false, 0.5f}, {1.999, false, 0.5f}, {2, true, -0.5f}}},
        {"a positive offset adds to the wait", 10, 5, {{0, false, 15}, {14.9, false, 1}, {15, true, 0}, {16, true, -1}}},
        {"a negative offset shortens it", 10, -3, {{0, false, 7}, {6.9, false, 1}, {7, true, 0}}},
    };
    for (const auto& c : cases) {
        // Each case gets a new clock so that its times start from zero again. It has to be
        // installed before SetLastShowTime, which records the moment the steps are measured from.
        clock = std::make_shared<Engine::ManualClock>();
        Engine::SetEngineClock(clock);
        AdStatus status;
        status.IntervalSec = c.interval;
        status.SetLastShowTime(c.secAdd);
        for (const auto& s : c.steps) {
            At(s.at);
            EXPECT_EQ(status.IsIntervalReady(), s.ready) << c.name << " at " << s.at;
            EXPECT_FLOAT_EQ(status.GetIntervalSec(), s.remaining) << c.name << " at " << s.at;
        }
    }
}

TEST_F(AdContractTest, ANewGateIsOpenAndHugeOffsetsSaturate) {
    AdStatus fresh;
    EXPECT_TRUE(fresh.IsIntervalReady());
    // One readiness query writes exactly one debug line, even when the gate is open.
    EXPECT_EQ(log->CountContaining(LogType::Log, "[Mediation] [Debug] Remaining: "), 1u);

    AdStatus late;
    // Offsets are given in seconds and stored in finer ticks, so an extreme value has to stop at
    // the limit. If it wrapped to a negative tick, a gate meant to stay shut would open.
    late.SetLastShowTime(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(late.LastShowTimeTick, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(late.IsIntervalReady());
    EXPECT_GT(late.GetIntervalSec(), 1e11f);

    AdStatus early;
    // The mirror case: wrapping here would give a positive tick and shut a gate that should be
    // open.
    early.SetLastShowTime(std::numeric_limits<std::int64_t>::min());
    EXPECT_LT(early.LastShowTimeTick, 0);
    EXPECT_TRUE(early.IsIntervalReady());
    EXPECT_LT(early.GetIntervalSec(), -1e11f);
    // The product alone overflows, the sum does not.
    AdStatus big;
    big.SetLastShowTime(std::numeric_limits<std::int64_t>::max() / 1000);
    EXPECT_EQ(big.LastShowTimeTick, std::numeric_limits<std::int64_t>::max());
}

TEST_F(AdContractTest, SuccessRatesAndTheMetricsReportText) {
    ProbeAdapter adapter;
    EXPECT_EQ(adapter.Metrics.LoadSuccessRate(), 0);
    EXPECT_EQ(adapter.Metrics.ShowSuccessRate(), 0);
    // Three loads start and end at the same clock reading, two of them successful. With the timed
    // success below that makes 3 of 4, or 75%.
    for (bool ok : {true, false, true}) {
        adapter.Metrics.StartLoad();
        adapter.Metrics.EndLoad(ok);
    }
    adapter.Metrics.StartLoad();
    clock->Advance(1.5);
    adapter.Metrics.EndLoad(true);
    adapter.Metrics.StartShow();
    adapter.Metrics.EndShow(false);
    adapter.Metrics.StartShow();
    clock->Advance(0.25);
    adapter.Metrics.EndShow(true);
    EXPECT_FLOAT_EQ(adapter.Metrics.LoadSuccessRate(), 75);
    EXPECT_FLOAT_EQ(adapter.Metrics.ShowSuccessRate(), 50);
    // The expected average load time is 1.50s, the length of the one timed load; the three
    // zero-length loads do not pull it down to 0.375. In the same way the instant failed show
    // leaves 0.25s as it is.
    EXPECT_EQ(adapter.GetMetricsReport(),
              "Ad Type: interstitial\nNetwork: admob\nLoad Attempts: 4\nLoad Success Rate: 75.0%\n"
              "Average Load Time: 1.50s\nShow Attempts: 2\nShow Success Rate: 50.0%\nAverage Show Time: 0.25s");
    adapter.Metrics.Reset();
    EXPECT_EQ(adapter.Metrics.LoadAttempts, 0);
    EXPECT_EQ(adapter.Metrics.LoadEndTime, 0);
    // Reset clears the counters and times only; the priority and settings given at construction
    // stay.
    EXPECT_EQ(adapter.Priority(), 3);
    EXPECT_EQ(adapter.TestingID(), "");
    EXPECT_NE(std::dynamic_pointer_cast<InterstitialSettings>(adapter.Settings()), nullptr);
}

TEST_F(AdContractTest, APaidEventIsStoredAndForwardedExactly) {
    TestSupport::RecordingTrackingManager tracking;
    // The wrapper is handed the address of a local object, so it must be set back to null before
    // this test returns. Doing so right after the call also limits the recording to this one
    // event.
    Vankit::Core::TrackingManagerWrapper::SetTrackingManager(&tracking);
    ProbeAdapter adapter;
    adapter.OnCallbackOnPaid(0.0021, "USD", "admob", "unit-1", "inter_button", 0);
    Vankit::Core::TrackingManagerWrapper::SetTrackingManager(nullptr);
    // Exact equality is intended, since the revenue should be passed on with no arithmetic or
    // narrowing to float that could change it.
    EXPECT_EQ(adapter.AdPaidInfoData.Revenue, 0.0021);
    EXPECT_EQ(adapter.AdPaidInfoData.Currency, "USD");
    EXPECT_EQ(adapter.AdPaidInfoData.AdNetwork, "admob");
    EXPECT_EQ(adapter.AdPaidInfoData.AdUnit, "unit-1");
    EXPECT_EQ(adapter.AdPaidInfoData.Placement, "inter_button");
    EXPECT_EQ(adapter.AdPaidInfoData.Uplift, 0);
    // The word `interstitial` is not among the callback's arguments; it comes from the adapter's
    // own type. The final 0 is the uplift, which the debug log line below leaves out.
    EXPECT_EQ(tracking.lines, std::vector<std::string>{"revenue admob interstitial 0.0021 admob USD unit-1 inter_button 0"});
    EXPECT_TRUE(log->Has(LogType::Log, "[Mediation] [Debug] [ProbeAdapter] OnCallbackOnPaid: 0.0021, USD, admob, unit-1, inter_button"));
}

TEST_F(AdContractTest, TheFactoryRegistryKeepsDuplicatesInOrderAndRefusesNull) {
    auto first = std::make_shared<TestSupport::FakeAdapterFactory>(MediationType::admob);
    auto second = std::make_shared<TestSupport::FakeAdapterFactory>(MediationType::admob);
    auto max = std::make_shared<TestSupport::FakeAdapterFactory>(MediationType::max);
    AdapterFactoryRegistry::RegisterFactory(first);
    AdapterFactoryRegistry::RegisterFactory(max);
    AdapterFactoryRegistry::RegisterFactory(second);
    // A null factory is reported as an error and not stored, so four calls leave three entries.
    AdapterFactoryRegistry::RegisterFactory(nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] Cannot register null adapter factory"));
    EXPECT_EQ(log->Count(LogType::Log, "[default] [Info] Registered adapter factory for admob"), 2u);
    auto all = AdapterFactoryRegistry::GetAllFactories();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], max);
    EXPECT_EQ(all[2], second);
    // Two admob factories are registered, and lookup by type returns the earlier one.
    EXPECT_EQ(AdapterFactoryRegistry::GetFactory(MediationType::admob), first);
    EXPECT_EQ(AdapterFactoryRegistry::GetFactory(MediationType::yandex), nullptr);
    EXPECT_TRUE(AdapterFactoryRegistry::HasFactory(MediationType::max));
    all.clear();  // a copy
    EXPECT_EQ(AdapterFactoryRegistry::GetAllFactories().size(), 3u);
    AdapterFactoryRegistry::Clear();
    EXPECT_TRUE(AdapterFactoryRegistry::GetAllFactories().empty());
    EXPECT_FALSE(AdapterFactoryRegistry::HasFactory(MediationType::admob));
}

TEST_F(AdContractTest, ThreadedFactoryRegistrationFromManyThreadsLosesNothing) {
    constexpr int kThreads = 6, kEach = 50;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // `t` is captured by value because the loop changes it while threads are already running. `go`
    // is captured by reference, which holds because the threads are joined before it goes out of
    // scope.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&go, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                AdapterFactoryRegistry::RegisterFactory(
                    std::make_shared<TestSupport::FakeAdapterFactory>(t % 2 ? MediationType::max : MediationType::admob));
        });
    // Releasing the waiting threads together makes their registrations overlap instead of running
    // one thread after another.
    go = true;
    std::size_t seen = 0;
    // Reads snapshots while the writers are still running. The list may only grow, so no snapshot
    // may be smaller than the one before, and the loop ends once one holds all 300 entries (6
    // threads times 50).
    while (seen < static_cast<std::size_t>(kThreads * kEach)) {
        const auto copy = AdapterFactoryRegistry::GetAllFactories();
        EXPECT_GE(copy.size(), seen);
        seen = copy.size();
        // The result is ignored; the call is there to run a lookup alongside the writers.
        AdapterFactoryRegistry::HasFactory(MediationType::max);
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(AdapterFactoryRegistry::GetAllFactories().size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(AdContractTest, FactoryLookUpByNameOnlyResolvesTypesRegisteredInCode) {
    // This has to come before any factory is resolved, because a cached factory would answer this
    // name too and nothing would be thrown.
    try {
        AdapterFactory::GetAdapterFactory("Admob");
        ADD_FAILURE() << "an unregistered name must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Vankit.Mediation.AdapterFactory,Admob type could not be found.");
    }
    int made = 0;
    // The creator counts its calls and returns null, which shows that a null result is handed to
    // the caller but not cached: two lookups run it twice.
    AdapterFactory::RegisterFactoryType("Empty", [&made] {
        ++made;
        return std::shared_ptr<IAdapterFactory>();
    });
    EXPECT_EQ(AdapterFactory::GetAdapterFactory("Empty"), nullptr);
    EXPECT_EQ(AdapterFactory::GetAdapterFactory("Empty"), nullptr);
    EXPECT_EQ(made, 2) << "nothing made, nothing cached";
    AdapterFactory::RegisterFactoryType("Admob", [] { return std::make_shared<TestSupport::FakeAdapterFactory>(MediationType::admob); });
    const auto factory = AdapterFactory::GetAdapterFactory("Admob");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->MediationType(), MediationType::admob);
    // `Empty` still has its null-returning creator, yet the lookup now gives the admob factory,
    // because the cache is consulted before the name.
    EXPECT_EQ(AdapterFactory::GetAdapterFactory("Empty"), factory) << "the cached factory answers every name";
}

// Every member of the vocabulary by name and value, as logs and analytics print them.
template <class E>
std::string Members() {
    // Builds text such as "OnlyOne 0, Waterfall 1" in table order, so reordering a table's entries
    // changes the result as much as renaming or renumbering them.
    std::string out;
    for (const auto& [value, name] : Engine::EnumTable<E>::entries)
        out += (out.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(static_cast<int>(value));
    return out;
}

TEST_F(AdContractTest, TheAdVocabularyHasTheExactMemberTexts) {
    using namespace Vankit;
    // Pairs of actual and expected text. A value with no entry of its own prints as its number: 42
    // is no position, and 8 | 16 gives "24" rather than the two adapter names. The ID rows wrap
    // their first constant in std::string so that + joins text. Several IDs share the text "none",
    // so the text alone does not tell which kind of ad is meant.
    const std::pair<std::string, std::string> cases[] = {
        {Members<Core::MediationType>(),
         "admob 0, ironSource 1, max 2, yandex 3, pubscale 4, odeeo 5, audiomob 6, costcenter_s2sbidding 7, adx 8"},
        {Members<Core::AdPositionSDK>(),
         "None 0, Bottom 1, Top 2, TopLeft 3, TopRight 4, BottomLeft 5, BottomRight 6, Center 7, CenterLeft 8, CenterRight 9"},
        {Members<Core::AdapterType>(),
         "all -1, EngineAds 1, AppLovin 2, Fyber 4, AdMob 8, Liftoff 16, Meta 32, Mintegral 64, Pangle 128, Moloco 256, "
         "Yandex 512, Bigo 1024, Ironsource 2048, LinkedIn 4096, Bytedance 8192, AdColony 16384, Line 32768, "
         "MobileFuse 65536, APS 131072, BidMachine 262144, Chartboost 524288, CSJ 1048576, HyprMX 2097152, "
         "InMobi 4194304, Maio 8388608, MyTarget 16777216, Smaato 33554432, SuperAwesome 67108864, "
         "Tapjoy 134217728, Tencent 268435456"},
        {Members<Remote::EWayToLoadAds>(), "OnlyOne 0, Waterfall 1, AllAndCompare 2, AllAndCached 3"},
        {Members<Mediation::BannerType>(), "banner 0, native_banner 1, mrec 2"},
        {Members<Mediation::BannerLayout>(), "Default 0, Compact 1, Center 2"},
        {Members<Mediation::EMediationAppOpen>(), "None 0, Admob 1, Max 2, Yandex 3"},
        {Members<Mediation::AdActionType>(),
         "AdLoaded 0, AdLoadFailed 1, AdPaid 2, AdImpressionRecorded 3, AdClicked 4, AdFullScreenContentOpened 5, "
         "AdFullScreenContentClosed 6, AdFullScreenContentFailed 7"},
        {Engine::EnumToString(static_cast<Core::AdPositionSDK>(42)), "42"},
        {Engine::EnumToString(static_cast<Core::AdapterType>(8 | 16)), "24"},
        {std::string(AdDemand::mediation) + " " + AdDemand::s2s, "mediation s2s"},
        {std::string(AppOpenID::app_open) + " " + AppOpenID::app_open_max + " " + AppOpenID::app_open_yandex + " " +
             AppOpenID::app_resume + " " + AppOpenID::app_resume_max + " " + AppOpenID::app_resume_yandex,
         "app_open app_open_max app_open_yandex app_resume app_resume_max app_resume_yandex"},
        {std::string(BannerID::default_banner) + " " + BannerID::native_banner + " " + BannerID::adaptive_banner + " " +
             BannerID::mrec_banner + " " + BannerID::default_banner_costcenter + " " + BannerID::mrec_banner_costcenter,
         "none native adaptive mrec none_costcenter mrec_costcenter"},
        {std::string(InterstitialID::default_interstitial) + " " + InterstitialID::default_interstitial_costcenter + " " +
             NativeFullscreenID::default_native + " " + NativeImmersiveID::default_native + " " +
             RewardedID::default_reward + " " + RewardedID::default_reward_costcenter,
         "none none_costcenter none none none none_costcenter"},
    };
    // EXPECT rather than ASSERT lets one run report every row that differs.
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
