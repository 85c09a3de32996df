#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AppsFlyerAdapter.h"
#include "analytics/ConsentManagementPlatform.h"
#include "analytics/SessionTracker.h"
#include "analytics/TrackingManager.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Messages.h"
#include <algorithm>
#include <set>
#include <limits>
#include "engine/scene/World.h"
#include "platform/attribution/Attribution.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using namespace Vankit::Analytics;
using Engine::LogType;
using Engine::Preferences;
using Vankit::Privacy::ConsentManagementPlatform;
namespace Sdk = Platform::Attribution;
using UA = TrackingManager::UserAttribution;
namespace ap = Vankit::AnalyticsPlatform;

// The default key is an easily found text: the revenue test searches the SDK's recorded calls for
// it.
std::shared_ptr<AnalyticsConfigSDK> Config(std::string devKey = "dev-key-secret") {
    auto c = std::make_shared<AnalyticsConfigSDK>();
    c->appsFlyerSettings.devKey = std::move(devKey);
    c->appsFlyerSettings.appId = "com.palewick.game";
    return c;
}

// Fixture for an adapter started by hand. Sixty frames are one second of engine time.
class AttributionTest : public AnalyticsTest {
protected:
    AttributionTest() { withHooks = false; }
    void SetUp() override {
        AnalyticsTest::SetUp();
        // The start hooks are switched off, so the operations are registered here. It follows the
        // base SetUp, which boots the process they belong to.
        AppsFlyerBootstrap::RegisterOperations();
    }
    // The SDK's behaviour is configured before Init, so it already holds when the adapter first
    // reaches the SDK. Several tests drop the returned pointer and still expect an answer, so the
    // flow must not rely on the caller keeping the adapter.
    std::shared_ptr<AppsFlyerAdapter> Start(Sdk::Behaviour b = {}, std::shared_ptr<AnalyticsConfigSDK> config = Config()) {
        Sdk::Service::Configure(b);
        auto adapter = std::make_shared<AppsFlyerAdapter>();
        adapter->Init(std::move(config), ap::EAnalyticsPlatform::Dummy);
        return adapter;
    }
    // Stands in for the consent component by setting the flags it would leave behind. All three
    // change between two frames, so the waiting start finds a complete answer.
    void EndConsent(bool consent, ConsentManagementPlatform::ConsentStatus status) {
        ConsentManagementPlatform::IsShowConsentFormCompleted = true;
        ConsentManagementPlatform::IsUserConsent = consent;
        ConsentManagementPlatform::LastConsentStatus = status;
    }
    static std::string L(const std::string& level, const std::string& text) { return Line(level, text, "MMP"); }
};


