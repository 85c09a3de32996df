#pragma once
// Fixture of the analytics tests: a fresh process, the stand-in service writing into a temporary
// data folder, and the analytics library's hooks run by the engine fixture (each phase shuffled).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsHooks.h"
#include "core/CoreRegistration.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/serial/Json.h"
#include "platform/firebase/Firebase.h"
#include "tests/support/EngineFixture.h"

namespace AnalyticsTests {

class AnalyticsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Parameterised names hold '/': one folder level, so TearDown removes it all.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / ("palewick-analytics-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    void RegisterHooks(Engine::HookTable& hooks) override {
        Engine::DataPath::SetPersistentDataPath(folder.string());
        Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
        Vankit::Analytics::RegisterTypes(Engine::TypeRegistry::Main());
        Platform::Firebase::Service::Configure(behaviour);
        std::string error;
        Platform::Firebase::FirebaseRemoteConfig::DefaultInstance().SetTemplateText(remoteTemplate, error);
        if (withHooks) Vankit::Analytics::RegisterHooks(hooks);
    }
    // Analytics lines the service received.
    std::vector<Engine::Serial::Json> ServiceLines() const {
        std::vector<Engine::Serial::Json> out;
        std::ifstream in(Platform::Firebase::Service::AnalyticsLogPath());
        for (std::string line; std::getline(in, line);) out.push_back(*Engine::Serial::ParseJson(line));
        return out;
    }
    std::size_t Count(Engine::LogType type, const std::string& text) const { return log->Count(type, text); }

    // Set before SetUp (in a derived constructor) to change the start.
    bool withHooks = true;
    Platform::Firebase::Behaviour behaviour;
    std::string remoteTemplate = R"({"parameters": {}})";
    std::filesystem::path folder;
};

// "[AnalyticsPlatform] [Info] text" and the other levels, as VLogger writes them.
inline std::string Line(const std::string& level, const std::string& text, const std::string& channel = "AnalyticsPlatform") {
    return "[" + channel + "] [" + level + "] " + text;
}

}  // namespace AnalyticsTests
