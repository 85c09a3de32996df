#include <gtest/gtest.h>

#include <string>

#include "core/utils/BuildVersionManager.h"
#include "core/utils/DeviceTypeChecker.h"
#include "engine/bridge/Bridge.h"
#include "engine/device/DeviceProfile.h"
#include "tests/support/EngineFixture.h"

using Engine::LogType;
using Vankit::Core::BuildVersionManager;
using Vankit::Core::DeviceTypeChecker;

namespace {

class DeviceTypeCheckerTest : public TestSupport::EngineTest {};

TEST_F(DeviceTypeCheckerTest, AndroidTabletsHaveASmallestWidthOf600Dp) {
    struct Case {
        int dp;
        bool tablet;
    };
    for (const Case c : {Case{600, true}, Case{599, false}, Case{411, false}, Case{720, true}}) {
        SCOPED_TRACE(c.dp);
        Engine::Device::MutableProfile().smallestScreenWidthDp = c.dp;
        EXPECT_EQ(DeviceTypeChecker::IsTabletAndroid(), c.tablet);
        EXPECT_EQ(DeviceTypeChecker::IsTablet(), c.tablet);
        EXPECT_EQ(DeviceTypeChecker::IsPhone(), !c.tablet);
        EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), c.tablet ? "Tablet" : "Phone");
        EXPECT_EQ(Engine::Bridge::OpenHandles(), 0u);
    }
    Engine::Device::MutableProfile().smallestScreenWidthDp = 600;
    EXPECT_EQ(DeviceTypeChecker::GetDetailedDeviceInfo(),
              "Type: Tablet, Platform: Android, Model: Palewick Phone 8, Resolution: 1080x2400");
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

TEST_F(DeviceTypeCheckerTest, BridgeFailuresAreLoggedAndReadAsAPhone) {
    Engine::Device::MutableProfile().smallestScreenWidthDp = 800;
    Engine::Bridge::InjectFault("android.content.res.Resources", "getConfiguration", "java.lang.RuntimeException",
                                "no configuration", 1);
    EXPECT_FALSE(DeviceTypeChecker::IsTabletAndroid());
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Failed to determine Android device type: java.lang.RuntimeException: no configuration "
                         "(at android.content.res.Resources.getConfiguration)"));
    EXPECT_EQ(Engine::Bridge::OpenHandles(), 0u);
    EXPECT_TRUE(DeviceTypeChecker::IsTabletAndroid());

    Engine::Device::MutableProfile().platform = "Editor";
    EXPECT_EQ(DeviceTypeChecker::GetDetailedDeviceInfo(),
              "Type: Phone, Platform: Editor, Model: Palewick Phone 8, Resolution: 1080x2400");
    EXPECT_EQ(log->CountContaining(LogType::Error, "Failed to determine Android device type: "), 2u);
}

TEST_F(DeviceTypeCheckerTest, IPhoneFallbackReadsTheModelThenTheScreen) {
    struct Case {
        const char* model;
        int w, h;
        bool tablet;
    };
    for (const Case c : {Case{"iPhone15,2", 1024, 768, true}, Case{"iPhone15,2", 768, 1024, true},
                         Case{"iPhone15,2", 2048, 1024, false}, Case{"iPhone15,2", 700, 500, false},
                         Case{"My IPAD Air", 320, 640, true}, Case{"iPhone15,2", 1170, 2532, false},
                         Case{"iPhone15,2", 0, 0, false}}) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        Engine::Device::MutableProfile().model = c.model;
        Engine::Device::SetScreenSize(c.w, c.h);
        EXPECT_EQ(DeviceTypeChecker::IsTabletIOSFallback(), c.tablet);
        EXPECT_EQ(DeviceTypeChecker::IsTabletIOS(), c.tablet);
    }
}

TEST_F(DeviceTypeCheckerTest, VersionJoinsTheVersionNameAndThePackagesVersionCode) {
    auto& p = Engine::Device::MutableProfile();
    p.appVersionName = "2.3.1";
    p.appVersionCode = 417;
    EXPECT_EQ(BuildVersionManager::Version(), "v2.3.1 (417)");
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] Android Bundle Version Code: 417"));
    EXPECT_EQ(Engine::Bridge::OpenHandles(), 0u);

    Engine::Bridge::InjectFault("android.content.pm.PackageManager", "getPackageInfo",
                                "android.content.pm.PackageManager$NameNotFoundException", "com.vantor.palewick", 1);
    EXPECT_EQ(BuildVersionManager::Version(), "v2.3.1 (0)");
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] Failed to get Android Bundle Version Code: "
                         "android.content.pm.PackageManager$NameNotFoundException: com.vantor.palewick "
                         "(at android.content.pm.PackageManager.getPackageInfo)"));
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] Android Bundle Version Code: 0"));

    p.platform = "Linux";
    EXPECT_EQ(BuildVersionManager::Version(), "v2.3.1 (0)");
}

}  // namespace