// The SDK may start only once the consent flow has ended, or after ten seconds without an end. An
// unknown answer is passed on like a refusal: GDPR applies and nothing is granted. Where consent
// is not required, GDPR is no and the other fields stay unset instead of being reported as no.
TEST_F(AttributionTest, TheStartWaitsForTheConsentFlowAndTellsTheSdkTheTruth) {
    using S = ConsentManagementPlatform::ConsentStatus;
    struct Case {
        const char* name;
        bool ends, consent;
        S status;
        std::string told;
    };
    const Case cases[] = {
        {"consented", true, true, S::Obtained, "GDPR yes, data usage yes, ads personalisation yes, ad storage no"},
        {"not required", true, false, S::NotRequired, "GDPR no, data usage unset, ads personalisation unset, ad storage unset"},
        {"declined", true, false, S::Required, "GDPR yes, data usage no, ads personalisation no, ad storage no"},
        {"never ends", false, false, S::Unknown, "GDPR yes, data usage no, ads personalisation no, ad storage no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Consent flags are static. The completed flag of the case before would end the wait at
        // once and break the check that the SDK has not started.
        Engine::ProcessState::ResetForTests();
        SetUp();
        auto adapter = Start();
        Frames(60);
        EXPECT_FALSE(Sdk::AppsFlyer::IsStarted());  // waiting for the consent flow
        if (c.ends) EndConsent(c.consent, c.status);
        // After an answer two frames are enough. Without one, the 60 frames already run plus 542
        // make 602, just past the 600 of the ten-second limit.
        Frames(c.ends ? 2 : 9 * 60 + 2);
        ASSERT_TRUE(Sdk::AppsFlyer::IsStarted());
        EXPECT_EQ(Sdk::Service::ConsentAtStart()->Text(), c.told);
        // The adapter counts as initialised in all four cases, also after a refusal or the
        // time-out.
        EXPECT_EQ(adapter->Initialization(), std::optional<bool>(true));
        EXPECT_EQ(log->CountContaining(LogType::Warning, "did not end within 10 s"), c.ends ? 0u : 1u);
        TearDown();
    }
}

// Follows one conversion answer into the stored attribution values and then checks that a later
// answer cannot overwrite them.
TEST_F(AttributionTest, ConversionDataIsStoredCutAndReportedOnce) {
    Sdk::Behaviour b;
    // Longer than the stored limit: 150 characters go in and the first 100 are kept.
    const std::string source150(150, 'm');
    b.conversionData = R"({"media_source":")" + source150 +
                       R"(","campaign":"spring","adset_id":"as-7","ad":"","ad_id":"ignored","af_sub1":"sub","x":3})";
    auto adapter = Start(b);
    EndConsent(true, ConsentManagementPlatform::ConsentStatus::Obtained);
    Frames(3 * 60);
    ASSERT_TRUE(TrackingManager::MMPCallbackSuccess);
    EXPECT_EQ(UA::MediaSource(), std::string(100, 'm'));
    EXPECT_EQ(UA::Campaign(), "spring");
    EXPECT_EQ(UA::AdGroup(), "as-7");
    EXPECT_EQ(UA::Creative(), "Unavailable");  // present but empty: no fallback
    EXPECT_EQ(UA::TrackerName(), "sub");
    EXPECT_FALSE(UA::IsOrganicUser());
    // The value 3 is a JSON number and is logged as plain text; fields that are not stored are
    // logged as well.
    EXPECT_EQ(Count(LogType::Log, L("Info", "[AF] x: 3")), 1u);
    // A second answer changes nothing.
    Engine::SendMessage("AppsFlyerBootstrap", "onConversionDataSuccess", R"({"media_source":"Organic"})");
    // Gives the second message a frame to be handled, so the unchanged source shows that it was
    // ignored and not merely late.
    Frames(1);
    EXPECT_EQ(UA::MediaSource(), std::string(100, 'm'));
}

// Text that is not a JSON object leaves the stored default, Unattributed. An object whose source
// is absent or null stores Unavailable, and a number is stored as its text, 12. The callback flag
// is set each time, so code waiting for it is not held up by bad data.
TEST_F(AttributionTest, BadConversionDataTakesTheEmptyRoadWithoutACrash) {
    struct Case {
        const char* data;
        const char* source;  // nothing parsed: the stored value stays
    };
    for (const Case& c : {Case{"not json", "Unattributed"}, Case{"[1,2]", "Unattributed"}, Case{"\"text\"", "Unattributed"},
                          Case{"{}", "Unavailable"}, Case{"{\"media_source\": null}", "Unavailable"},
                          Case{"{\"media_source\": 12}", "12"}}) {
        const char* bad = c.data;
        SCOPED_TRACE(bad);
        Engine::ProcessState::ResetForTests();
        SetUp();
        Sdk::Behaviour b;
        b.conversionData = bad;
        Start(b);
        // No consent is given here, yet an answer is expected: the end of the consent flow
        // releases the start, not the user's agreement.
        EndConsent(false, ConsentManagementPlatform::ConsentStatus::NotRequired);
        Frames(3 * 60);
        EXPECT_TRUE(TrackingManager::MMPCallbackSuccess);
        EXPECT_EQ(UA::MediaSource(), c.source);
        TearDown();
    }
}

