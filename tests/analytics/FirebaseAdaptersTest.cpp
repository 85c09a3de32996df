/*
 * Drives the Firebase dependency check, the instance id request, the remote config fetch and the
 * messaging token against a configurable service, and checks what callers are told and what gets
 * logged. A test sets the service behaviour, starts a call, steps frames and then reads the
 * answers collected by its callbacks. Behind the adapters stand static gates and registries that
 * hold waiting actions until a check or a fetch has an outcome. Since that state outlives a single
 * call, tests that need several fresh starts reset it or build a new adapter for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/FirebaseAdapters.h"
#include "analytics/FirebaseTracking.h"
#include "analytics/RemoteConfig.h"
#include "analytics/AnalyticsConfig.h"
#include "engine/io/Preferences.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
namespace ap = Vankit::AnalyticsPlatform;
namespace fb = Platform::Firebase;
using Vankit::Remote::DebugConfigSDK;

class FirebaseAdapterTest : public AnalyticsTest {
protected:
    // The start-up hooks stay off, so the test itself decides when the adapter is first asked.
    FirebaseAdapterTest() { withHooks = false; }
    std::shared_ptr<ap::FirebaseAdapter> adapter = std::make_shared<ap::FirebaseAdapter>();
};

TEST_F(FirebaseAdapterTest, CallersBeforeTheCheckAnswersShareOneCheckAndLaterOnesAreAnsweredAtOnce) {
    std::vector<std::string> calls;
    // No frame runs between the three calls, so all of them wait for the same check. The index is
    // captured by value because the callbacks run after the loop has ended.
    for (int i = 0; i < 3; ++i) adapter->TryCall([&, i](bool ok) { calls.push_back(std::to_string(i) + (ok ? "+" : "-")); });
    // One start writes two matching lines, so three separate starts would give six.
    EXPECT_EQ(log->CountContaining(LogType::Log, "[Vankit] Initializing Firebase Instance"), 2u);  // once per channel line
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"0+", "1+", "2+"}));
    EXPECT_TRUE(adapter->HasInstance());
    // A successful check also opens the static gate that other code waits on.
    EXPECT_TRUE(ap::AnalyticsInstance::Prepared());
    // No frame follows this call, so the entry is only there if the callback ran inside TryCall.
    adapter->TryCall([&](bool ok) { calls.push_back(ok ? "late+" : "late-"); });
    EXPECT_EQ(calls.back(), "late+");
}

TEST_F(FirebaseAdapterTest, AFailedOrThrowingCheckAnswersEveryCallerFalseAndTheNextCallChecksAgain) {
    // With Ok the check completes but reports an unusable status; with Error and Cancel the task
    // itself fails. A new adapter for each outcome keeps one result from answering the next case.
    for (fb::Outcome outcome : {fb::Outcome::Ok, fb::Outcome::Error, fb::Outcome::Cancel}) {
        auto a = std::make_shared<ap::FirebaseAdapter>();
        fb::Behaviour b;
        b.dependency = outcome;
        b.dependencyStatus = fb::DependencyStatus::UnavailableMissing;  // with Ok: a failed check
        fb::Service::Configure(b);
        std::vector<bool> answers;
        a->TryCall([&](bool ok) { answers.push_back(ok); });
        a->TryCall([&](bool ok) { answers.push_back(ok); });
        Frames(10);
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));
        // The flag has to drop after a failure, or a later call would join a check that has
        // already ended and wait without an answer.
        EXPECT_FALSE(a->IsInitializing());
        // The default behaviour lets the check succeed. The same adapter is asked again, which
        // shows that a failure is not remembered as the final answer.
        fb::Service::Configure(fb::Behaviour{});
        a->TryCall([&](bool ok) { answers.push_back(ok); });
        Frames(10);
        EXPECT_EQ(answers.back(), true);
    }
    EXPECT_TRUE(log->Has(LogType::Log, Line("Info", "[Vankit] Could not resolve all Firebase dependencies: UnavailableMissing")));
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Firebase initialization failed: CheckAndFixDependenciesAsync failed (stand-in)")));
}

TEST_F(FirebaseAdapterTest, EveryCallerWhileTheIdIsPendingGetsTheId) {
    std::vector<std::string> ids;
    adapter->TryGetInstanceId([&](const std::string& id) { ids.push_back("a:" + id); });
    // This request arrives while the first is still open. Both callbacks have to be kept;
    // replacing the first with the second would lose "a:".
    adapter->TryGetInstanceId([&](const std::string& id) { ids.push_back("b:" + id); });
    // A null callback is accepted among the waiting ones and must not disturb them.
    adapter->TryCall(nullptr);
    Frames(10);
    EXPECT_EQ(ids, (std::vector<std::string>{"a:fid-0001-stand-in", "b:fid-0001-stand-in"}));
    // The id is known by now, so the callback runs before the call returns, without a frame.
    adapter->TryGetInstanceId([&](const std::string& id) { ids.push_back("c:" + id); });
    EXPECT_EQ(ids.back(), "c:fid-0001-stand-in");
}

TEST_F(FirebaseAdapterTest, ThePrepareGateRunsLateActionsAtOnce) {
    std::vector<std::string> calls;
    ap::AnalyticsInstance::TryCall([&] { calls.push_back("early"); });
    EXPECT_TRUE(calls.empty());
    // Opening the gate runs the queued action before returning. From then on TryCall runs its
    // action directly, which is why both entries are present although no frame was stepped.
    ap::AnalyticsInstance::PrepareForInit();
    ap::AnalyticsInstance::TryCall([&] { calls.push_back("late"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(FirebaseAdapterTest, PlatformRegistryAnswersEachAdapterAndDummyWhenEmpty) {
    std::vector<ap::EAnalyticsPlatform> reports;
    // An empty registry still answers, once and at once, with Dummy, so a caller is not left
    // waiting for an adapter.
    ap::AnalyticsPlatformInstance::TryCall([&](ap::EAnalyticsPlatform p) { reports.push_back(p); });
    EXPECT_EQ(reports, (std::vector<ap::EAnalyticsPlatform>{ap::EAnalyticsPlatform::Dummy}));
    ap::AnalyticsPlatformInstance::Register(adapter);
    // Registering the same object again is refused with an error and the count stays at 1; a
    // second entry would make each request reach the adapter twice.
    ap::AnalyticsPlatformInstance::Register(adapter);
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "AnalyticsPlatform adapter already registered")));
    EXPECT_EQ(ap::AnalyticsPlatformInstance::Count(), 1u);
    std::string id;
    ap::AnalyticsPlatformInstance::TryGetInstanceId([&](const std::string& v, ap::EAnalyticsPlatform) { id = v; });
    ap::AnalyticsPlatformInstance::TryCall([&](ap::EAnalyticsPlatform p) { reports.push_back(p); });
    Frames(10);
    // The list still holds the Dummy answer from the empty registry, so only its last entry
    // belongs to the adapter.
    EXPECT_EQ(reports.back(), ap::EAnalyticsPlatform::Firebase);
    EXPECT_EQ(id, "fid-0001-stand-in");
    EXPECT_EQ(ap::AnalyticsInstance::GetInstanceId().Result(), "");
}

// Registers one adapter as the source behind RemoteConfigInstance and collects every report of its
// callback. Keeping a list instead of a flag makes a repeated report visible.
class RemoteAdapterTest : public AnalyticsTest {
protected:
    RemoteAdapterTest() {
        withHooks = false;
        // The record is JSON text inside JSON, hence its escaped quotes. In this raw string the
        // line break of "Text" is a JSON escape as well, so the parser produces the real carriage
        // return and line feed.
        remoteTemplate = R"({"parameters": {
            "DebugConfigSDK": {"defaultValue": {"value": "{\"CacheExpirationDays\": 3}"}},
            "Text": {"defaultValue": {"value": "a\r\nb"}},
            "Number": {"defaultValue": {"value": "17"}}}})";
    }
    void SetUp() override {
        AnalyticsTest::SetUp();
        ap::RemoteConfigInstance::RegisterAdapter(adapter);
        adapter->SetCallback([this](bool ok) { reports.push_back(ok); });
    }
    std::shared_ptr<ap::FirebaseRemoteConfigAdapter> adapter = std::make_shared<ap::FirebaseRemoteConfigAdapter>();
    std::vector<bool> reports;
};

// Sixty frames make one second, so the time-out of 10 seconds falls at frame 600. The silent cases
// run 590 frames without a report and then 20 more, which ends at 610, just past the limit.
TEST_F(RemoteAdapterTest, EachFetchOutcomeReportsExactlyOnceWithinTheTimeOut) {
    struct Case {
        const char* name;
        fb::Outcome fetch, activate;
        bool success;
        // A value above 600 selects the time-out path below; other values are the number of frames
        // stepped before the report is checked.
        int framesToReport;
    } cases[] = {
        {"ok", fb::Outcome::Ok, fb::Outcome::Ok, true, 60},
        {"fetch error", fb::Outcome::Error, fb::Outcome::Ok, false, 60},
        {"fetch canceled", fb::Outcome::Cancel, fb::Outcome::Ok, false, 60},
        {"fetch silent", fb::Outcome::Silence, fb::Outcome::Ok, false, 620},
        {"activation error", fb::Outcome::Ok, fb::Outcome::Error, false, 60},
        {"activation silent", fb::Outcome::Ok, fb::Outcome::Silence, false, 620},
    };
    for (const auto& c : cases) {
        fb::Behaviour b;
        b.fetch = c.fetch;
        b.activate = c.activate;
        fb::Service::Configure(b);
        // The adapter serves all cases, so reports of the case before have to go first.
        reports.clear();
        adapter->Fetch();
        if (c.framesToReport > 600) {
            Frames(590);  // 9.8 s: still waiting
            EXPECT_TRUE(reports.empty()) << c.name;
        }
        Frames(c.framesToReport > 600 ? 20 : c.framesToReport);
        EXPECT_EQ(reports, std::vector<bool>{c.success}) << c.name;
        // Another 700 frames outlast a whole time-out. A timer left running after an early answer
        // would fire in this span and add a second report.
        Frames(700);
        EXPECT_EQ(reports.size(), 1u) << c.name;
        // The first case leaves the flag true and the second expects false, so a new fetch has to
        // overwrite the old result.
        EXPECT_EQ(adapter->IsFetchSuccess, c.success) << c.name;
    }
    EXPECT_TRUE(log->Has(LogType::Warning, Line("Warning", "Remote Config fetch timed out after 10 seconds.")));
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Firebase: Task was canceled: ActivateAsync failed (stand-in)")));
}

TEST_F(RemoteAdapterTest, RecordsComeFromTheFetchOnceReadableAndTheDefaultOtherwise) {
    auto mine = std::make_shared<DebugConfigSDK>();
    // The value 9 differs from the 3 in the template, so the number alone tells which source was
    // read.
    mine->CacheExpirationDays = 9;
    DebugConfigSDK::SetDefaultValue(mine);
    // Nothing has been fetched yet, so the record falls back to the registered object itself, not
    // to a copy of it.
    DebugConfigSDK::ForceValue();
    EXPECT_EQ(DebugConfigSDK::Instance(), mine);
    EXPECT_TRUE(log->Has(LogType::Log, Line("Info", "DebugConfigSDK not inited")));
    adapter->Fetch();
    Frames(60);
    ASSERT_TRUE(adapter->IsFetchSuccess);
    // The fetch does not replace a record already loaded; the forced reload reads the remote JSON
    // and yields a new object.
    DebugConfigSDK::ForceValue();
    auto remote = DebugConfigSDK::Instance();
    EXPECT_NE(remote, mine);
    EXPECT_EQ(remote->CacheExpirationDays, 3);
    // The remote JSON does not mention this member, and it reads as false.
    EXPECT_FALSE(remote->EnableDebug);
    // A second reload gives the same object, so the parsed record was cached after the first read.
    DebugConfigSDK::ForceValue();
    EXPECT_EQ(DebugConfigSDK::Instance(), remote);
    // The carriage return is dropped: "a\r\nb" in the template comes back as "a\nb".
    EXPECT_EQ(adapter->GetString("Text"), std::optional<std::string>("a\nb"));
    EXPECT_EQ(adapter->GetString("Missing"), std::nullopt);
    EXPECT_EQ(adapter->GetLong("Number"), 17);
    // Text that is no number gives 0 and an error line, not an exception.
    EXPECT_EQ(adapter->GetLong("Text"), 0);
    EXPECT_TRUE(log->CountContaining(LogType::Error, "[Vankit] Firebase: Failed to load remote data: ") > 0);
}

TEST_F(RemoteAdapterTest, ABadRemoteValueLogsTheKeyKeepsTheDefaultAndCachesNothing) {
    // Each value has one defect that must refuse the whole record. For example, 99999999999 is
    // above the 32-bit maximum of 2147483647, and the byte C3 opens a two-byte UTF-8 sequence that
    // 28 cannot continue.
    struct Case {
        const char* name;
        std::string value;
    } cases[] = {
        {"not JSON", "{\"EnableDebug\": tru"},
        {"wrong shape", "[1, 2]"},
        {"wrong member type", "{\"EnableDebug\": \"yes\"}"},
        {"integer out of range", "{\"CacheExpirationDays\": 99999999999}"},
        {"array of numbers for texts", "{\"TestingIDs\": [1]}"},
        {"invalid UTF-8", "{\"TestingIDs\": [\"\xC3\x28\"]}"},
        {"huge text", "{\"TestingIDs\": [\"" + std::string(300000, 'x') + "\"]}"},
    };
    for (const auto& c : cases) {
        // Clears the record and adapter of the previous case. The new capture starts with no
        // lines, so the counts of 1 and 2 below belong to this case alone.
        Engine::ProcessState::ResetForTests();
        Engine::LogCapture capture;
        Platform::Firebase::Service::Configure(fb::Behaviour{});
        auto a = std::make_shared<ap::FirebaseRemoteConfigAdapter>();
        ap::RemoteConfigInstance::RegisterAdapter(a);
        fb::FirebaseRemoteConfig::DefaultInstance().SetTemplateValue("DebugConfigSDK", c.value);
        auto mine = std::make_shared<DebugConfigSDK>();
        DebugConfigSDK::SetDefaultValue(mine);
        a->Fetch();
        Frames(60);
        // The fetch succeeds even with a bad value; the defect only shows when the record is read.
        ASSERT_TRUE(a->IsFetchSuccess) << c.name;
        DebugConfigSDK::ForceValue();
        EXPECT_EQ(DebugConfigSDK::Instance(), mine) << c.name;
        EXPECT_EQ(capture.CountContaining(LogType::Error, "Failed to deserialize key DebugConfigSDK: "), 1u) << c.name;
        DebugConfigSDK::ForceValue();  // nothing cached: read and refused again
        EXPECT_EQ(capture.CountContaining(LogType::Error, "Failed to deserialize key DebugConfigSDK: "), 2u) << c.name;
        // The huge text has 300000 characters, so an error that quoted the value in full would
        // break this limit.
        for (const auto& line : capture.Lines()) EXPECT_LT(line.text.size(), 2000u) << c.name;
    }
}

TEST_F(RemoteAdapterTest, TheCacheAgeComesFromTheStoredExpiry) {
    clock->SetUtcStart(Engine::UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 10)));
    // The stored date lies one day before the clock and the expiry is 3 days, so the copy is still
    // fresh. The fetch then accepts a cache of up to 3 * 86400 = 259200 seconds.
    Engine::Preferences::SetString(ap::RemoteConfigInstance::LastFetchDateKey, "2026-01-09-00");
    Engine::Preferences::SetInt(ap::RemoteConfigInstance::TimeExpireKey, 3);
    adapter->Fetch();
    // Without a stored date the age becomes 0, which asks the service for new values.
    Engine::Preferences::DeleteKey(ap::RemoteConfigInstance::LastFetchDateKey);
    adapter->Fetch();
    EXPECT_EQ(fb::FirebaseRemoteConfig::DefaultInstance().FetchCacheAges(), (std::vector<std::int64_t>{3 * 86400, 0}));
}

TEST_F(RemoteAdapterTest, DumpsOfRecordsWriteVendorKeysAsStars) {
    auto config = std::make_shared<Vankit::Analytics::AnalyticsConfigSDK>();
    // The four key values share one marker word that the loop below searches for. The app id lacks
    // it, because it has to stay readable in the log.
    config->appsFlyerSettings.devKey = "dev-key-secret";
    config->appsFlyerSettings.appId = "com.example.app";
    config->databucketsSettings.ApiKey = "db-key-secret";
    config->databucketsSettings.PersonalizationApiKey = "p-key-secret";
    config->adjustSettings.AppToken = "adjust-token-secret";
    adapter->Add("AnalyticsConfigSDK", config);
    (void)adapter->Get("AnalyticsConfigSDK", [] { return std::make_shared<Vankit::Analytics::AnalyticsConfigSDK>(); });
    for (const auto& line : log->Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    // Add and Get each write a dump, hence at least two masked lines.
    EXPECT_GE(log->CountContaining(LogType::Log, "\"devKey\":\"***\""), 2u);
    EXPECT_GE(log->CountContaining(LogType::Log, "\"appId\":\"com.example.app\""), 1u);
    // The record's own JSON form keeps the values.
    EXPECT_EQ(config->ToJson(false)["appsFlyerSettings"]["devKey"], "dev-key-secret");
}

}  // namespace

namespace {
class MessagingTest : public AnalyticsTest {
protected:
    MessagingTest() { withHooks = false; }
};

TEST_F(MessagingTest, TheTokenIsRequestedAfterTheFetchOnlyWhenTheRecordAsksForIt) {
    for (bool wanted : {false, true}) {
        // Forgets the fetch outcome of the first pass. Otherwise Initialize would find the gate
        // open in the second pass, and the token could arrive before the check that expects none.
        Engine::ProcessState::ResetForTests();
        Engine::LogCapture capture;
        auto adapter = std::make_shared<ap::FirebaseMessagingAdapter>();
        ap::MessagingInstance::RegisterAdapter(adapter);
        auto config = std::make_shared<Vankit::Remote::FirebaseConfig>();
        config->LogFirebaseMessagingToken = wanted;
        Vankit::Remote::FirebaseConfig::SetDefaultValue(config);
        ap::MessagingInstance::Initialize();
        Frames(30);
        EXPECT_EQ(adapter->Token(), "") << wanted;  // waits for the fetch
        // A failed outcome releases the request too; the choice is then read from the default
        // record registered above.
        ap::RemoteConfigInstance::OnFetched(false);
        Frames(30);
        EXPECT_EQ(adapter->Token(), wanted ? "push-token-0001" : "") << wanted;
    }
}
}  // namespace
