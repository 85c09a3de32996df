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

#include "engine/net/WebRequests.h"
#include "platform/services/SheetService.h"

namespace {

class TestDevicesThreadedTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WebRequests::Install();
        ASSERT_TRUE(sheet.Start("dummy-key-for-tests"));
        auto& s = Vankit::Core::TestDeviceSheetSettings::Current();
        s.serviceAddress = sheet.BaseUrl();
        s.documentId = "doc-1";
        s.apiKey = "dummy-key-for-tests";
    }
    void TearDown() override {
        EngineTest::TearDown();
        sheet.Stop();
    }
    std::optional<std::vector<std::string>> Fetch() {
        auto task = OrvikUtils::GetTestDevices();
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
        if (!task.IsCompleted()) return std::nullopt;
        return task.Result();
    }
    Platform::SheetService sheet;
};

TEST_F(TestDevicesThreadedTest, ColumnCellsInOrderAndFailuresGiveAnEmptyList) {
    sheet.SetColumn({"id-a", "id-b", "id-c"});
    EXPECT_EQ(Fetch(), (std::vector<std::string>{"id-a", "id-b", "id-c"}));
    sheet.SetFault(Platform::ServiceFault::Garbage);
    EXPECT_EQ(Fetch(), std::vector<std::string>{});
    sheet.SetFault(Platform::ServiceFault::ErrorStatus);
    EXPECT_EQ(Fetch(), std::vector<std::string>{});
    sheet.SetFault(Platform::ServiceFault::None);
    sheet.SetColumn({});
    EXPECT_EQ(Fetch(), std::vector<std::string>{});
    Vankit::Core::TestDeviceSheetSettings::Current().apiKey = "wrong";
    EXPECT_EQ(Fetch(), std::vector<std::string>{});
    EXPECT_EQ(log->CountContaining(LogType::Error, "Failed to fetch test devices: "), 4u);
    for (auto& l : log->Lines()) {
        EXPECT_EQ(l.text.find("dummy-key"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("wrong"), std::string::npos) << l.text;
    }
}

TEST_F(TestDevicesThreadedTest, WithoutAKeyNothingIsSent) {
    Vankit::Core::TestDeviceSheetSettings::Current().apiKey.clear();
    EXPECT_EQ(Fetch(), std::vector<std::string>{});
    EXPECT_EQ(sheet.RequestCount(), 0u);
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] Failed to fetch test devices: no API key is configured "
                                         "(VANKIT_SHEETS_API_KEY)"));
}

}  // namespace
