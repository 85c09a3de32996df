/*
 * Checks which configuration records are the shared instances at each stage of a mediation
 * monitor's life. A test adds a monitor, which installs its records as the `Instance()` objects,
 * then ends a remote fetch and compares pointers, values and log lines. The fetch ends either
 * through an adapter fed with template text or by calling `RemoteConfigInstance::OnFetched`
 * directly. With an adapter the order matters: template and registration first, then the monitor,
 * then the fetch. The remaining tests cover bad or absent input: unreadable remote text, empty
 * scene data, a missing or broken settings asset and scene files with wrong members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/FirebaseAdapters.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "mediation/AdRecords.h"
#include "mediation/AdSettings.h"
#include "mediation/MediationMonitor.h"
#include "platform/firebase/Firebase.h"
#include "tests/mediation/MediationFixture.h"

namespace {

using Engine::LogType;
using Vankit::AnalyticsPlatform::RemoteConfigInstance;
using namespace Vankit::Mediation;
using namespace Vankit::Remote;
namespace ap = Vankit::AnalyticsPlatform;
namespace fb = Platform::Firebase;

class MediationMonitorTest : public MediationTests::MediationTest {
protected:
    // The service stand-in's adapter with `templateText` (registered before any record is).
    void UseRemote(const std::string& templateText) {
        const Engine::Result<void> set = fb::FirebaseRemoteConfig::DefaultInstance().SetTemplateText(templateText);
        ASSERT_TRUE(set) << set.error();
        remote = std::make_shared<ap::FirebaseRemoteConfigAdapter>();
        RemoteConfigInstance::RegisterAdapter(remote);
        // Links the adapter's outcome to `RemoteConfigInstance::OnFetched`, the entry that tests
        // without an adapter call by hand, so both routes end a fetch the same way.
        remote->SetCallback([](bool ok) { RemoteConfigInstance::OnFetched(ok); });
    }
    // A failed ASSERT in a helper returns from the helper alone and the test body goes on, which
    // is why a caller that depends on the result asserts its own flag afterwards.
    void Fetch() {
        remote->Fetch();
        Frames(60);
        ASSERT_TRUE(RemoteConfigInstance::IsFetchDone());
    }
    std::shared_ptr<ap::FirebaseRemoteConfigAdapter> remote;
    static std::string Value(const std::string& key, const std::string& json) {
        std::string escaped;
        // The record's JSON sits inside a JSON string, so its quotes need a backslash: {"CanShow":
        // false} becomes {\"CanShow\": false}. Backslashes and control characters pass through
        // unchanged, so the argument must contain neither.
        for (char ch : json) escaped += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        return "\"" + key + "\": {\"defaultValue\": {\"value\": \"" + escaped + "\"}}";
    }
};

TEST_F(MediationMonitorTest, TheMonitorsObjectsAreTheDefaultsAndStayTheInstancesWithoutRemoteValues) {
    // Touched before any monitor: the constructor default.
    EXPECT_EQ(LoadAdsConfigSDK::Instance()->LoadPriority.size(), 8u);
    // Adding the monitor swaps the constructor defaults for its own objects; the comparisons below
    // are about identity, not equal contents.
    auto& monitor = AddSeededMonitor();
    EXPECT_EQ(LoadAdsConfigSDK::Instance(), monitor.LoadAdsConfig);
    EXPECT_EQ(InterstitialConfigSDK::Instance(), monitor.InterstitialConfig);
    EXPECT_EQ(MediationConfigSDK::Instance(), AdSettings::Instance()->Config);
    EXPECT_EQ(MediationConfigSDK::Instance()->Adapters, std::vector<Vankit::Core::MediationType>{Vankit::Core::MediationType::admob});
    EXPECT_FALSE(MediationMonitor::IsGetFromRemoteDone());

    const auto interstitial = monitor.InterstitialConfig;
    // A fetch that failed still counts as finished: the flag goes up and the records are marked
    // done, but the monitor and the static accessors keep the same objects as before.
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(MediationMonitor::IsGetFromRemoteDone());
    EXPECT_EQ(monitor.InterstitialConfig, interstitial);
    EXPECT_EQ(InterstitialConfigSDK::Instance(), interstitial);
    EXPECT_EQ(monitor.MediationConfig, MediationConfigSDK::Instance());
    EXPECT_EQ(monitor.LoadingAdConfig, LoadingAdConfigSDK::Instance());
    EXPECT_TRUE(interstitial->FetchDone);
    EXPECT_TRUE(log->Has(LogType::Log, "[AnalyticsPlatform] [Debug] MediationMonitor SetInstance"));
    EXPECT_TRUE(log->Has(LogType::Log, "[AnalyticsPlatform] [Debug] MediationMonitor GetInstance"));
    EXPECT_TRUE(log->Has(LogType::Log, "[AnalyticsPlatform] [Info] MediationMonitor GetInstance done"));
    // The seeded scene data names what the monitor looks for, so none of the missing-record
    // warnings of the unseeded case may appear here.
    EXPECT_EQ(log->CountContaining(LogType::Warning, "MediationMonitor"), 0u);
}

TEST_F(MediationMonitorTest, FetchedRecordsReplaceTheDefaultsAndUnreadableOnesKeepThem) {
    // Three texts can be read and one cannot, in a single fetch, which shows that a record that
    // fails does not hold back the others. The banner text is valid JSON but gives a word where a
    // number belongs.
    UseRemote("{\"parameters\": {" + Value("InterstitialConfigSDK", R"({"CanShow": false})") + ", " +
              Value("LoadAdsConfigSDK", R"({"LoadPriority": []})") + ", " +
              Value("MediationConfigSDK", R"({"IsEnableCostCenterS2sBidding": false})") + ", " +
              Value("BannerConfigSDK", R"({"MaxLoadFailedCount": "three"})") + "}}");
    auto& monitor = AddSeededMonitor();
    // Both pointers are taken before the fetch, because afterwards the old interstitial object can
    // no longer be reached through the monitor or `Instance()`.
    const auto banner = monitor.BannerConfig;
    const auto interstitial = monitor.InterstitialConfig;
    Fetch();
    ASSERT_TRUE(MediationMonitor::IsGetFromRemoteDone());
    // Fetched: a new live instance with constructor defaults for what the text does not name.
    EXPECT_NE(monitor.InterstitialConfig, interstitial);
    EXPECT_EQ(monitor.InterstitialConfig, InterstitialConfigSDK::Instance());
    EXPECT_FALSE(monitor.InterstitialConfig->CanShow);
    EXPECT_TRUE(monitor.InterstitialConfig->Units.empty());
    EXPECT_EQ(monitor.InterstitialConfig->WayToLoadAds, EWayToLoadAds::OnlyOne);
    // The seeded record has a `RetryCount` of 7, as the missing-asset test below shows. Reading 3
    // here proves that the remote text is applied to a fresh object and not merged into the seeded
    // one.
    EXPECT_EQ(monitor.InterstitialConfig->RetryCount, 3);
    EXPECT_TRUE(monitor.InterstitialConfig->Fetched);
    EXPECT_TRUE(LoadAdsConfigSDK::Instance()->LoadPriority.empty());
    // A remote MediationConfigSDK without Adapters starts no network.
    EXPECT_TRUE(MediationConfigSDK::Instance()->Adapters.empty());
    // Unreadable: the monitor's object stays.
    EXPECT_EQ(monitor.BannerConfig, banner);
    EXPECT_EQ(BannerConfigSDK::Instance()->MaxLoadFailedCount, 5);
    // A count of one also rules out a second attempt at the same key being reported again.
    EXPECT_EQ(log->CountContaining(LogType::Error, "Failed to deserialize key BannerConfigSDK: "), 1u);
}

TEST_F(MediationMonitorTest, RemoteTextsThatDoNotReadKeepTheMonitorsObjects) {
    // Each text fails in its own way: broken syntax, an array where an object belongs, a number
    // above 2147483647 (the largest 32-bit int), an enum name that does not exist, and a list that
    // mixes a number with a name. All must end alike, with the old object kept.
    UseRemote("{\"parameters\": {" + Value("InterstitialConfigSDK", "{oops") + ", " + Value("BannerConfigSDK", "[1]") +
              ", " + Value("RewardedVideoConfigSDK", R"({"RetryCount": 99999999999})") + ", " +
              Value("AppOpenConfigSDK", R"({"WayToLoadAds": "Sideways"})") + ", " +
              Value("LoadAdsConfigSDK", R"({"LoadPriority": [1, "rewarded_video"]})") + "}}");
    auto& monitor = AddSeededMonitor();
    const auto interstitial = monitor.InterstitialConfig;
    const auto banner = monitor.BannerConfig;
    const auto rewarded = monitor.RewardedVideoConfig;
    const auto appOpen = monitor.AppOpenConfig;
    const auto loadAds = monitor.LoadAdsConfig;
    Fetch();
    // The colon after the key closes the match, so the error must name that very key, and it must
    // be logged once for each of the five.
    for (const char* key : {"InterstitialConfigSDK", "BannerConfigSDK", "RewardedVideoConfigSDK", "AppOpenConfigSDK",
                            "LoadAdsConfigSDK"})
        EXPECT_EQ(log->CountContaining(LogType::Error, std::string("Failed to deserialize key ") + key + ": "), 1u) << key;
    EXPECT_EQ(InterstitialConfigSDK::Instance(), interstitial);
    EXPECT_EQ(BannerConfigSDK::Instance(), banner);
    EXPECT_EQ(RewardedVideoConfigSDK::Instance(), rewarded);
    EXPECT_EQ(AppOpenConfigSDK::Instance(), appOpen);
    EXPECT_EQ(LoadAdsConfigSDK::Instance(), loadAds);
    EXPECT_EQ(monitor.InterstitialConfig, interstitial);
    // Even with no readable record the fetch is over, so code waiting on this flag is not left
    // hanging.
    EXPECT_TRUE(MediationMonitor::IsGetFromRemoteDone());
}

// This monitor is added without seed data, so its record fields start out empty and the monitor
// has to create and register the objects itself.
TEST_F(MediationMonitorTest, ARecordMissingFromTheSceneDataGetsItsDefaultsWithAWarning) {
    auto& monitor = Add<MediationMonitor>("AdsMonitor");
    EXPECT_TRUE(log->Has(LogType::Warning,
                         "[AnalyticsPlatform] [Warning] [Vankit] MediationMonitor has no LoadAdsConfigSDK; using its defaults"));
    // One warning per absent record. The number follows the set of records the monitor handles, so
    // adding or removing one there changes it here.
    EXPECT_EQ(log->CountContaining(LogType::Warning, "[Vankit] MediationMonitor has no "), 11u);
    ASSERT_NE(monitor.NativeImmersiveConfig, nullptr);
    EXPECT_EQ(monitor.NativeImmersiveConfig, NativeImmersiveConfigSDK::Instance());
    EXPECT_EQ(monitor.AppOpenConfig->IntervalTime, 20);
}

TEST_F(MediationMonitorTest, ADestroyedMonitorStillReloadsTheRecordsAndRaisesTheFlag) {
    auto& monitor = AddSeededMonitor();
    // Copied out first because `monitor` is a reference into the object destroyed next and must
    // not be used once the frame has run.
    const auto rewarded = monitor.RewardedVideoConfig;
    Engine::Destroy(monitor.gameObject());
    Frames(1);
    // The end of the fetch arrives with no monitor left. The records and the flag are reached
    // through statics, so the result must be the same as with a living monitor.
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(MediationMonitor::IsGetFromRemoteDone());
    EXPECT_EQ(RewardedVideoConfigSDK::Instance(), rewarded);
    EXPECT_TRUE(rewarded->FetchDone);
}

class MonitorWithoutAssetTest : public MediationMonitorTest {
protected:
    // gtest constructs the fixture before it calls `SetUp`, so the changed root is already in
    // place for the set-up and the test body.
    MonitorWithoutAssetTest() { assetsRoot = MediationTests::FixturesRoot() + "/empty"; }
};

TEST_F(MonitorWithoutAssetTest, AMissingSettingsAssetRegistersADefaultAndTheOthersStillLoad) {
    auto& monitor = AddSeededMonitor();
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[AnalyticsPlatform] [Error] [Vankit] Ad settings 'VantorAdSettings_Android' are missing or "
                         "unreadable; using a default MediationConfigSDK"));
    ASSERT_NE(MediationConfigSDK::Instance(), nullptr);
    // The first test finds admob in this list when the asset is present, so an empty list shows
    // that the object is a plain default.
    EXPECT_TRUE(MediationConfigSDK::Instance()->Adapters.empty());
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(MediationMonitor::IsGetFromRemoteDone());
    EXPECT_EQ(monitor.MediationConfig, MediationConfigSDK::Instance());
    // The value 7 comes from the scene data, not from the constructor default of 3, so the absent
    // asset did not stop the remaining records from loading.
    EXPECT_EQ(monitor.InterstitialConfig->RetryCount, 7);
}

class MonitorWithBrokenAssetTest : public MediationMonitorTest {
protected:
    // Set in the constructor for the same reason as in the fixture above: it has to precede
    // `SetUp`.
    MonitorWithBrokenAssetTest() { assetsRoot = MediationTests::FixturesRoot() + "/broken"; }
};

TEST_F(MonitorWithBrokenAssetTest, AnUnreadableSettingsAssetIsReportedAndDoesNotStopTheMonitor) {
    AddSeededMonitor();
    // A lower bound, since the number of reports is not the point: at least two error lines must
    // name the asset.
    EXPECT_GE(log->CountContaining(LogType::Error, "VantorAdSettings_Android"), 2u);
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(MediationMonitor::IsGetFromRemoteDone());
    EXPECT_TRUE(MediationConfigSDK::Instance()->Adapters.empty());
}

// The table covers three levels of strictness: an unknown name inside a record, a wrong value type
// inside a record, and an unknown name on the component itself. The last uses `MediationConfig`,
// which is a real field of the monitor in C++ but is not accepted from scene data.
TEST_F(MediationMonitorTest, SceneDataIsReadStrictly) {
    struct Case {
        const char* scene;
        const char* problem;
    } cases[] = {
        {"MonitorUnknownMember", "LoadAdsConfig: unknown member 'Priority' of LoadAdsConfigSDK"},
        {"MonitorWrongType", "InterstitialConfig.CanShow: expected a boolean, found a text"},
        {"MonitorUnknownField", "unknown member 'MediationConfig' of MediationMonitor"},
    };
    auto& sm = Engine::SceneManager::Main();
    for (const auto& c : cases) {
        sm.SetBuildList({"S", c.scene});
        // Cleared for each scene so that the count below cannot include errors from the previous
        // case.
        log->Clear();
        // A single bad member refuses the whole scene: the load gives null rather than a scene
        // with the component left out.
        EXPECT_EQ(sm.LoadNow(c.scene), nullptr) << c.scene;
        // The expected text leads from file to object to component to member, for example
        // scenes/MonitorWrongType.json, then 'AdsMonitor', then 'MediationMonitor', then
        // InterstitialConfig.CanShow.
        const std::string where =
            std::string("scenes/") + c.scene + ".json: object 'AdsMonitor', component 'MediationMonitor': " + c.problem;
        EXPECT_EQ(log->CountContaining(LogType::Error, where), 1u) << c.scene << ": "
                                                                   << (log->Lines().empty() ? "" : log->Lines().front().text);
    }
}

}  // namespace
