/*
 * Runs a whole session: Run calls Boot, then Loop, then Shutdown, and returns the process exit
 * code. Boot checks its inputs first, then starts the engine, the loopback services and the
 * reports, and ends by loading the first scene. A non-zero code from Boot skips the loop, and
 * rejectedInput_ decides whether Shutdown still has to run. The log output is installed as the
 * first step and removed as the last, so messages from all stages are printed. Lines from other
 * threads take their time from an atomic copy refreshed by a frame hook.
 */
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
#include "platform/firebase/Firebase.h"
#include "shell/PalewickBoot.h"
#include "shell/remote/RemoteConfigMonitor.h"
#include "gameplay/GamePlayRegistration.h"
#include "gameplay/run/LevelRun.h"
#include "core/scene/SceneLoadManager.h"
#include "shell/tracking/TrackingManagerCustom.h"
#include "core/data/FileDataHandler.h"
#include "core/events/EventDispatcher.h"
#include "core/services/OrvikUtils.h"
#include "core/services/WorldTimeUtility.h"
#include "engine/core/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/MainThread.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/UnsavedChanges.h"
#include "engine/core/Log.h"
#include "engine/runtime/Boot.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace App {

namespace {
void Say(const std::string& text) { Report(text); }

// The frame loop writes the time on the main thread; lines logged on other threads read the
// copy published at the start of each frame.
std::atomic<double>& PublishedTime() {
    // Relaxed access is enough for this value: it is one number, and no other data is published
    // along with it.
    static std::atomic<double> seconds{0};
    return seconds;
}

// Other threads get a time that can be up to a frame old, but they never read the engine's clock
// while the main thread is writing it.
double LineTime() {
    if (Engine::MainThread::IsCurrent()) return Engine::Time::unscaledTimeAsDouble();
    return PublishedTime().load(std::memory_order_relaxed);
}
}  // namespace

// Reads the engine clock directly, so it belongs on the main thread; the Clocks hook calls it
// there.
void PublishLogTime() { PublishedTime().store(Engine::Time::unscaledTimeAsDouble(), std::memory_order_relaxed); }


// Sets the report switch and the engine log threshold from the same option. Level "info" matches
// no branch and leaves the engine log's own settings alone.
void InstallLogOutput(const std::string& level) {
    SetReportLevel(level);
    if (level == "off") Engine::Log::SetEnabled(false);
    else if (level == "warning") Engine::Log::SetMinimumType(Engine::LogType::Warning);
    else if (level == "error") Engine::Log::SetMinimumType(Engine::LogType::Error);
    // Published once by hand, so that lines from other threads before the first frame have a time
    // too.
    PublishLogTime();
    Engine::FrameHooks::Main().AddHook(Engine::FramePhase::Clocks, "App.LogTime", PublishLogTime);
    Engine::Log::SetOutput([](const Engine::LogLine& line) {
        const std::string text = fmt::format("[{:8.3f}s] {}", LineTime(), Engine::Log::Format(line));
        // The line and its newline go out in one call, so lines from different threads do not get
        // mixed within a line.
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
    // With no hook in either phase, nothing is printed and Run is not called.
    if (loaded.empty() && beforeScene.empty()) return;
    // Joins with commas: two names A and B give "A, B", and an empty list gives "none".
    auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
        return out.empty() ? std::string("none") : out;
    };
    // Both lists are printed before the hooks run, so the names are already in the output if a
    // hook fails.
    Say("Start hooks, code loaded: " + join(loaded));
    Say("Start hooks, before the first scene: " + join(beforeScene));
    hooks.Run();
}
}  // namespace

