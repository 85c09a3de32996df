/*
 * Checks how TrackingManager converts events and user properties, passes them to its adapters and
 * starts those adapters once the remote config has an outcome. Most tests add an adapter that
 * writes each call as text and compare the whole list, so order, repeats and the chosen overload
 * all count. Others look at the conversion to Firebase values and at the settings asset. The last
 * fixture runs the complete start through the hooks and reads what reached the service.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsConfig.h"
#include "analytics/FirebaseTracking.h"
#include "analytics/RemoteConfig.h"
#include "analytics/TrackingManager.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/scene/Resources.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
using namespace Vankit::Analytics;
namespace ap = Vankit::AnalyticsPlatform;

// Records what reaches it; throws on the calls it is told to.
class CountingAdapter : public TrackingAdapter {
public:
    explicit CountingAdapter(std::string name, bool failSends = false, bool failInit = false)
        : name_(std::move(name)), failSends_(failSends), failInit_(failInit) {}
    // The call is noted before the throw, so a failed start can still be seen. On success the base
    // class takes over the config and the platform, which a test reads back later.
    void Init(std::shared_ptr<AnalyticsConfigSDK> config, ap::EAnalyticsPlatform platform) override {
        calls.push_back("init");
        if (failInit_) throw std::runtime_error(name_ + " cannot init");
        TrackingAdapter::Init(std::move(config), platform);
    }
    void LogEvent(const std::string& e) override { Record("event " + e); }
    // The words "event", "dict" and "pairs" show which overload the manager chose for the same
    // data.
    void LogEvent(const std::string& e, const TrackingDictionary& p) override { Record("dict " + e + Text(p.Entries())); }
    void LogEvent(const std::string& e, const TrackingPairs& p) override { Record("pairs " + e + Text(p)); }
    void SetUserProperty(const std::string& k, const std::string& v) override { Record("property " + k + "=" + v); }
    std::string TypeName() const override { return name_; }
    std::vector<std::string> calls;

private:
    // Joins the pairs in the order they are stored. Level 3 and success true become " level:3
    // success:True", with a blank before each pair so that the event name can stand in front.
    static std::string Text(const TrackingPairs& p) {
        std::string out;
        for (const auto& [k, v] : p) out += " " + k + ":" + v.Text();
        return out;
    }
    // Stores the call first and throws afterwards, so the list also holds attempts that failed.
    void Record(std::string call) {
        calls.push_back(std::move(call));
        if (failSends_) throw std::runtime_error(name_ + " is down");
    }
    std::string name_;
    bool failSends_, failInit_;
};

class TrackingManagerTest : public AnalyticsTest {
protected:
    TrackingManagerTest() { withHooks = false; }
    // All tests reach the same shared manager; this is a reference to it and not an object of the
    // fixture.
    TrackingManager& manager = TrackingManager::I();
};

TEST_F(TrackingManagerTest, EachAdapterCallIsGuardedSoOneFailureStopsNoOther) {
    auto broken = std::make_shared<CountingAdapter>("Broken", true);
    auto fine = std::make_shared<CountingAdapter>("Fine");
    // The failing adapter goes in first, so an exception that got past the guard would keep the
    // calls from the second one.
    manager.AddAdapter(broken);
    manager.AddAdapter(fine);
    // Were this second registration accepted, every entry in the list below would appear twice.
    manager.AddAdapter(fine);
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Adapter already added")));
    manager.LogEvent(TrackingEvent::level_end);
    // The blank is removed from the name on the way, so the adapter receives "myevent".
    manager.LogEvent("my event", TrackingPairs{{"a", 1}});
    manager.SetUserProperty(UserPropertyKey::current_play_mode, "mode_1");
    manager.SetUserProperty("custom", "x");  // the text-key form is guarded too
    EXPECT_EQ(fine->calls, (std::vector<std::string>{"event level_end", "pairs myevent a:1", "property current_play_mode=mode_1",
                                                     "property custom=x"}));
    // Two events and two properties were sent, and each one fails once on the broken adapter,
    // which gives two lines of each kind.
    EXPECT_EQ(log->CountContaining(LogType::Error, "[Vankit] Error when sending analytic event: Broken is down"), 2u);
    EXPECT_EQ(log->CountContaining(LogType::Error, "[Vankit] Error when setting user properties: Broken is down"), 2u);
    // Setting this property also stores the value on the manager, and the failing adapter does not
    // prevent that.
    EXPECT_EQ(manager.PlayMode, "mode_1");
}

TEST_F(TrackingManagerTest, KeysAreConvertedAndADuplicatedKeySendsNothingAndThrowsNothing) {
    auto a = std::make_shared<CountingAdapter>("A");
    manager.AddAdapter(a);
    // The four values show the text forms: true becomes "True", 2.5f becomes "2.5" and null
    // becomes empty text.
    const std::vector<std::pair<TrackingParam, TrackingValue>> params{
        {TrackingParam::level, 3}, {TrackingParam::success, true}, {TrackingParam::time, 2.5f}, {TrackingParam::reason, nullptr}};
    // The same parameters go out as pairs from LogEvent and as a dictionary from
    // LogParamDictionary. Integer keys passed to LogEvent are turned into text and also go out as
    // a dictionary.
    manager.LogEvent(TrackingEvent::level_end, params);
    manager.LogParamDictionary("level_end", params);
    manager.LogEvent("keys", std::vector<std::pair<int, TrackingValue>>{{7, "x"}, {8, "y"}});
    EXPECT_EQ(a->calls, (std::vector<std::string>{"pairs level_end level:3 success:True time:2.5 reason:",
                                                  "dict level_end level:3 success:True time:2.5 reason:",
                                                  "dict keys 7:x 8:y"}));
    // A dictionary holds a key once, so level cannot carry both 1 and 2. The whole event is
    // dropped instead of picking one value, and the count stays at the three calls made before.
    const std::vector<std::pair<TrackingParam, TrackingValue>> twice{{TrackingParam::level, 1}, {TrackingParam::level, 2}};
    EXPECT_NO_THROW(manager.LogParamDictionary("level_start", twice));
    EXPECT_EQ(a->calls.size(), 3u);
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Event level_start not sent: the parameter key level occurs twice")));
}

TEST_F(TrackingManagerTest, ALevelThatIsNoDecimalIntegerSetsNothingAndSendsNothing) {
    auto a = std::make_shared<CountingAdapter>("A");
    manager.AddAdapter(a);
    // Empty text counts as level 0. The value 2147483648 is one above the 32-bit maximum, and a
    // leading blank, a trailing letter or a fraction is refused as well.
    struct Case {
        const char* value;
        bool ok;
        int level;
    } cases[] = {{"12", true, 12}, {"", true, 0}, {"-3", true, -3}, {"12a", false, 0}, {"2147483648", false, 0},
                 {" 5", false, 0}, {"1.5", false, 0}};
    for (const auto& c : cases) {
        // No case expects 99, so finding it afterwards proves that a refused value left the level
        // alone.
        manager.Level = 99;
        a->calls.clear();
        // The enum key and the text key must follow the same rule. Each accepted value is
        // therefore sent twice, and a refused one not at all.
        for (bool textKey : {false, true}) {
            if (textKey) EXPECT_NO_THROW(manager.SetUserProperty("current_level", c.value));
            else EXPECT_NO_THROW(manager.SetUserProperty(UserPropertyKey::current_level, c.value));
        }
        EXPECT_EQ(a->calls.size(), c.ok ? 2u : 0u) << c.value;
        EXPECT_EQ(manager.Level, c.ok ? c.level : 99) << c.value;
    }
    EXPECT_TRUE(log->CountContaining(LogType::Error, "current_level '12a' is not a 32-bit decimal integer") > 0);
}

TEST_F(TrackingManagerTest, TheDeferredStartInitialisesEveryAdapterEvenAfterAFailingOne) {
    // Here the sends work and only Init throws. It is added first, so the second adapter is
    // reached only if the failure is caught for each adapter.
    auto broken = std::make_shared<CountingAdapter>("Broken", false, true);
    auto fine = std::make_shared<CountingAdapter>("Fine");
    manager.AddAdapter(broken);
    manager.AddAdapter(fine);
    // The manager is published to the wrapper at once, but the adapters wait for the fetch
    // outcome, so no "init" is noted yet.
    manager.StartInit();
    EXPECT_EQ(Vankit::Core::TrackingManagerWrapper::TrackingManager(), &manager);
    EXPECT_TRUE(fine->calls.empty());
    auto remote = std::make_shared<AnalyticsConfigSDK>();
    // A negative share is raised to 0 during the start; the check below reads it back from this
    // same record.
    remote->percentageOfRevenue = -4;
    remote->trackingCase = {AnalyticsConfigSDK::TrackingCase::FirebaseLinkAdmob};
    // The default has to be registered before the outcome arrives, because the start reads the
    // record at that moment.
    AnalyticsConfigSDK::SetDefaultValue(remote);
    // A failed fetch starts the adapters too, with the default record as their configuration.
    ap::RemoteConfigInstance::OnFetched(false);
    EXPECT_EQ(fine->calls, (std::vector<std::string>{"init"}));
    // No platform adapter was registered in this test, so the start reports Dummy.
    EXPECT_EQ(fine->AnalyticsPlatform(), ap::EAnalyticsPlatform::Dummy);
    EXPECT_EQ(remote->percentageOfRevenue, 0.0f);
    EXPECT_TRUE(manager.isFirebaseLinkAdmob);
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Error initializing TrackingManager: Broken: Broken cannot init")));
    EXPECT_TRUE(log->Has(LogType::Log, Line("Debug", "[Vankit] IsFirebaseLinkAdmob: True")));
    // Disposing withdraws the manager from the wrapper and drops its adapters, so neither keeps a
    // link to it.
    manager.Dispose();
    EXPECT_EQ(Vankit::Core::TrackingManagerWrapper::TrackingManager(), nullptr);
    EXPECT_TRUE(manager.Adapters().empty());
}

TEST_F(TrackingManagerTest, NamesLoseTheirBlanksAndLocationsFallBackToTheGeneralOne) {
    // Blanks are removed without a replacement, while underscores that are already there stay.
    EXPECT_EQ(manager.NormalizeEventName("ad revenue sdk"), "adrevenuesdk");
    EXPECT_EQ(manager.NormalizeEventName("ad_revenue_sdk"), "ad_revenue_sdk");
    manager.SetLocation("home");
    // The second call moves "home" to the previous location and makes "shop" the current one.
    manager.SetLocation("shop");
    EXPECT_EQ(manager.Prelocation(), "home");
    // No banner location has been set yet, so the general one answers.
    EXPECT_EQ(manager.BannerLocation(), "shop");
    manager.SetBannerLocation("top");
    // The collapsible format shares the banner location, while the interstitial has none of its
    // own here and falls back to "shop".
    EXPECT_EQ(manager.GetLocationWithAdFormat(Vankit::Core::AdTypes::collapsible), "top");
    EXPECT_EQ(manager.GetLocationWithAdFormat(Vankit::Core::AdTypes::interstitial), "shop");
}

TEST_F(TrackingManagerTest, TheFirebaseAdapterConvertsValuesToTheServiceKinds) {
    // Integers widen to 64 bits, which the value 1 << 40 needs, and floats widen to double. 2.5
    // and 0.25 are exact in binary, so comparing for equality holds. Booleans and enums become
    // text, and null becomes "none" here, although its plain text form is empty.
    struct Case {
        TrackingValue value;
        Platform::Firebase::ParameterValue expected;
    } cases[] = {
        {3, std::int64_t{3}}, {std::int64_t{1} << 40, std::int64_t{1} << 40}, {2.5f, 2.5}, {0.25, 0.25},
        {true, std::string("True")}, {nullptr, std::string("none")}, {"text", std::string("text")},
        {ap::EAnalyticsPlatform::Firebase, std::string("Firebase")},
    };
    for (const auto& c : cases) EXPECT_EQ(FirebaseTrackingAdapter::Convert("k", c.value).value, c.expected) << c.value.Text();
}

TEST_F(TrackingManagerTest, TheSettingsAssetGivesTheDefaultRecordAndAMissingOneAnErrorAndADefault) {
    Engine::Resources::SetAssetsRoot(TestSupport::AppAssetsRoot());
    auto config = AnalyticsSettings::ConfigOrDefault();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->HaveTrackingCase(AnalyticsConfigSDK::TrackingCase::MMPImpressionOnlyMainMediation));
    EXPECT_FALSE(config->HaveTrackingCase(AnalyticsConfigSDK::TrackingCase::FirebaseLinkAdmob));
    EXPECT_TRUE(config->appsFlyerSettings.devKey.empty());
    // Counted before the asset root changes, because the missing asset below writes an error into
    // the same log.
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
    // This folder has no settings in it. The caller still gets a usable record, whose share of 100
    // is the built-in value, and the error names the asset.
    Engine::Resources::SetAssetsRoot((folder / "none").string());
    auto fallback = AnalyticsSettings::ConfigOrDefault();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->percentageOfRevenue, 100.0f);
    EXPECT_TRUE(log->CountContaining(LogType::Error, "'VantorAnalyticsSettings_Android' are missing or unreadable") > 0);
}

// The whole start through the hooks (each phase shuffled): the stand-in finishes on its worker,
// the adapters continue on the main thread.
class ThreadedStartTest : public AnalyticsTest {
protected:
    ThreadedStartTest() {
        // The share of 50 differs from the 100 of a record built without settings, so the test can
        // tell that the fetched value arrived.
        remoteTemplate = R"({"parameters": {"AnalyticsConfigSDK": {"defaultValue": {"value": "{\"percentageOfRevenue\": 50}"}}}})";
    }
};

TEST_F(ThreadedStartTest, ThreadedStartFetchAndEventsReachTheService) {
    Engine::Resources::SetAssetsRoot(TestSupport::AppAssetsRoot());
    // No frame has run, so the hooks may have started the fetch but cannot have delivered its
    // outcome yet.
    EXPECT_FALSE(ap::RemoteConfigInstance::IsFetchDone());
    Frames(90);
    // The checks that follow depend on the fetched record, so the test stops here when no outcome
    // has come.
    ASSERT_TRUE(ap::RemoteConfigInstance::IsFetchDone());
    EXPECT_TRUE(ap::RemoteConfigInstance::IsFetchSuccess());
    EXPECT_EQ(TrackingManager::I().Settings()->percentageOfRevenue, 50.0f);
    // The id requested during the start ends up on the manager, without a call from the test.
    EXPECT_EQ(TrackingManager::UserPseudoId, "fid-0001-stand-in");
    TrackingManager::I().LogEvent(TrackingEvent::level_start, std::vector<std::pair<TrackingParam, TrackingValue>>{{TrackingParam::level, 1}});
    TrackingManager::I().SetUserProperty(UserPropertyKey::current_level, "1");
    Frames(2);
    const auto lines = ServiceLines();
    // The start may write lines of its own, so the event and the property are looked up from the
    // end of the list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["event"], "level_start");
    // The level is sent under the integer kind, as the conversion rules for Firebase values
    // require.
    EXPECT_EQ(lines[lines.size() - 2]["params"][0]["int"], 1);
    EXPECT_EQ(lines.back()["user_property"], "current_level");
    EXPECT_FALSE(Engine::Log::Enabled());  // an unlisted device after the first fetch outcome
}

}  // namespace
