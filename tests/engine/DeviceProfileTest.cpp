#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceProfile.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

std::string Assets() { return TestSupport::AppAssetsRoot(); }

class DeviceProfileTest : public TestSupport::EngineTest {};

TEST_F(DeviceProfileTest, DefaultFileMatchesTheBuiltInDefaults) {
    std::ifstream in(Assets() + "/device/default.json");
    ASSERT_TRUE(in);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j, DeviceProfile{}.ToJson());
}

TEST_F(DeviceProfileTest, ProfileFilesNameOnlyWhatDiffers) {
    ASSERT_TRUE(Device::LoadProfile(Assets() + "/device/default.json", Assets() + "/device/editor.json"));
    EXPECT_EQ(Device::Profile().platform, "Editor");
    EXPECT_EQ(Device::Profile().graphicsDeviceType, "Null");
    EXPECT_EQ(Device::Profile().reachability, "wifi");  // from the default profile
}

TEST_F(DeviceProfileTest, BadMembersAreErrorsAndOnlineReadsAsReachability) {
    DeviceProfile out;
    std::string error;
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"screenWidht", 5}}, {}, out, error));
    EXPECT_NE(error.find("screenWidht"), std::string::npos);
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"apiLevel", "34"}}, {}, out, error));
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"apiLevel", 1e12}}, {}, out, error));
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"reachability", "5g"}}, {}, out, error));
    ASSERT_TRUE(DeviceProfile::FromJson(nlohmann::json{{"online", false}}, {}, out, error));
    EXPECT_EQ(out.reachability, "none");
}

TEST_F(DeviceProfileTest, ReachabilityChangesAtRunTime) {
    Device::SetReachability("carrier");
    EXPECT_EQ(Device::InternetReachability(), Reachability::ViaCarrierData);
    Device::SetReachability("bogus");
    EXPECT_EQ(Device::InternetReachability(), Reachability::ViaCarrierData);
    EXPECT_EQ(log->CountOfType(LogType::Error), 1u);
}

}  // namespace