// Returns 0 when the session is ready to loop, 2 for a device profile that cannot be used and 1
// for other failures. The order of the steps is a rule: checks that can refuse the input come
// before the steps that write or start something.
int SessionDriver::Boot() {
    InstallLogOutput(options_.logLevel);
    Engine::MainThreadQueue::MarkMainThread();

    // A broken input script stops the run before any file of the data folder is touched.
    if (!options_.inputFile.empty()) {
        Engine::Result<Engine::InputScript> script = Engine::InputScript::Load(options_.inputFile);
        if (!script) {
            Engine::Log::Error("Input script rejected: " + script.error());
            rejectedInput_ = true;
            return 1;
        }
        // Kept aside until the engine is up; the player that consumes it is created just before
        // the first scene.
        script_ = std::move(*script);
    }

    // Device first: the virtual clock's local offset comes from it.
    namespace fs = std::filesystem;
    const std::string defaultProfile = (fs::path(options_.assetsDir) / "device" / "default.json").string();
    const auto profile = Engine::Device::LoadProfileFiles(defaultProfile, options_.deviceFile);
    // A profile that was found but failed stops the run, whether it is the default or the one from
    // --device. A default that is merely missing goes on below with the built-in profile.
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

    // The clock from the device's offset, the project settings (before the data folder is
    // touched or a scene read), the data folder, and every library's registration.
    Engine::BootSettings settings;
    settings.device = device;
    settings.clockStart = options_.startTime;
    settings.realtime = options_.realtime;
    settings.randomSeed = options_.seed;
    settings.projectSettingsFile = (fs::path(options_.assetsDir) / "ProjectSettings.json").string();
    settings.dataFolder = options_.dataDir;
    settings.assetsRoot = options_.assetsDir;
    // BootChain supplies the game's libraries to the engine's boot. On failure the step that
    // failed decides whether Run has anything to shut down.
    if (const Engine::Result<void> booted = Engine::Boot(settings, Palewick::BootChain()); !booted) {
        Engine::Log::Error(booted.error());
        // Only a data folder that could not be made comes after something was started.
        rejectedInput_ = Engine::FailedStep(booted) != Engine::BootStep::DataFolder;
        return 1;
    }
    // Has to come before the build list is used further down to pick the first scene.
    RegisterBootScenes(Engine::SceneManager::Main());
    // With --mode the course is checked before anything is written into the data folder.
    if (options_.mode) {
        if (const Engine::Result<void> course = Palewick::GamePlay::LevelRun::CheckCourse(); !course) {
            Engine::Log::Error("The level run cannot start: " + course.error());
            rejectedInput_ = true;
            return 1;
        }
    }
    // From here on the option holds the path the engine settled on, which the cleanup and the
    // printed line below use.
    options_.dataDir = Engine::DataPath::PersistentDataPath();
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

    timeService_ = std::make_unique<Platform::TimeService>();
    // Not fatal: when the start fails, the default address is left as it was and the boot goes on.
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
    RegisterServicesReport();
    // The || skips the app services when the first call fails. This return leaves rejectedInput_
    // false, so Run still calls Shutdown to release what has been started.
    if (!ConfigureServices() || !ConfigureAppServices(options_.assetsDir)) return 1;
    TrackingManagerCustom::Register();
    adsLog_ = std::make_unique<AdsLogForwarder>();
    // Comes after the services are configured and tracking is registered, so that hooks using them
    // find them ready.
    RunStartHooks();
    ReportAnalyticsStart();
    // Added before the first load below, so the first scene gets its line too.
    Engine::SceneManager::Main().SceneLoaded.Add([](Engine::Scene& scene, Engine::LoadMode mode) {
        Say(fmt::format("Scene '{}' loaded ({}): {} objects, {} kept across loads", scene.name(),
                        mode == Engine::LoadMode::Single ? "single" : "additive", scene.ObjectCount(),
                        Engine::World::Main().PersistentSet().ObjectCount()));
    });
    if (script_) {
        player_ = std::make_unique<Engine::InputScriptPlayer>(std::move(*script_));
        script_.reset();
        // The observer holds a raw pointer to the player, so it must be removed before the player
        // is destroyed; Shutdown does it in that order.
        Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(
            [player = player_.get()](std::string_view name) { player->NotifyEvent(name); });
        player_->Start();
    }
    auto& build = Engine::SceneManager::Main().BuildList();
    // The first entry of the build list is the start scene. An empty list or a failed load ends
    // the boot with code 1.
    if (build.empty() || !Engine::SceneManager::Main().LoadNow(build.front())) return 1;
    if (options_.mode) StartLevelRun(*options_.mode);
    return 0;
}

// The service stand-in's behaviour and the remote template; a missing or malformed file stops the boot.
bool SessionDriver::ConfigureServices() {
    namespace fs = std::filesystem;
    namespace fb = Platform::Firebase;
    const std::string behaviourFile = (fs::path(options_.assetsDir) / "platform" / "firebase.json").string();
    const auto behaviour = fb::Behaviour::Load(behaviourFile);
    if (!behaviour) {
        Engine::Log::Error("Service behaviour '" + behaviourFile + "': " + behaviour.error());
        return false;
    }
    // The behaviour is set before the template is loaded, so the remote configuration already
    // works under it.
    fb::Service::Configure(*behaviour);
    // A --remote path is used as given; the default path is built from the assets folder.
    const std::string templateFile = options_.remoteFile.empty()
                                         ? (fs::path(options_.assetsDir) / "platform" / "remote-config.json").string()
                                         : options_.remoteFile;
    if (const auto loaded = fb::FirebaseRemoteConfig::DefaultInstance().LoadTemplate(templateFile); !loaded) {
        Engine::Log::Error("Remote-configuration template '" + templateFile + "': " + loaded.error());
        return false;
    }
    Say("Remote-configuration template: " + templateFile);
    return true;
}

