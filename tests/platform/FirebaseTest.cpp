#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/DataPath.h"
#include "engine/serial/Json.h"
#include "engine/task/MainThreadQueue.h"
#include "platform/firebase/Firebase.h"
#include "tests/support/EngineFixture.h"

namespace {
namespace fb = Platform::Firebase;
using Engine::Serial::Json;

class FirebaseTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("palewick-firebase-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run with the same name may have left, since old log lines
        // would shift the counts and indices used below.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Set after the base set-up, so nothing done there can replace this path.
        Engine::DataPath::SetPersistentDataPath(folder.string());
    }
    void TearDown() override {
        // The engine is torn down first and its folder removed afterwards, so the files stay in
        // place during the base tear-down.
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Reads the whole log again on every call, one JSON object per line, so the result holds all
    // entries so far in order. A file that does not exist gives an empty list. The parse result is
    // dereferenced unchecked, so every line must be valid JSON.
    std::vector<Json> Lines() {
        std::vector<Json> out;
        std::ifstream in(fb::Service::AnalyticsLogPath());
        for (std::string line; std::getline(in, line);) out.push_back(*Engine::Serial::ParseJson(line));
        return out;
    }
    std::filesystem::path folder;
};

TEST_F(FirebaseTest, CallsCompleteOnTheWorkerAfterTheirLatencyOnTheEngineClock) {
    fb::Behaviour b;
    b.dependencyLatencyMs = 100;
    fb::Service::Configure(b);
    // Atomic because the continuation writes it on the worker while the main thread runs frames.
    std::atomic<bool> onWorker{false};
    auto task = fb::FirebaseApp::CheckAndFixDependenciesAsync();
    task.ContinueWith([&](Engine::Task<fb::DependencyStatus>) { onWorker = !Engine::MainThreadQueue::IsMainThread(); });
    Frames(5);  // 83 ms
    EXPECT_FALSE(task.IsCompleted());
    // Seven frames in all, about 117 ms, which is past the 100 ms latency.
    Frames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(fb::StatusName(task.Result()), "Available");
    EXPECT_TRUE(onWorker);
}

// Silence models a call that is never answered: its task stays Running however long one waits, so
// callers need a timeout of their own.
TEST_F(FirebaseTest, EachConfiguredOutcomeEndsTheCallSoOrNever) {
    struct Case {
        fb::Outcome outcome;
        Engine::TaskStatus status;
        bool completes;
    } cases[] = {
        {fb::Outcome::Ok, Engine::TaskStatus::RanToCompletion, true},
        {fb::Outcome::Error, Engine::TaskStatus::Faulted, true},
        {fb::Outcome::Cancel, Engine::TaskStatus::Canceled, true},
        {fb::Outcome::Silence, Engine::TaskStatus::Running, false},
    };
    for (const auto& c : cases) {
        fb::Behaviour b;
        // One outcome for four kinds of call, so each pass checks that they all honour the
        // setting.
        b.fetch = b.instanceId = b.token = b.installationId = c.outcome;
        fb::Service::Configure(b);
        auto fetch = fb::FirebaseRemoteConfig::DefaultInstance().FetchAsync(0);
        auto id = fb::FirebaseAnalytics::GetAnalyticsInstanceIdAsync();
        auto token = fb::FirebaseMessaging::GetTokenAsync();
        auto fid = fb::FirebaseInstallations::GetIdAsync();
        // Two seconds at 60 frames a second, so the calls that are going to complete have time to
        // do so.
        Frames(120);
        EXPECT_EQ(fetch.Status(), c.status);
        EXPECT_EQ(id.Status(), c.status);
        EXPECT_EQ(token.Status(), c.status);
        EXPECT_EQ(fid.Status(), c.status);
        // Exceptions are fetched only from faulted tasks and then dropped; the status has already
        // been checked. The list needs pointers of one type, so the fetch task is handled
        // separately.
        for (auto* t : {&id, &token, &fid})
            if (t->IsFaulted()) (void)t->Exception();
        if (fetch.IsFaulted()) (void)fetch.Exception();
    }
}

// A value passes through three stages: set in the template, fetched, activated. Reads before the
// last stage give an empty string, which is checked both before and after the fetch.
TEST_F(FirebaseTest, RemoteValuesComeFromTheTemplateOnlyAfterFetchAndActivate) {
    auto& rc = fb::FirebaseRemoteConfig::DefaultInstance();
    const Engine::Result<void> set = rc.SetTemplateText(R"({"parameters": {"Count": {"defaultValue": {"value": " 42 "}},
        "Ratio": {"defaultValue": {"value": "2.5"}}, "Flag": {"defaultValue": {"value": "true"}},
        "Text": {"defaultValue": {"value": "a\r\nb"}}}})");
    ASSERT_TRUE(set) << set.error();
    EXPECT_EQ(rc.GetValue("Count").StringValue(), "");
    auto fetch = rc.FetchAsync(3 * 86400);
    Frames(60);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(rc.GetValue("Count").StringValue(), "");
    auto activate = rc.ActivateAsync();
    Frames(5);
    ASSERT_TRUE(activate.IsCompletedSuccessfully());
    EXPECT_TRUE(activate.Result());
    // The stored text is " 42 ", so the number is read with the blanks around it ignored.
    EXPECT_EQ(rc.GetValue("Count").LongValue(), 42);
    EXPECT_DOUBLE_EQ(rc.GetValue("Ratio").DoubleValue(), 2.5);
    EXPECT_TRUE(rc.GetValue("Flag").BooleanValue());
    EXPECT_EQ(rc.GetValue("Text").StringValue(), "a\r\nb");
    EXPECT_EQ(rc.FetchCacheAges(), (std::vector<std::int64_t>{3 * 86400}));
    auto again = rc.ActivateAsync();
    Frames(5);
    // False is not a failure: nothing new was fetched since the first activation, so there was
    // nothing to activate.
    EXPECT_FALSE(again.Result());
    EXPECT_THROW(rc.GetValue("Text").LongValue(), std::invalid_argument);
    EXPECT_THROW(rc.GetValue("Text").DoubleValue(), std::invalid_argument);
    EXPECT_THROW(rc.GetValue("Text").BooleanValue(), std::invalid_argument);
    // The text is all digits but exceeds 9223372036854775807, the largest 64-bit value. It raises
    // the same exception type as text that is no number, so one handler covers both.
    EXPECT_THROW(fb::ConfigValue("99999999999999999999").LongValue(), std::invalid_argument);
}

