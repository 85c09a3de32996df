#include <gtest/gtest.h>

#include "core/services/OrvikUtils.h"
#include "engine/device/DeviceProfile.h"
#include "platform/android/AndroidRuntime.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using Vankit::Core::OrvikUtils;
using Platform::Android::AndroidRuntime;

namespace {

class OrvikUtilsTest : public TestSupport::EngineTest {};

TEST_F(OrvikUtilsTest, AdvertisingIdFromThePlatformOrEmptyWithTheError) {
    Device::MutableProfile().advertisingId = "ad-id-1";
    EXPECT_EQ(OrvikUtils::GetAdvertisingId(), "ad-id-1");
    AndroidRuntime::Switches().playServicesAvailable = false;
    EXPECT_EQ(OrvikUtils::GetAdvertisingId(), "");
    EXPECT_EQ(log->CountContaining(LogType::Error, "Failed to get Advertising ID: "), 1u);
    Device::MutableProfile().platform = "Linux";
    EXPECT_EQ(OrvikUtils::GetAdvertisingId(), "");
    EXPECT_TRUE(log->Has(LogType::Error, "Failed to get Advertising ID: Java bridge is only available on Android"));
}

TEST_F(OrvikUtilsTest, ThreadedAppSetIdArrivesOnceOnTheMainThread) {
    Device::MutableProfile().appSetId = "set-1";
    Device::MutableProfile().appSetScope = 2;
    std::vector<std::string> got;
    OrvikUtils::GetAppSetId([&](std::string id) {
        EXPECT_TRUE(MainThreadQueue::IsMainThread());
        got.push_back(id);
    });
    EXPECT_TRUE(got.empty());
    Frames(30);
    EXPECT_EQ(got, std::vector<std::string>{"set-1"});
    EXPECT_TRUE(log->Has(LogType::Log, "App Set ID: set-1, Scope: 2"));
}

TEST_F(OrvikUtilsTest, AppSetFailuresSetUpGivesEmptyOnceAFailedTaskGivesNothing) {
    std::vector<std::string> got;
    AndroidRuntime::Switches().appSetTaskFails = true;
    OrvikUtils::GetAppSetId([&](std::string id) { got.push_back(id); });
    Frames(30);
    EXPECT_TRUE(got.empty());
    Device::MutableProfile().platform = "Editor";
    OrvikUtils::GetAppSetId([&](std::string id) { got.push_back(id); });
    Frames(2);
    EXPECT_EQ(got, std::vector<std::string>{""});
    EXPECT_EQ(log->CountContaining(LogType::Error, "Failed to get App Set ID: "), 1u);
}

}  // namespace