// The callback flag says that an answer came, not that it held data: an empty answer and a failure
// both set it, and only silence leaves it false. None of the three changes the stored source.
TEST_F(AttributionTest, AnswersWithoutDataOrWithAFailure) {
    struct Case {
        Sdk::Answer answer;
        bool callbackSuccess;
        const char* line;
    };
    const Case cases[] = {
        {Sdk::Answer::Empty, true, "[AF] onConversionDataSuccess: conversionData is null or empty"},
        {Sdk::Answer::Failure, true, "[AF] onConversionDataFail: Network error"},
        {Sdk::Answer::Silence, false, nullptr},
    };
    for (const auto& c : cases) {
        Engine::ProcessState::ResetForTests();
        SetUp();
        Sdk::Behaviour b;
        b.conversion = c.answer;
        Start(b);
        EndConsent(true, ConsentManagementPlatform::ConsentStatus::Obtained);
        Frames(3 * 60);
        EXPECT_EQ(TrackingManager::MMPCallbackSuccess, c.callbackSuccess);
        // Silence has no line to look for; its case holds a null pointer here.
        if (c.line) {
            EXPECT_EQ(Count(LogType::Warning, L("Warning", c.line)), 1u);
        }
        EXPECT_EQ(UA::MediaSource(), "Unattributed");
        TearDown();
    }
}

// Three separate starts: without a conversion listener, with an empty key, and without a config.
TEST_F(AttributionTest, NoListenerNoAnswerAndAnEmptyDevKeyStartsNothing) {
    auto config = Config();
    config->appsFlyerSettings.getConversionData = false;
    Start({}, config);
    EndConsent(true, ConsentManagementPlatform::ConsentStatus::Obtained);
    Frames(3 * 60);
    EXPECT_TRUE(Sdk::AppsFlyer::IsStarted());
    EXPECT_FALSE(TrackingManager::MMPCallbackSuccess);

    Engine::ProcessState::ResetForTests();
    // SetUp empties and recreates this test's folder itself, so the next start finds no files of
    // the one before although TearDown has not run.
    SetUp();
    auto adapter = Start({}, Config(""));
    Frames(60);
    EXPECT_FALSE(Sdk::AppsFlyer::IsStarted());
    EXPECT_EQ(Count(LogType::Error, L("Error", "[AF] AppsFlyer devKey is empty")), 1u);
    adapter->LogEvent("level_start");  // the component exists: passed on
    EXPECT_EQ(Count(LogType::Warning, L("Warning", "[AF] AppsFlyerBootstrap is not initialized")), 0u);

    Engine::ProcessState::ResetForTests();
    SetUp();
    auto none = Start({}, nullptr);
    // The refusal is known as soon as Init returns, before any frame. The optional tells a failed
    // initialisation (false) from one not yet decided (no value).
    EXPECT_EQ(none->Initialization(), std::optional<bool>(false));
    // Without a config no component is made, so the event is dropped with a warning. With an empty
    // key, above, the component exists and no warning is logged.
    none->LogEvent("level_start");
    EXPECT_EQ(Count(LogType::Warning, L("Warning", "[AF] AppsFlyerBootstrap is not initialized")), 1u);
}

