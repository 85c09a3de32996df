#include "app/SessionDriver.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "app/AdsReport.h"
#include "app/AnalyticsReport.h"
#include "app/BootScenes.h"
#include "app/Report.h"
#include "app/ServicesReport.h"
#include "analytics/AnalyticsHooks.h"
#include "mediation/MediationRegistration.h"
#include "platform/firebase/Firebase.h"
#include "shell/remote/RemoteConfigMonitor.h"
#include "shell/tracking/TrackingManagerCustom.h"
#include "core/CoreRegistration.h"
#include "core/data/FileDataHandler.h"
#include "core/events/EventDispatcher.h"
#include "core/services/OrvikUtils.h"
#include "core/services/WorldTimeUtility.h"
#include "engine/net/WebRequests.h"
#include "engine/bridge/Bridge.h"
#include "platform/android/JavaClasses.h"
#include "engine/core/Application.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/MainThread.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/UnsavedChanges.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/ProjectSettings.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace App {

namespace {
void Say(const std::string& text) { Report(text); }

// The frame loop writes the time on the main thread; lines logged on other threads read the
// copy published at the start of each frame.
std::atomic<double>& PublishedTime() {
    static std::atomic<double> seconds{0};
    return seconds;
}

double LineTime() {
    if (Engine::MainThread::IsCurrent()) return Engine::Time::unscaledTimeAsDouble();
    return PublishedTime().load(std::memory_order_relaxed);
}
}  // namespace

void PublishLogTime() { PublishedTime().store(Engine::Time::unscaledTimeAsDouble(), std::memory_order_relaxed); }


