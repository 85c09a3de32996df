/*
 * Checks the waiting lists of RemoteConfigInstance, its stand-by adapter, the rule for when a
 * fetch is due, and how DebugConfigSDK falls back to its default. The tests call OnFetched
 * themselves instead of running a fetch, so they decide when waiting actions are released. Gate,
 * adapter, records and stored preferences are shared by the whole process, so loops clear what the
 * previous case left.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/FirebaseAdapters.h"
#include "analytics/RemoteConfig.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
using Vankit::AnalyticsPlatform::RemoteConfigInstance;
using Vankit::Remote::DebugConfigSDK;

class RemoteConfigQueueTest : public AnalyticsTest {
protected:
    RemoteConfigQueueTest() { withHooks = false; }
};

TEST_F(RemoteConfigQueueTest, QueuedActionsRunOnceInOrderAndNothingQueuedMeanwhileIsLost) {
    std::vector<std::string> calls;
    RemoteConfigInstance::TryCall([&] {
        calls.push_back("first");
        // Queued while the list runs: runs at once, and the rest of the list still runs.
        RemoteConfigInstance::TryCall([&] { calls.push_back("nested"); });
    });
    // The exception has to be caught for each action: "second" stands behind this one and must
    // still run.
    RemoteConfigInstance::TryCall([&] { throw std::runtime_error("broken action"); });
    RemoteConfigInstance::TryCall([&] { calls.push_back("second"); });
    // A null action is accepted and leaves no trace in the list.
    RemoteConfigInstance::TryCall(nullptr);
    EXPECT_TRUE(calls.empty());
    // A failed fetch releases the list just as a successful one does, since the actions wait for
    // an outcome and not for success.
    RemoteConfigInstance::OnFetched(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "nested", "second"}));
    EXPECT_TRUE(log->Has(LogType::Error, Line("Error", "[Vankit] Remote config action failed: runtime_error: broken action")));
    RemoteConfigInstance::TryCall([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    // An empty list shows that nothing is left for a later outcome to run again.
    EXPECT_EQ(RemoteConfigInstance::PendingFetchDoneActions(), 0u);
}

TEST_F(RemoteConfigQueueTest, TheWaitListRunsAtTheFirstOutcomeTheSameWay) {
    std::vector<std::string> calls;
    RemoteConfigInstance::TryWait([&] {
        calls.push_back("a");
        // The outcome is already known while "a" runs, so the nested action runs on the spot and
        // lands before "b".
        RemoteConfigInstance::TryWait([&] { calls.push_back("nested"); });
    });
    RemoteConfigInstance::TryWait([&] { calls.push_back("b"); });
    RemoteConfigInstance::OnFetched(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "nested", "b"}));
}

TEST_F(RemoteConfigQueueTest, AnActionOfADeadOwnerIsSkipped) {
    LoadScene("S", [](Engine::Scene&) {});
    auto& live = world().CreateObject("live");
    auto& dead = world().CreateObject("dead");
    std::vector<std::string> calls;
    // The second argument ties the action to an owner, whose state is looked at when the list
    // runs, not when the action is queued.
    RemoteConfigInstance::TryCall([&] { calls.push_back("live"); }, &live);
    RemoteConfigInstance::TryCall([&] { calls.push_back("dead"); }, &dead);
    Engine::Destroy(dead);
    RemoteConfigInstance::OnFetched(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"live"}));
}

TEST_F(RemoteConfigQueueTest, ReadsWithNoAdapterInstallTheDummyWithItsWarning) {
    // Each read uses a different entry point and gets a neutral value back: null, 0, empty text or
    // false.
    struct Case {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"Add", [] { RemoteConfigInstance::Add("X", std::make_shared<DebugConfigSDK>()); }},
        {"Get", [] { EXPECT_EQ(RemoteConfigInstance::Get<DebugConfigSDK>("X"), nullptr); }},
        {"GetLong", [] { EXPECT_EQ(RemoteConfigInstance::GetLong("X"), 0); }},
        {"GetString", [] { EXPECT_EQ(RemoteConfigInstance::GetString("X"), ""); }},
        {"GetBoolean", [] { EXPECT_FALSE(RemoteConfigInstance::GetBoolean("X")); }},
        {"GetDouble", [] { EXPECT_EQ(RemoteConfigInstance::GetDouble("X"), 0.0); }},
    };
    for (const auto& c : cases) {
        // Removes the dummy that the previous case installed; otherwise only the first read would
        // have to install one and warn.
        Engine::ProcessState::ResetForTests();
        Engine::LogCapture capture;
        c.read();
        EXPECT_TRUE(capture.Has(LogType::Warning, Line("Warning", "[Vankit] RemoteConfigAdapter is Dummy"))) << c.name;
        // Stops the test here on null, because the next line follows the pointer.
        ASSERT_NE(RemoteConfigInstance::Adapter(), nullptr) << c.name;
        EXPECT_EQ(RemoteConfigInstance::Adapter()->AnalyticsPlatform(), Vankit::AnalyticsPlatform::EAnalyticsPlatform::Dummy);
    }
}

// A fetch is due once the age reaches the expiry: with 3 days, an age of 2 is not due and an age
// of 3 is. An expiry of 0 makes even a date one hour old due. A date that cannot be read in full,
// such as one with hour 25 or a trailing letter, counts as no date.
TEST_F(RemoteConfigQueueTest, ExpiryCountsBrokenDatesAsDueAndNegativeDaysAsZero) {
    clock->SetUtcStart(Engine::UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 10)));
    struct Case {
        const char* name;
        std::optional<std::string> date;
        std::optional<int> expire;
        bool due;
    } cases[] = {
        {"no date", std::nullopt, 3, true},
        {"2 days old, 3 days expiry", "2026-01-08-00", 3, false},
        {"3 days old, 3 days expiry", "2026-01-07-00", 3, true},
        {"expiry absent", "2026-01-09-23", std::nullopt, true},
        {"expiry 0", "2026-01-09-23", 0, true},
        {"negative expiry", "2026-01-09-23", -5, true},
        {"date not in the form", "10/01/2026", 3, true},
        {"date with a bad hour", "2026-01-09-25", 3, true},
        {"date with trailing text", "2026-01-09-23x", 3, true},
    };
    for (const auto& c : cases) {
        // An absent date or expiry must really be absent, so the values of the previous case are
        // removed first.
        Engine::Preferences::DeleteAll();
        if (c.date) Engine::Preferences::SetString(RemoteConfigInstance::LastFetchDateKey, *c.date);
        if (c.expire) Engine::Preferences::SetInt(RemoteConfigInstance::TimeExpireKey, *c.expire);
        EXPECT_EQ(RemoteConfigInstance::ShouldFetchNow(), c.due) << c.name;
    }
    Engine::Preferences::SetInt(RemoteConfigInstance::TimeExpireKey, -5);
    EXPECT_EQ(RemoteConfigInstance::StoredExpiryDays(), 0);
}

TEST_F(RemoteConfigQueueTest, TheDebugCheckKeepsTheLogOnOnlyForAListedTestDevice) {
    const std::string id = Engine::Device::Profile().advertisingId;
    struct Case {
        const char* name;
        bool enable;
        std::vector<std::string> ids;
        bool on;
    } cases[] = {
        {"listed and enabled", true, {"other", id}, true},
        {"enabled, not listed", true, {"other"}, false},
        {"listed, not enabled", false, {id}, false},
        {"case differs", true, {"X" + id.substr(1)}, false},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<DebugConfigSDK>();
        record->EnableDebug = c.enable;
        record->TestingIDs = c.ids;
        DebugConfigSDK::SetDefaultValue(record);
        // The check reads the record registered on the line before, so the default has to be set
        // first.
        RemoteConfigInstance::CheckUpDebugger();
        EXPECT_EQ(Engine::Log::Enabled(), c.on) << c.name;
    }
    // The log switch belongs to the whole process and the last case leaves it off, so it is turned
    // on again for what follows.
    Engine::Log::SetEnabled(true);
}

TEST_F(RemoteConfigQueueTest, RecordsReloadToTheRegisteredDefaultObjectItself) {
    // Loads a record before a default is registered and keeps it alive, so the comparison at the
    // end is between two living objects.
    auto first = DebugConfigSDK::Instance();
    auto mine = std::make_shared<DebugConfigSDK>();
    mine->CacheExpirationDays = 4;
    DebugConfigSDK::SetDefaultValue(mine);
    // Registering a default does not count as fetching it; the reload below sets the marks.
    EXPECT_FALSE(mine->Fetched);
    DebugConfigSDK::Instance()->ForceFetch();
    // The reload hands out the registered object itself, so a later change to it is seen by
    // everyone who holds the instance.
    EXPECT_EQ(DebugConfigSDK::Instance(), mine);
    EXPECT_TRUE(mine->Fetched);
    EXPECT_TRUE(mine->FetchDone);
    EXPECT_NE(first, mine);
    EXPECT_EQ(DebugConfigSDK::Instance()->Key(), "DebugConfigSDK");
}

}  // namespace