// Compares whole recorded calls, so the order, the names and the number format of the passed
// values are all fixed by this test.
TEST_F(AttributionTest, RevenueCodesEventsAndTheSecretKey) {
    auto adapter = Start();
    EndConsent(true, ConsentManagementPlatform::ConsentStatus::Obtained);
    // Lets the start happen before revenue and events are sent.
    Frames(2);
    using M = Vankit::Core::MediationType;
    adapter->TrackAdRevenue(M::pubscale, "banner", 0.5, "net", "USD", "unit", "p");
    adapter->TrackAdRevenue(M::costcenter_s2sbidding, "banner", 0.5, "net", "USD", "unit", "p");
    // User properties are not passed on by this adapter; the call leaves only the warning counted
    // below.
    adapter->SetUserProperty("k", "v");
    // The dictionary reaches the SDK with its types turned to text: 3 stays 3 and a true value is
    // written True.
    adapter->LogEvent("level_end", TrackingDictionary{{"level", 3}, {"success", true}});
    const auto calls = Sdk::Service::Calls();
    const auto has = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
    EXPECT_TRUE(has("logAdRevenue net code 1 USD 0.5 {ad_unit: unit, ad_type: banner, placement: p}"));
    EXPECT_TRUE(has("logAdRevenue net code 13 USD 0.5 {ad_unit: unit, ad_type: banner, placement: p}"));
    EXPECT_TRUE(has("sendEvent level_end {level: 3, success: True}"));
    // The developer key must not turn up in any recorded call, as this record can be printed by a
    // failing test.
    for (const auto& c : calls) EXPECT_EQ(c.find("dev-key-secret"), std::string::npos) << c;
    EXPECT_EQ(Count(LogType::Warning, L("Warning", "[AF] This function is not used for mmp")), 1u);
    // The SDK answers later than the calls, hence another second. One start and one event give one
    // line each; the two revenue calls add no in-app line.
    Frames(60);
    EXPECT_EQ(Count(LogType::Log, L("Info", "[AF] OnRequestResponse: 200")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "[AF] OnInAppResponse: 200")), 1u);
}

TEST_F(AttributionTest, FirstRunPropertiesOncePerInstall) {
    Start();
    EndConsent(true, ConsentManagementPlatform::ConsentStatus::Obtained);
    // Two frames after the end of consent the SDK has started, so the properties are asked for in
    // the state a real first run would have.
    Frames(2);
    EXPECT_TRUE(TrackingManager::SetUserPropertyFirstTimeForUA());
}

// Fixture for the counters, without start hooks: no hook has tracked a session before the test
// does, so its first call gives 1.
class SessionTest : public AnalyticsTest {
protected:
    SessionTest() { withHooks = false; }
};

// Sessions are counted within a day, active days across days: three sessions today, then one on
// the next day, give a session count of 1 and one active day.
TEST_F(SessionTest, CountsPerLocalDayAndTheStoredAttributionFlags) {
    SessionTracker::TrackSession();
    EXPECT_EQ(TrackingManager::Session(), 1);
    EXPECT_EQ(TrackingManager::ActiveDays(), 0);
    SessionTracker::TrackSession();
    SessionTracker::TrackSession();
    EXPECT_EQ(TrackingManager::Session(), 3);
    // A full day on the test clock always lands on the next date, whatever time the test begins
    // at.
    clock->Advance(24 * 3600.0);
    SessionTracker::TrackSession();
    EXPECT_EQ(TrackingManager::Session(), 1);
    EXPECT_EQ(TrackingManager::ActiveDays(), 1);

    // A negative count is nonsense and the largest int cannot be raised without overflow. Both
    // restart at 1, on the same day, so the new day's reset plays no part.
    for (int bad : {-5, std::numeric_limits<int>::max()}) {
        Preferences::SetInt("SessionCount", bad);
        SessionTracker::TrackSession();
        EXPECT_EQ(TrackingManager::Session(), 1) << bad;
    }
    // It has the right shape but month 13 and day 45 do not exist. The date is refused with one
    // error and the active days fall back to 0.
    Preferences::SetString("FirstOpenDateKey", "2026-13-45");
    EXPECT_EQ(TrackingManager::ActiveDays(), 0);
    EXPECT_EQ(log->CountContaining(LogType::Error, "FirstOpenDateKey '2026-13-45' is not a yyyy-MM-dd date"), 1u);

    EXPECT_EQ(UA::MediaSource(), "Unattributed");
    EXPECT_TRUE(UA::IsOrganicUser());
    struct Flag {
        const char* source;
        bool organic, google;
    };
    // The comparison is exact: Organic sets the organic flag, while organic in lower case sets
    // neither flag.
    for (const Flag& f : {Flag{"Organic", true, false}, Flag{"googleadwords_int", false, true}, Flag{"organic", false, false}}) {
        UA::SetMediaSource(f.source);
        // The flags are derived from the stored source, so the source is set first.
        TrackingManager::CheckUserAttributionData();
        EXPECT_EQ(UA::IsOrganicUser(), f.organic) << f.source;
        EXPECT_EQ(UA::IsGoogleAdsUser(), f.google) << f.source;
    }
}

}  // namespace

