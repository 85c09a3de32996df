/*
 * Runs the time component against a local time service whose answers can be broken per URL, and
 * steps frames until a sync pass has ended. The component tries its URLs in turn; the first usable
 * answer makes Now follow elapsed time from there, and if none is usable Now falls back to the
 * device's UTC clock. The last test needs neither scene nor service and checks the date parser
 * alone.
 */
#include <gtest/gtest.h>

#include "core/services/WorldTimeUtility.h"
#include "engine/device/DeviceProfile.h"
#include "engine/net/WebRequests.h"
#include "platform/services/TimeService.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using Platform::TimeAnswerShape;
using Vankit::Core::WorldTimeUtility;

namespace {

class WorldTimeUtilityThreadedTest : public TestSupport::EngineTest {
protected:
    // The service has to run before a test asks it for URLs and builds the component.
    void SetUp() override {
        EngineTest::SetUp();
        WebRequests::Install();
        ASSERT_TRUE(service.Start());
    }
    // The service stops last, so it can still answer while the engine side is being torn down.
    void TearDown() override {
        EngineTest::TearDown();
        service.Stop();
    }
    // Builds a scene with one component and sets its URLs inside the load callback, before any
    // frame runs; the first pass then starts without a call to SyncTime.
    WorldTimeUtility& Clock(std::vector<std::string> urls) {
        LoadScene("S", [&](Scene& s) {
            clockComponent = &s.CreateObject("WorldTimeUtility").AddComponent<WorldTimeUtility>();
            clockComponent->worldTimeApiUrls = urls;
        });
        return *clockComponent;
    }
    Platform::TimeService service;
    WorldTimeUtility* clockComponent = nullptr;
};

TEST_F(WorldTimeUtilityThreadedTest, NowFallsBackUntilSyncedThenFollowsRealTime) {
    auto& c = Clock({service.UrlFor(TimeAnswerShape::DateParts)});
    // Equality is possible because the test clock moves with frames and not between these two
    // calls.
    EXPECT_EQ(WorldTimeUtility::Now(), EngineClock().UtcNow());
    EXPECT_EQ(log->CountContaining(LogType::Warning, "Time not synced yet"), 1u);
    Frames(3);
    ASSERT_TRUE(WorldTimeUtility::IsSynced());
    EXPECT_FALSE(c.isSyncing());
    // The new start is 48 hours ahead, less the monotonic time already run, so that time is not
    // counted twice.
    const UtcTime synced = WorldTimeUtility::Now();
    // Moving the device clock does not move Now; real time does.
    clock->SetUtcStart(clock->UtcNow() + std::chrono::hours(48) - std::chrono::microseconds(
                                                                       static_cast<long long>(clock->Monotonic() * 1e6)));
    // 60 frames make one second of game time.
    Frames(60);
    const auto elapsed = std::chrono::duration<double>(WorldTimeUtility::Now() - synced).count();
    EXPECT_NEAR(elapsed, 1.0, 0.002);
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] [WorldTimeUtility] Syncing time from server..."));
}

TEST_F(WorldTimeUtilityThreadedTest, FailingServiceMovesOnAndTheNextPassStartsWithTheOneThatAnswered) {
    service.SetFault(TimeAnswerShape::DateParts, Platform::ServiceFault::ErrorStatus);
    auto& c = Clock({service.UrlFor(TimeAnswerShape::DateParts), service.UrlFor(TimeAnswerShape::IsoWithUnixTime)});
    Frames(3);
    EXPECT_FALSE(WorldTimeUtility::IsSynced());
    // The index already points at the second service while the pass waits out its pause.
    EXPECT_EQ(c.currentApiIndex(), 1);
    EXPECT_EQ(log->CountContaining(LogType::Error, "[WorldTimeUtility] Failed to sync time from " +
                                                       service.UrlFor(TimeAnswerShape::DateParts) + ": "),
              1u);
    Frames(62);  // one second of game time, then the second service
    EXPECT_TRUE(WorldTimeUtility::IsSynced());
    bool ok = false;
    // This pass begins at index 1, the service that answered, so "Trying API 2/2" is logged once
    // per pass, twice in all.
    c.SyncTime([&](bool r) { ok = r; });
    Frames(3);
    EXPECT_TRUE(ok);
    EXPECT_EQ(log->CountContaining(LogType::Log, "[WorldTimeUtility] Trying API 2/2"), 2u);
}

