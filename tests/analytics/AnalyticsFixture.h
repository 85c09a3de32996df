#pragma once
// Fixture of the analytics tests: a fresh process booted with the chain up to analytics, the
// stand-in service writing into a temporary data folder, and the analytics library's hooks run by
// the engine fixture (each phase shuffled).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsBoot.h"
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
        dataFolder = folder.string();
        if (libraries.empty()) libraries = Vankit::Analytics::BootChain();
        if (!withHooks)
            for (auto& library : libraries)
                if (library.name == "vankit_analytics") library.registerHooks = nullptr;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The service's behaviour and the remote template, read by the analytics hooks when they run.
    void RegisterHooks(Engine::HookTable&) override {
        Platform::Firebase::Service::Configure(behaviour);
        (void)Platform::Firebase::FirebaseRemoteConfig::DefaultInstance().SetTemplateText(remoteTemplate);
    }
    // Analytics lines the service received.
    std::vector<Engine::Serial::Json> ServiceLines() const {
        std::vector<Engine::Serial::Json> out;
        std::ifstream in(Platform::Firebase::Service::AnalyticsLogPath());
        for (std::string line; std::getline(in, line);) out.push_back(*Engine::Serial::ParseJson(line));
        return out;
    }
    std::size_t Count(Engine::LogType type, const std::string& text) const { return log->Count(type, text); }

    // Set before SetUp (in a derived constructor) to change the start: without the analytics
    // library's start hooks (its types stay); `libraries` for a longer chain.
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