void InstallLogOutput(const std::string& level) {
    SetReportLevel(level);
    if (level == "off") Engine::Log::SetEnabled(false);
    else if (level == "warning") Engine::Log::SetMinimumType(Engine::LogType::Warning);
    else if (level == "error") Engine::Log::SetMinimumType(Engine::LogType::Error);
    PublishLogTime();
    Engine::FrameHooks::Main().AddHook(Engine::FramePhase::Clocks, "App.LogTime", PublishLogTime);
    Engine::Log::SetOutput([](const Engine::LogLine& line) {
        const std::string text = fmt::format("[{:8.3f}s] {}", LineTime(), Engine::Log::Format(line));
        std::fputs((text + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
}

namespace {
// The libraries' start hooks, code-loaded phase then before-first-scene phase.
void RunStartHooks() {
    auto& hooks = Engine::HookTable::Main();
    const auto loaded = hooks.Order(Engine::HookPhase::CodeLoaded);
    const auto beforeScene = hooks.Order(Engine::HookPhase::BeforeFirstScene);
    if (loaded.empty() && beforeScene.empty()) return;
    auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
        return out.empty() ? std::string("none") : out;
    };
    Say("Start hooks, code loaded: " + join(loaded));
    Say("Start hooks, before the first scene: " + join(beforeScene));
    hooks.Run();
}
}  // namespace

int SessionDriver::Boot() {
    InstallLogOutput(options_.logLevel);
    Engine::MainThreadQueue::MarkMainThread();

    // A broken input script stops the run before any file of the data folder is touched.
    if (!options_.inputFile.empty()) {
        std::string error;
        script_ = Engine::InputScript::Load(options_.inputFile, error);
        if (!script_) {
            Engine::Log::Error("Input script rejected: " + error);
            rejectedInput_ = true;
            return 1;
        }
    }

    // Device first: the virtual clock's local offset comes from it.
    namespace fs = std::filesystem;
    const std::string defaultProfile = (fs::path(options_.assetsDir) / "device" / "default.json").string();
    const auto profile = Engine::Device::LoadProfileFiles(defaultProfile, options_.deviceFile);
    if (profile.fileFailed || profile.defaultFailed) {
        // Records are scrambled with the device's identifier: running as another device would
        // move every record aside.
        Engine::Log::Error("Device profile '" + (profile.fileFailed ? options_.deviceFile : defaultProfile) +
                           "' could not be used; stopping (exit code 2).");
        return 2;
    }
    if (profile.builtIn && profile.defaultMissing)
        Engine::Log::Error("Device profile could not be read; running with the built-in Android phone profile.");
    const auto& device = Engine::Device::Profile();

    if (options_.realtime) {
        auto clock = std::make_shared<Engine::SystemClock>();
        clock->SetLocalOffsetMinutes(device.utcOffsetMinutes);
        Engine::SetEngineClock(clock);
    } else {
        Engine::SetEngineClock(std::make_shared<Engine::ManualClock>(options_.startTime, device.utcOffsetMinutes));
    }
    Engine::Time::Reset();
    Engine::SeedGlobalRandom(options_.seed);
    // Layers, the collision matrix and tags, before the data folder is touched or a scene read.
    {
        std::string error;
        const std::string settings = (fs::path(options_.assetsDir) / "ProjectSettings.json").string();
        if (!Engine::ProjectSettings::Load(settings, settings, error)) {
            Engine::Log::Error(error);
            rejectedInput_ = true;
            return 1;
        }
    }

    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (ec) {
        Engine::Log::Error("Data folder '" + options_.dataDir + "' could not be made: " + ec.message());
        return 1;
    }
    options_.dataDir = fs::canonical(options_.dataDir, ec).string();
    Engine::DataPath::SetPersistentDataPath(options_.dataDir);
    // Only what the game writes, where it writes it: preferences in the data folder, records in
    // its "main" folder.
    Engine::RemoveStaleTemporaryFiles(options_.dataDir,
                                      [](std::string_view target) { return target == "preferences.json"; });
    Vankit::Core::FileDataHandler::RemoveStaleTemporaries(options_.dataDir);
    Engine::Preferences::RegisterQuitSave();

    Say(fmt::format("Palewick starting: device '{}' ({}, {}x{}, network {}), {} clock from {}", device.model,
                    device.platform, device.screenWidth, device.screenHeight, device.reachability,
                    options_.realtime ? "real-time" : "virtual",
                    options_.realtime ? std::string("now") : FormatUtc(options_.startTime)));
    Say("Data folder: " + options_.dataDir);

    Engine::SceneManager::Main().SetAssetsRoot(options_.assetsDir);
    Engine::InstallEngineFacilities();
    timeService_ = std::make_unique<Platform::TimeService>();
    if (timeService_->Start()) {
        Vankit::Core::WorldTimeUtility::DefaultServiceAddress() = timeService_->BaseUrl();
        Say("Time service (loopback) at " + timeService_->BaseUrl());
    } else {
        Engine::Log::Error("The loopback time service could not start; the network clock will use the device clock.");
    }
    // The level cloud for games that load levels from it (LevelCloudDownloader's custom address).
    levelCloud_ = std::make_unique<Platform::LevelCloudService>();
    if (levelCloud_->Start()) Say("Level cloud service (loopback) at " + levelCloud_->LevelJsonUrl());
    Vankit::Core::TestDeviceSheetSettings::LoadKeyFromEnvironment();
    Platform::Android::RegisterJavaClasses(Engine::Bridge::Registry());
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
    Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
    Vankit::Analytics::RegisterTypes(Engine::TypeRegistry::Main());
    Vankit::Mediation::RegisterTypes(Engine::TypeRegistry::Main());
    Palewick::RegisterShellTypes(Engine::TypeRegistry::Main());
    RegisterBootScenes(Engine::SceneManager::Main());
    RegisterServicesReport();
    if (!ConfigureServices() || !ConfigureAppServices(options_.assetsDir)) return 1;
    TrackingManagerCustom::Register();
    Vankit::Analytics::RegisterHooks(Engine::HookTable::Main());
    Vankit::Mediation::RegisterHooks(Engine::HookTable::Main());
    adsLog_ = std::make_unique<AdsLogForwarder>();
    RunStartHooks();
    ReportAnalyticsStart();
    Engine::SceneManager::Main().SceneLoaded.Add([](Engine::Scene& scene, Engine::LoadMode mode) {
        Say(fmt::format("Scene '{}' loaded ({}): {} objects, {} kept across loads", scene.name(),
                        mode == Engine::LoadMode::Single ? "single" : "additive", scene.ObjectCount(),
                        Engine::World::Main().PersistentSet().ObjectCount()));
    });
    if (script_) {
        player_ = std::make_unique<Engine::InputScriptPlayer>(std::move(*script_));
        script_.reset();
        Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(
            [player = player_.get()](std::string_view name) { player->NotifyEvent(name); });
        player_->Start();
    }
    auto& build = Engine::SceneManager::Main().BuildList();
    if (build.empty() || !Engine::SceneManager::Main().LoadNow(build.front())) return 1;
    return 0;
}

// The service stand-in's behaviour and the remote template; a missing or malformed file stops the boot.
bool SessionDriver::ConfigureServices() {
    namespace fs = std::filesystem;
    namespace fb = Platform::Firebase;
    const std::string behaviourFile = (fs::path(options_.assetsDir) / "platform" / "firebase.json").string();
    std::string error;
    const auto behaviour = fb::Behaviour::Load(behaviourFile, error);
    if (!behaviour) {
        Engine::Log::Error("Service behaviour '" + behaviourFile + "': " + error);
        return false;
    }
    fb::Service::Configure(*behaviour);
    const std::string templateFile = options_.remoteFile.empty()
                                         ? (fs::path(options_.assetsDir) / "platform" / "remote-config.json").string()
                                         : options_.remoteFile;
    if (!fb::FirebaseRemoteConfig::DefaultInstance().LoadTemplate(templateFile, error)) {
        Engine::Log::Error("Remote-configuration template '" + templateFile + "': " + error);
        return false;
    }
    Say("Remote-configuration template: " + templateFile);
    return true;
}

void SessionDriver::Loop() {
    auto& loop = Engine::FrameLoop::Main();
    const bool real = options_.realtime;
    std::int64_t maxFrames = -1;
    if (options_.frames) maxFrames = *options_.frames;
    if (options_.seconds && !real) {
        const auto n = static_cast<std::int64_t>(std::ceil(*options_.seconds / Engine::Time::kVirtualFrameDelta - 1e-9));
        maxFrames = maxFrames < 0 ? n : std::min(maxFrames, n);
    }
    if (maxFrames < 0 && !options_.seconds) maxFrames = 600;
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        if (Engine::Application::QuitRequested()) break;
        if (real && options_.seconds && Engine::Time::realtimeSinceStartup() >= *options_.seconds) break;
        loop.RunFrame();
        if (real) {
            const int fps = Engine::Application::TargetFrameRate() > 0 ? Engine::Application::TargetFrameRate() : 60;
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
    }
    Say(fmt::format("Stopped after {} frames: {:.2f} s of game time, {:.2f} s of real time, time scale {}",
                    loop.FramesRun(), Engine::Time::timeAsDouble(), Engine::Time::unscaledTimeAsDouble(),
                    Engine::Time::timeScale()));
}

int SessionDriver::Shutdown() {
    Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(nullptr);
    Engine::World::Main().Quit();  // OnAppQuit, quit handlers (preferences saved), teardown
    Say("Quit: every component told, scenes torn down, services released.");
    player_.reset();
    int code = 0;
    if (const auto unsaved = Engine::UnsavedChanges::Names(); !unsaved.empty()) {
        std::string names;
        for (const auto& name : unsaved) names += (names.empty() ? "" : ", ") + name;
        Engine::Log::Error("Changes to these could not be saved this session: " + names + " (exit code 1).");
        code = 1;
    }
    adsLog_.reset();
    Engine::ProcessState::Shutdown();
    if (timeService_) timeService_->Stop();
    if (levelCloud_) levelCloud_->Stop();
    Engine::Log::SetOutput(nullptr);
    return code;
}

int SessionDriver::Run() {
    if (const int code = Boot(); code != 0) {
        if (rejectedInput_) {
            // Nothing was started and nothing may be saved.
            Engine::Log::SetOutput(nullptr);
            return code;
        }
        Engine::Log::Error("Boot failed.");
        Shutdown();
        return code;
    }
    Loop();
    return Shutdown();
}

}  // namespace App
