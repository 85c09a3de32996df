#include <gtest/gtest.h>

#include <limits>

#include "core/services/EngineUtils.h"
#include "core/services/SDKCore.h"
#include "engine/core/Application.h"
#include "engine/device/DeviceProfile.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

class SDKCoreTest : public TestSupport::EngineTest {};

TEST_F(SDKCoreTest, TimeScaleRemembersTheValueBeforeTheLastRealChange) {
    struct Step {
        float set;
        float expectLast;
    };
    const Step steps[] = {{0, 1}, {0, 1}, {1, 0}, {1.0000001f, 0}, {0.5f, 1.0000001f}};
    for (const Step& s : steps) {
        EngineUtils::SetTimeScale(s.set);
        EXPECT_EQ(Time::timeScale(), s.set);
        EXPECT_EQ(EngineUtils::LastTimeScale, s.expectLast) << "after setting " << s.set;
    }
}

TEST_F(SDKCoreTest, ToleranceIsRelativeWithADenormalFloor) {
    EXPECT_TRUE(EngineUtils::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(EngineUtils::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(EngineUtils::Approximately(0.0f, std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(EngineUtils::Approximately(0.0f, 1e-30f));  // FLT_EPSILON would call these equal
    EXPECT_FALSE(EngineUtils::Approximately(1e-7f, 2e-7f));
}

TEST_F(SDKCoreTest, ListenerVolumeFollowsTheSameRule) {
    EngineUtils::SetAudioListenerVolumn(0.25f);
    EngineUtils::SetAudioListenerVolumn(0.25f);
    EXPECT_EQ(EngineUtils::AudioListenerVolumn(), 0.25f);
    EXPECT_EQ(EngineUtils::LastAudioListenerVolumn, 1.0f);
}

TEST_F(SDKCoreTest, CreationKeepsTheObjectAndAppliesTheFrameRate) {
    LoadScene("S", [](Scene& s) { s.CreateObject("Core").AddComponent<SDKCore>().targetFrameRate = 45; });
    EXPECT_EQ(Application::TargetFrameRate(), 45);
    EXPECT_TRUE(SDKCore::Instance()->gameObject().scene()->isPersistentSet());
    FrameHooks::Main().QueueBackground();
    Frames(1);
    EXPECT_EQ(Application::SleepTimeout(), Application::kSleepSystemSetting);
    FrameHooks::Main().QueueForeground();
    Frames(1);
    EXPECT_EQ(Application::SleepTimeout(), Application::kSleepNever);
    SDKCore::Instance()->isNeverScreenSleepTimeout = false;
    FrameHooks::Main().QueueBackground();
    Frames(1);
    EXPECT_EQ(Application::SleepTimeout(), Application::kSleepNever);
}

TEST_F(SDKCoreTest, CheckInternetConnectionLogsAndReadsReachability) {
    Device::SetReachability("none");
    EXPECT_FALSE(SDKCore::CheckInternetConnection());
    EXPECT_TRUE(log->Has(LogType::Warning, "[default] [Warning] [Vankit] No internet connection"));
    Device::SetReachability("carrier");
    EXPECT_TRUE(SDKCore::CheckInternetConnection());
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] [Vankit] Internet connection established"));
    EXPECT_EQ(log->Count(LogType::Log, "[default] [Info] [Vankit] Checking internet connection"), 2u);
}

TEST_F(SDKCoreTest, WaitLoopReportsFalseEveryFiveSecondsThenTrueOnce) {
    LoadScene("S", [](Scene&) {});
    Device::SetReachability("none");
    std::vector<std::pair<bool, double>> calls;
    SDKCore::WaitCheckInternetConnection([&](bool ok) { calls.push_back({ok, Time::realtimeSinceStartup()}); });
    Time::SetTimeScale(0);  // real time: unaffected by the time scale
    Frames(60 * 11);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].first);
    EXPECT_NEAR(calls[0].second, 5.0, 0.02);
    EXPECT_NEAR(calls[1].second, 10.0, 0.02);
    Device::SetReachability("wifi");
    Frames(60 * 5);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[2].first);
    EXPECT_TRUE(calls[3].first);
    Frames(60 * 10);
    EXPECT_EQ(calls.size(), 4u);

    calls.clear();
    SDKCore::WaitCheckInternetConnection([&](bool ok) { calls.push_back({ok, 0}); });
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].first);
}

TEST_F(SDKCoreTest, ThrowingCallbackEndsItsLoopThroughTheUnobservedLog) {
    LoadScene("S", [](Scene&) {});
    Device::SetReachability("none");
    int calls = 0;
    SDKCore::WaitCheckInternetConnection([&](bool) {
        ++calls;
        throw std::runtime_error("listener failed");
    });
    Frames(60 * 16);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log->CountContaining(LogType::Exception, "listener failed"), 1u);
}

}  // namespace
