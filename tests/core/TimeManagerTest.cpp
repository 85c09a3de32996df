#include <gtest/gtest.h>

#include "core/services/EngineUtils.h"
#include "core/services/TimeManager.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

class TimeManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("S", [this](Scene& s) { tm = &s.CreateObject("TimeManager").AddComponent<TimeManager>(); });
        Frames(20);  // the creation step's smooth change to the default has ended
    }
    // Frames until the real time since the call reaches `seconds`.
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    TimeManager* tm = nullptr;
};

TEST_F(TimeManagerTest, SlowMotionEasesHoldsAndReturnsInRealTime) {
    tm->EnableSlowMotion(0, true);
    RealSeconds(0.1);
    EXPECT_GT(Time::timeScale(), 0.3f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    RealSeconds(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    EXPECT_TRUE(tm->IsInSlowMotion());
    RealSeconds(2.7);  // 2.95 s after the call
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    RealSeconds(0.1);  // timer out at 3 s: easing back
    EXPECT_FALSE(tm->IsInSlowMotion());
    RealSeconds(0.25);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(tm->GetCurrentTimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, RequestsAreClampedAndSmoothChangesRunThroughZero) {
    struct Case {
        float request;
        float applied;
    };
    for (const Case& c : {Case{12, 10}, Case{-1, 0}, Case{2.5f, 2.5f}}) {
        tm->SetTimeScale(c.request, false);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.applied);
    }
    tm->SetTimeScale(1, false);
    tm->PauseTime();
    RealSeconds(0.25);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Every eased step goes through EngineUtils: the last change was from a small eased scale.
    EXPECT_GT(EngineUtils::LastTimeScale, 0.0f);
    EXPECT_LT(EngineUtils::LastTimeScale, 0.1f);
    tm->ResumeTime();
    RealSeconds(0.25);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeManagerTest, SmoothRequestOnAnInactiveObjectAppliesAtOnce) {
    tm->gameObject().SetActive(false);
    tm->SetTimeScale(0.5f, true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TimeManagerTest, SecondEpisodeRecordsTheScaleInForce) {
    tm->EnableSlowMotion(1, false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    tm->EnableSlowMotion(1, false);
    EXPECT_FLOAT_EQ(tm->OriginalTimeScale(), 0.3f);
    RealSeconds(1.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    tm->DisableSlowMotion(false);  // no episode: back to the recorded scale
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
}

TEST_F(TimeManagerTest, DuplicateLeavesTheTimeScaleAndTheLiveInstanceAlone) {
    tm->SetTimeScale(0.5f, false);
    auto& copy = GameObject::Create("Copy").AddComponent<TimeManager>();
    EXPECT_TRUE(copy.IsDuplicate());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(TimeManager::Instance().get(), tm);
    EXPECT_EQ(world().FindObject("Copy"), nullptr);
}

TEST_F(TimeManagerTest, ClockTexts) {
    EXPECT_EQ(tm->GetCurrentTime(), "09:00:00");
    EXPECT_NEAR(tm->GetRealTime(), 20.0 / 60, 1e-4);
}

}  // namespace
