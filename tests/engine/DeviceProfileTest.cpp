/*
 * Checks how device profiles are read from JSON, layered from a default file and a given file, and
 * changed at run time. Reading is strict: unknown names, wrong types and values out of range come
 * back as errors in a Result rather than being corrected. The file tests use both the app's own
 * assets and a temporary folder with damaged or partial profiles.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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
    // Ties the shipped file to the struct's initial values, so a default changed in one place has
    // to be changed in the other. Parsed objects are compared, so layout and member order in the
    // file do not matter.
    EXPECT_EQ(j, DeviceProfile{}.ToJson());
}

TEST_F(DeviceProfileTest, ProfileFilesNameOnlyWhatDiffers) {
    // The second file is laid over the first: its members win, and the rest keep the default
    // file's values.
    ASSERT_TRUE(Device::LoadProfile(Assets() + "/device/default.json", Assets() + "/device/editor.json"));
    EXPECT_EQ(Device::Profile().platform, "Editor");
    EXPECT_EQ(Device::Profile().graphicsDeviceType, "Null");
    EXPECT_EQ(Device::Profile().reachability, "wifi");  // from the default profile
}

TEST_F(DeviceProfileTest, BadMembersAreErrorsAndOnlineReadsAsReachability) {
    // The name is misspelt on purpose. An unknown member must fail with its name in the message,
    // or a typing error would go unnoticed.
    const Result<DeviceProfile> misspelt = DeviceProfile::FromJson(nlohmann::json{{"screenWidht", 5}}, {});
    EXPECT_FALSE(misspelt);
    EXPECT_NE(misspelt.error().find("screenWidht"), std::string::npos);
    // A number given as text is not converted, and a number too large for the member is refused.
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"apiLevel", "34"}}, {}));
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"apiLevel", 1e12}}, {}));
    EXPECT_FALSE(DeviceProfile::FromJson(nlohmann::json{{"reachability", "5g"}}, {}));
    // The member online is another way to write reachability: false becomes "none".
    const Result<DeviceProfile> offline = DeviceProfile::FromJson(nlohmann::json{{"online", false}}, {});
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->reachability, "none");
}

TEST_F(DeviceProfileTest, BadValuesAreRefusedNamingTheMember) {
    // A case pairs a one-member profile with the start of the message it must cause. The number
    // 1e300 is finite as a double and is still refused.
    struct Case {
        nlohmann::json profile;
        const char* error;
    } cases[] = {
        {{{"dpi", 0}}, "member 'dpi' has a wrong type or value (0): a finite number above 0"},
        {{{"dpi", -420.5}}, "member 'dpi' has a wrong type or value (-420.5): a finite number above 0"},
        {{{"dpi", 1e300}}, "member 'dpi' has a wrong type or value (1e+300): a finite number above 0"},
        {{{"dpi", "NaN"}}, "member 'dpi' has a wrong type or value (\"NaN\"): a finite number above 0"},
        {{{"screenWidth", 0}}, "member 'screenWidth' has a wrong type or value (0): a whole number above 0"},
        {{{"screenHeight", -2400}}, "member 'screenHeight' has a wrong type or value (-2400): a whole number above 0"},
        {{{"safeArea", {{"width", 0}}}}, "member 'safeArea' has a wrong type or value"},
        {{{"safeArea", {{"x", -1}}}}, "member 'safeArea' has a wrong type or value"},
        {{{"platform", "iOS"}}, "member 'platform' has a wrong type or value (\"iOS\"): one of Android, Editor, Linux"},
    };
    for (const Case& c : cases) {
        const Result<DeviceProfile> read = DeviceProfile::FromJson(c.profile, {});
        EXPECT_FALSE(read) << c.profile.dump();
        // rfind from position 0 tests for a prefix, so the safeArea cases can leave out the rest
        // of their message.
        EXPECT_EQ(read.error().rfind(c.error, 0), 0u) << read.error();
    }
    const Result<DeviceProfile> onLinux = DeviceProfile::FromJson(nlohmann::json{{"platform", "Linux"}, {"dpi", 160.5}}, {});
    EXPECT_TRUE(onLinux) << onLinux.error();
}

TEST_F(DeviceProfileTest, OnlyAMissingDefaultFallsBackToTheBuiltInProfile) {
    // The process id keeps test runs that share a temporary directory from using the same folder.
    const std::string folder = ::testing::TempDir() + "/device-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // The text is cut off after the colon, so the file exists but cannot be parsed.
    std::ofstream(folder + "/broken.json") << "{\"dpi\":";
    std::ofstream(folder + "/linux.json") << R"({"platform":"Linux"})";
    struct Case {
        const char* name;
        std::string defaults, file;
        // A default file that is absent counts as missing, one that cannot be parsed as failed.
        // builtIn is expected where no file at all could be read; a given file that reads well is
        // enough to clear it, even without a default.
        bool defaultMissing, defaultFailed, fileFailed, builtIn;
    } cases[] = {
        {"both read", Assets() + "/device/default.json", folder + "/linux.json", false, false, false, false},
        {"no default, a given file", folder + "/none.json", folder + "/linux.json", true, false, false, false},
        {"no default alone", folder + "/none.json", "", true, false, false, true},
        {"a mistyped given file", Assets() + "/device/default.json", folder + "/linux.jsn", false, false, true, false},
        {"a broken default", folder + "/broken.json", "", false, true, false, true},
    };
    for (const Case& c : cases) {
        const Device::Loaded r = Device::LoadProfileFiles(c.defaults, c.file);
        EXPECT_EQ(r.defaultMissing, c.defaultMissing) << c.name;
        EXPECT_EQ(r.defaultFailed, c.defaultFailed) << c.name;
        EXPECT_EQ(r.fileFailed, c.fileFailed) << c.name;
        EXPECT_EQ(r.builtIn, c.builtIn) << c.name;
    }
    // The checks above are EXPECTs, which do not return, so the folder is removed even after a
    // mismatch.
    std::filesystem::remove_all(folder);
}

TEST_F(DeviceProfileTest, ReachabilityChangesAtRunTime) {
    Device::SetReachability("carrier");
    EXPECT_EQ(Device::InternetReachability(), Reachability::ViaCarrierData);
    // An unknown name is refused with one logged error, and the earlier value stays in force.
    Device::SetReachability("bogus");
    EXPECT_EQ(Device::InternetReachability(), Reachability::ViaCarrierData);
    EXPECT_EQ(log->CountOfType(LogType::Error), 1u);
}

}  // namespace
