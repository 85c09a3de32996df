/*
 * Starts a session with each kind of unusable remote-configuration template and expects exit code
 * 1 and a message that joins the file's path with its fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/SessionDriver.h"
#include "tests/support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

// A template that is missing or not of the template's form stops the app with a non-zero exit
// that names the file and the fault.
TEST(RemoteTemplateTest, AMissingOrMalformedTemplateStopsTheBootNamingFileAndFault) {
    const fs::path base = fs::temp_directory_path() / ("palewick-template-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* fault;
    } cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"not JSON", "{\"parameters\": ", "not JSON"},
        {"no parameters", "{\"values\": {}}", "no \"parameters\" object"},
        {"value not text", "{\"parameters\": {\"DebugConfigSDK\": {\"defaultValue\": {\"value\": 1}}}}",
         "parameter 'DebugConfigSDK' has no text"},
    };
    for (const auto& c : cases) {
        const fs::path file = base / (std::string(c.name) + ".json");
        // For the null case nothing is written, so the path points to no file. Otherwise the
        // temporary stream closes here, before the session reads the file.
        if (c.text) std::ofstream(file) << c.text;
        App::Options options;
        options.dataDir = (base / "data").string();
        options.assetsDir = TestSupport::AppAssetsRoot();
        options.remoteFile = file.string();
        // Keeps the run short if a template is accepted by mistake.
        options.frames = 5;
        testing::internal::CaptureStdout();
        const int code = App::SessionDriver(options).Run();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << c.name;
        // Path and fault are matched as one string, so a fault reported for another file does not
        // count.
        EXPECT_NE(out.find("Remote-configuration template '" + file.string() + "': " + c.fault), std::string::npos)
            << c.name << "\n" << out;
    }
    fs::remove_all(base);
}

}  // namespace
