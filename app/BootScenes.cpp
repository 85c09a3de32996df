#include "app/BootScenes.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/data/FileDataHandler.h"
#include "core/services/SDKCore.h"
#include "core/services/WorldTimeUtility.h"
#include "engine/core/Application.h"
#include "engine/io/DataPath.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "app/Options.h"

namespace App {

namespace {
// Reports the start-up in readable lines and moves on from the splash scene.
class BootReport : public Engine::Component {
public:
    static constexpr const char* kTypeName = "BootReport";

    void OnStart() override {
        auto core = Vankit::Core::SDKCore::Instance();
        Engine::Log::Info(fmt::format("SDK core ready: target frame rate {}, screen sleep {}",
                                      Engine::Application::TargetFrameRate(),
                                      core->isNeverScreenSleepTimeout ? "off while in the foreground" : "system"));
        Vankit::Core::SDKCore::WaitCheckInternetConnection([](bool online) {
            Engine::Log::Info(online ? "Connectivity: online" : "Connectivity: still offline");
        });
        StartRoutine(ToHome());
    }

private:
    static void ReportRecords() {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(Engine::DataPath::PersistentDataPath()) / "main";
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".bin") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        Engine::Log::Info(fmt::format("Saved records in {}: {}", folder.string(), list.empty() ? "none" : list));
    }

    Engine::Routine ToHome() {
        co_await Engine::WaitForSecondsRealtime{1.0f};
        ReportRecords();
        const bool synced = Vankit::Core::WorldTimeUtility::IsSynced();
        const std::string now = FormatUtc(Vankit::Core::WorldTimeUtility::Now());
        Engine::Log::Info(fmt::format("Network clock: {}, now {}", synced ? "synced" : "not synced (device clock)", now));
        Engine::Log::Info("Splash done; loading HomeScene");
        Engine::SceneManager::Main().LoadScene("HomeScene");
    }
};
}  // namespace

void RegisterBootScenes(Engine::SceneManager& scenes) {
    // Scenes come from assets/scenes/<Name>.json.
    scenes.SetBuildList({"SPL", "HomeScene", "GamePlayScene"});
    Engine::RegisterComponent<BootReport>(Engine::TypeRegistry::Main());
}

}  // namespace App