TEST_F(WorldTimeUtilityThreadedTest, AllServicesFailingUnsyncsAndBadAnswersAreLogged) {
    auto& c = Clock({service.UrlFor(TimeAnswerShape::CurrentDateTime)});
    Frames(3);
    ASSERT_TRUE(WorldTimeUtility::IsSynced());
    service.SetBody(TimeAnswerShape::CurrentDateTime, std::string("not json"));
    // Starts as true so that a false can only come from the callback.
    bool result = true;
    c.SyncTime([&](bool r) { result = r; });
    bool second = true;
    c.SyncTime([&](bool r) { second = r; });  // already syncing: false at once
    EXPECT_FALSE(second);
    Frames(3);
    EXPECT_FALSE(result);
    // A failed pass also undoes the earlier successful sync.
    EXPECT_FALSE(WorldTimeUtility::IsSynced());
    EXPECT_EQ(log->CountContaining(LogType::Error, "[WorldTimeUtility] Error parsing time response: "), 1u);
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [WorldTimeUtility] Failed to sync time from all APIs, using UTC fallback"));
    // Valid JSON with an unreadable date takes a different path: the whole body is logged, not a
    // parse exception.
    service.SetBody(TimeAnswerShape::CurrentDateTime, std::string(R"({"currentDateTime":"yesterday"})"));
    c.SyncTime();
    Frames(3);
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] [WorldTimeUtility] Failed to parse datetime from response: "
                                         "{\"currentDateTime\":\"yesterday\"}"));
}

TEST_F(WorldTimeUtilityThreadedTest, OfflineFailsWithoutWaitingAndAStoppedPassClearsTheFlag) {
    Device::SetReachability("none");
    auto& c = Clock({service.UrlFor(TimeAnswerShape::DateParts)});
    Frames(2);
    EXPECT_FALSE(c.isSyncing());
    EXPECT_EQ(service.RequestCount(), 0u);
    Device::SetReachability("wifi");
    c.SyncTime();
    EXPECT_TRUE(c.isSyncing());
    // A flag left set would make later SyncTime calls fail as already syncing.
    c.gameObject().SetActive(false);  // ends the pass's routine
    EXPECT_FALSE(c.isSyncing());
}

// An offset is subtracted to reach UTC: 10:30 at +01:30 becomes 09:00. A time without an offset
// counts as UTC, seconds may be left out, and a date alone is refused.
TEST(WorldTimeParseTest, AnswersAreReadAsUtc) {
    struct Case {
        const char* text;
        const char* utc;
    };
    const Case cases[] = {
        {"2026-01-01T09:00:00.0000000", "01/01/2026 09:00:00"},
        {"2026-01-01T09:00:00.000000+00:00", "01/01/2026 09:00:00"},
        {"2026-01-01T10:30:00+01:30", "01/01/2026 09:00:00"},
        {"2026-01-01T09:00Z", "01/01/2026 09:00:00"},
        {"2026-01-01", ""},
        {"2026-01-01T09:00:00Z", "01/01/2026 09:00:00"},
        {"01/02/2026 03:04:05", "01/02/2026 03:04:05"},
    };
    for (const Case& c : cases) {
        // A refused text gives an empty optional, compared here as the empty string.
        auto t = WorldTimeUtility::ParseDateTime(c.text);
        EXPECT_EQ(t ? WorldTimeUtility::FormatDateTime(*t) : std::string(), c.utc) << c.text;
    }
}

}  // namespace
