#include "app/BootScenes.h"

#include <fmt/format.h>

#include "core/services/SDKCore.h"
#include "core/services/TimeManager.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/SceneManager.h"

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
            Engine::Log::Info(online ? "Connectivity: online" : "Connectivity: offline, checking again in 5 s");
        });
        StartRoutine(ToHome());
    }

private:
    Engine::Routine ToHome() {
        co_await Engine::WaitForSecondsRealtime{1.0f};
        Engine::Log::Info("Splash done; loading HomeScene");
        Engine::SceneManager::Main().LoadScene("HomeScene");
    }
};
}  // namespace

void RegisterBootScenes(Engine::SceneManager& scenes) {
    scenes.SetBuildList({"SPL", "HomeScene", "GamePlayScene"});
    scenes.RegisterBuilder("SPL", [](Engine::Scene& s) {
        s.CreateObject("SDKCore").AddComponent<Vankit::Core::SDKCore>();
        s.CreateObject("TimeManager").AddComponent<Vankit::Core::TimeManager>();
        s.CreateObject("Boot").AddComponent<BootReport>();
    });
    scenes.RegisterBuilder("HomeScene", [](Engine::Scene& s) { s.CreateObject("Home"); });
    scenes.RegisterBuilder("GamePlayScene", [](Engine::Scene& s) { s.CreateObject("GamePlay"); });
}

}  // namespace App