TEST_F(FirebaseTest, ATemplateOfTheWrongFormIsRefusedNamingTheFault) {
    // Values must be JSON strings even when they hold numbers: an unquoted 3 is refused with the
    // same fault as a parameter that has no value at all.
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{", "not JSON"},
        {"[]", "no \"parameters\" object"},
        {R"({"parameters": {"A": {"defaultValue": {"value": 3}}}})", "parameter 'A' has no text"},
        {R"({"parameters": {"A": {}}})", "parameter 'A' has no text"},
    };
    for (const auto& c : cases) {
        const Engine::Result<void> set = fb::FirebaseRemoteConfig::DefaultInstance().SetTemplateText(c.text);
        EXPECT_FALSE(set) << c.text;
        EXPECT_NE(set.error().find(c.fault), std::string::npos) << set.error();
    }
    const Engine::Result<void> missing =
        fb::FirebaseRemoteConfig::DefaultInstance().LoadTemplate((folder / "missing.json").string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot be read"), std::string::npos) << missing.error();
}

TEST_F(FirebaseTest, TheServiceLimitsDropEventsParametersAndPropertiesAsTheServiceDoes) {
    // Needed first: with collection disabled every event would be dropped for that reason and the
    // name checks would show nothing.
    fb::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    // The length limit is tested on both sides, 40 kept and 41 dropped. The rest break one rule
    // each: empty, leading digit or underscore, a space, a reserved prefix, a letter outside
    // ASCII.
    struct NameCase {
        std::string name;
        bool kept;
    } names[] = {
        {"level_end", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"", false},
        {"1level", false},
        {"_level", false},
        {"level end", false},
        {"firebase_x", false},
        {"google_x", false},
        {"ga_x", false},
        {"\xC3\xA9v", false},
    };
    for (const auto& c : names) fb::FirebaseAnalytics::LogEvent(c.name);
    auto lines = Lines();
    // Refused events are logged too, with a reason, so line i belongs to name i. The sizes are
    // asserted before that indexing.
    ASSERT_EQ(lines.size(), std::size(names));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(!lines[i].contains("dropped"), names[i].kept) << names[i].name;

    std::vector<fb::Parameter> params;
    params.push_back({"text", std::string(100, 'x')});
    params.push_back({"long_text", std::string(101, 'x')});
    // Length is counted in UTF-16 units, not bytes: the emoji takes 4 bytes but 2 units, so 2 + 98
    // = 100 just fits although the text has 102 bytes.
    params.push_back({"emoji", std::string("\xF0\x9F\x98\x80") + std::string(98, 'x')});  // 100 units
    params.push_back({"ga_param", std::int64_t{1}});
    params.push_back({"ratio", 2.5});
    // Brings the total to 30. Two of the first five are refused, leaving 3, so p0 to p21 fill the
    // 25 places and p22 to p24 are over the limit. Refused parameters use up no place.
    for (int i = 0; i < 25; ++i) params.push_back({"p" + std::to_string(i), std::int64_t{i}});
    fb::FirebaseAnalytics::LogEvent("many", params);
    // Copied, because the list returned by `Lines` is gone at the end of this statement while `p`
    // refers into the event.
    const Json event = Lines().back();
    ASSERT_TRUE(event.contains("params"));
    const Json& p = event["params"];
    EXPECT_EQ(p[0]["string"], std::string(100, 'x'));
    EXPECT_EQ(p[1]["dropped"], "text value is longer than 100");
    EXPECT_TRUE(p[2].contains("string"));
    EXPECT_TRUE(p[3].contains("dropped"));
    EXPECT_EQ(p[4]["double"], 2.5);
    std::size_t kept = 0;
    for (const auto& one : p) kept += one.contains("dropped") ? 0 : 1;
    EXPECT_EQ(kept, 25u);
    EXPECT_EQ(p.back()["dropped"], "more than 25 parameters");
    // Index 5 is p0, the first of the numbered ones: refused entries keep their position in the
    // array.
    EXPECT_EQ(p[5]["int"], 0);

    fb::FirebaseAnalytics::SetUserProperty("current_level", "12");
    // One over each limit: a 25-character name here and a 37-character value in the next call.
    fb::FirebaseAnalytics::SetUserProperty(std::string(25, 'k'), "v");
    fb::FirebaseAnalytics::SetUserProperty("mode", std::string(37, 'v'));
    lines = Lines();
    const auto n = lines.size();
    // The three property calls wrote the last three lines, so they are addressed from the end and
    // do not depend on how many events came before.
    EXPECT_EQ(lines[n - 3]["user_property"], "current_level");
    EXPECT_EQ(lines[n - 3]["value"], "12");
    EXPECT_FALSE(lines[n - 3].contains("dropped"));
    EXPECT_EQ(lines[n - 2]["dropped"], "property name is longer than 24");
    EXPECT_EQ(lines[n - 1]["dropped"], "property value is longer than 36");
    // The stamp can be compared exactly because this test runs no frames that would advance the
    // engine clock.
    EXPECT_EQ(lines[n - 1]["time"], "2026-01-01T09:00:00.000Z");
}

TEST_F(FirebaseTest, EventsBeforeCollectionIsEnabledAreRecordedAsDropped) {
    fb::FirebaseAnalytics::LogEvent("early");
    // Collection starts disabled. The event is lost to analytics but still leaves a line with the
    // reason, so a call made too early can be found in the log.
    EXPECT_EQ(Lines().back()["dropped"], "analytics collection is disabled");
}

TEST_F(FirebaseTest, BehaviourFilesNameOnlyWhatDiffersAndRejectUnknownMembers) {
    auto b = fb::Behaviour::FromJsonText(R"({"fetch": "silence", "fetchLatencyMs": 20, "dependencyStatus": "UnavailableOther"})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->fetch, fb::Outcome::Silence);
    EXPECT_EQ(b->fetchLatencyMs, 20);
    EXPECT_EQ(b->dependencyStatus, fb::DependencyStatus::UnavailableOther);
    // Not named in the text, so it keeps its default.
    EXPECT_EQ(b->activate, fb::Outcome::Ok);
    // A misspelled member, an unknown outcome, a negative latency, an unknown status, an array and
    // plain text: each is refused with a reason, so a typing error cannot quietly leave a default
    // in force.
    for (const char* bad : {R"({"fetchs": "ok"})", R"({"fetch": "sometimes"})", R"({"fetchLatencyMs": -1})",
                            R"({"dependencyStatus": "Maybe"})", "[1]", "nope"}) {
        const Engine::Result<fb::Behaviour> refused = fb::Behaviour::FromJsonText(bad);
        EXPECT_FALSE(refused) << bad;
        EXPECT_FALSE(refused.error().empty()) << bad;
    }
    // The behaviour file among the app's assets goes through the same strict reader, so renaming a
    // member without updating that file fails here.
    const Engine::Result<fb::Behaviour> loaded = fb::Behaviour::Load(TestSupport::AppAssetsRoot() + "/platform/firebase.json");
    ASSERT_TRUE(loaded) << loaded.error();
}

TEST_F(FirebaseTest, TokenAndMessageNotificationsArriveOnTheWorker) {
    std::atomic<int> tokens{0};
    // Starts true and is combined with each token callback, so one call on the main thread turns
    // it false for good. The count of one token below shows that the check really ran.
    std::atomic<bool> offMain{true};
    std::string token;
    fb::FirebaseMessaging::AddTokenReceived([&](const fb::TokenReceivedEventArgs& a) {
        ++tokens;
        token = a.Token;
        offMain = offMain && !Engine::MainThreadQueue::IsMainThread();
    });
    std::string data;
    fb::FirebaseMessaging::AddMessageReceived([&](const fb::MessageReceivedEventArgs& m) { data = m.Data; });
    fb::FirebaseMessaging::SendTestMessage({"sender", "m1", "hello"}, 50);
    Frames(30);
    EXPECT_EQ(tokens, 1);
    EXPECT_EQ(token, "push-token-0001");
    EXPECT_EQ(data, "hello");
    EXPECT_TRUE(offMain);
}

}  // namespace