// What the home screen's play button does for a mode, right after the splash scene's creation
// step: the mode and its level written, the course loaded through the scene loader.
void SessionDriver::StartLevelRun(int mode) {
    // The tour object would drive the screens itself, so it is removed before the run starts; a
    // scene without one is fine.
    if (auto* tour = Engine::World::Main().FindObject("UiTour")) Engine::Destroy(*tour);
    // Created before the mode is chosen and the scene requested, so its watch is in place when the
    // level starts.
    levelReport_ = std::make_unique<LevelRunReport>();
    Palewick::GamePlay::LevelRun::ChooseMode(mode);
    Say(fmt::format("Play mode_{}: level {} saved as the current level; GamePlayScene loads behind the transition screen",
                    mode, mode));
    Vankit::SceneSystem::SceneLoadManager::Instance()->LoadSceneGamePlay(true, Engine::LoadMode::Single, true, 1.8f);
}

// maxFrames below zero means no frame limit. With --realtime and --seconds alone it stays that
// way, and the clock test inside the loop ends the run.
void SessionDriver::Loop() {
    auto& loop = Engine::FrameLoop::Main();
    const bool real = options_.realtime;
    std::int64_t maxFrames = -1;
    if (options_.frames) maxFrames = *options_.frames;
    if (options_.seconds && !real) {
        // Virtual time moves by a fixed step, so seconds become a frame count, rounded up. The
        // small subtraction absorbs division noise: a quotient of 120.0000000001 gives 120 frames,
        // while 120.5 gives 121.
        const auto n = static_cast<std::int64_t>(std::ceil(*options_.seconds / Engine::Time::kVirtualFrameDelta - 1e-9));
        // When both limits are given the smaller wins: --frames 100 with 120 frames' worth of
        // seconds stops after 100.
        maxFrames = maxFrames < 0 ? n : std::min(maxFrames, n);
    }
    // With neither limit given the run ends after 600 frames, in real time as well.
    if (maxFrames < 0 && !options_.seconds) maxFrames = 600;
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        // Tested before each frame, so a quit requested during a frame lets that frame finish and
        // starts no other.
        if (Engine::Application::QuitRequested()) break;
        if (real && options_.seconds && Engine::Time::realtimeSinceStartup() >= *options_.seconds) break;
        loop.RunFrame();
        if (real) {
            // A target rate of zero or less falls back to 60, which also keeps the division below
            // from dividing by zero. At 60 the step is 1000000 / 60 = 16666 microseconds.
            const int fps = Engine::Application::TargetFrameRate() > 0 ? Engine::Application::TargetFrameRate() : 60;
            // The deadline moves on from the previous deadline, not from the current time, so a
            // late frame is made up by shorter sleeps afterwards instead of shifting all later
            // frames.
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
    }
    Say(fmt::format("Stopped after {} frames: {:.2f} s of game time, {:.2f} s of real time, time scale {}",
                    loop.FramesRun(), Engine::Time::timeAsDouble(), Engine::Time::unscaledTimeAsDouble(),
                    Engine::Time::timeScale()));
}

// Also runs after a boot that stopped halfway, so the members may still be null here; resetting an
// empty pointer does nothing, and the two services are tested before use.
int SessionDriver::Shutdown() {
    // Goes first because quitting can still dispatch events, and the observer points into the
    // player that is released below.
    Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(nullptr);
    Engine::World::Main().Quit();  // OnAppQuit, quit handlers (preferences saved), teardown
    // Released after the world has quit, so the report's ports are still registered while
    // components are being told.
    levelReport_.reset();
    Say("Quit: every component told, scenes torn down, services released.");
    player_.reset();
    int code = 0;
    // Read after Quit, because the quit handlers are what save the preferences; asking earlier
    // would list changes that are about to be written.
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
    // Last step, so that errors logged while the services stop are still printed.
    Engine::Log::SetOutput(nullptr);
    return code;
}

// On a failed boot the exit code is the one from Boot, and the result of Shutdown is dropped.
// After a normal loop the code comes from Shutdown, which gives 1 when changes could not be saved.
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