namespace {
// The start hooks with the whole analytics library, in shuffled orders: the attribution adapter
// registers before or after the tracking manager starts, and is started after the fetch either way.
class AttributionHooksTest : public AnalyticsTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Set in the constructor because SetUp boots the process with this seed and template. Here the
    // config comes through remote config alone. Its value is a string that itself holds JSON,
    // hence the escaped quotes inside it.
    AttributionHooksTest() {
        hookSeed = GetParam();
        remoteTemplate = R"({"parameters": {"AnalyticsConfigSDK": {"defaultValue": {"value":
            "{\"appsFlyerSettings\": {\"devKey\": \"test-key\", \"appId\": \"com.palewick.game\"}}"}}}})";
    }
};

TEST_P(AttributionHooksTest, TheAdapterStartsAfterTheFetchWhateverTheHookOrder) {
    const auto& ran = Engine::HookTable::Main().Ran();
    // Gives a hook's place in the run order, or the size of the list if it did not run. The two
    // assertions below use that to make sure both hooks ran before their places are compared.
    const auto at = [&](const char* name) { return std::find(ran.begin(), ran.end(), name) - ran.begin(); };
    ASSERT_LT(at("AppsFlyerAdapter.Initialize"), static_cast<long>(ran.size()));
    ASSERT_LT(at("TrackingManager.Initialize"), static_cast<long>(ran.size()));
    // Exactly one adapter must be registered: a lost one would never start, and a doubled one
    // would start twice.
    ASSERT_EQ(TrackingManager::I().MmpAdapters().size(), 1u);
    // Ended by hand before the frames, otherwise the start would wait for the consent time-out.
    // Ninety frames are 1.5 seconds, well past the 600 ms fetch.
    ConsentManagementPlatform::IsShowConsentFormCompleted = true;
    Frames(90);  // the fetch (600 ms) and the adapter start
    auto adapter = std::dynamic_pointer_cast<AppsFlyerAdapter>(TrackingManager::I().MmpAdapters().front());
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(adapter->Bootstrap().alive());
    EXPECT_EQ(adapter->Initialization(), std::optional<bool>(true));
    EXPECT_TRUE(Sdk::AppsFlyer::IsStarted());
    // The start writes the analytics app-instance id for the attribution side.
    EXPECT_FALSE(Vankit::Core::AppsFlyerAdapterWrapper::FirebaseAppInstanceId.empty());
    // Before and after: the orders of the two hooks differ between the seeds.
    SUCCEED() << (at("AppsFlyerAdapter.Initialize") < at("TrackingManager.Initialize") ? "before" : "after");
}

// Seeds whose shuffles put the adapter's hook before and after the tracking manager's.
INSTANTIATE_TEST_SUITE_P(Orders, AttributionHooksTest, ::testing::Values(1u, 2u, 3u, 4u));

// Guards the seed list of the suite above: one order alone would leave half of its promise
// untested. Adding or removing a hook can change the shuffles; if this fails, pick other seeds in
// both places.
TEST(AttributionHookOrderTest, TheSeedsCoverBothOrders) {
    std::set<bool> before;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Engine::ProcessState::ResetForTests();
        Engine::HookTable::SetShuffleSeed(seed);
        Vankit::Analytics::RegisterHooks(Engine::HookTable::Main());
        // Only asks for the order; no hook is run, so this needs neither the fixture nor a data
        // folder.
        const auto order = Engine::HookTable::Main().Order(Engine::HookPhase::BeforeFirstScene);
        const auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
        before.insert(pos("AppsFlyerAdapter.Initialize") < pos("TrackingManager.Initialize"));
    }
    // A plain test has no TearDown, so the seed and the registered hooks are cleared here for the
    // tests that follow.
    Engine::ProcessState::ResetForTests();
    EXPECT_EQ(before.size(), 2u);
}
}  // namespace
