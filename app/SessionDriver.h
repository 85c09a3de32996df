#pragma once
// Boots the game headless, runs the frame loop and shuts down cleanly.
#include <memory>
#include <optional>
#include <string>

#include "app/AdsReport.h"
#include "app/Options.h"
#include "engine/input/InputScriptPlayer.h"
#include "platform/services/LevelCloudService.h"
#include "platform/services/TimeService.h"

namespace App {

// The app's log output: "[<seconds>s] <line>" on stdout, the time being the frame's unscaled
// time; lines logged on other threads read the copy that a frame-loop hook (phase 1) publishes
// atomically. `level` is "off", "warning", "error" or anything else for every line.
void InstallLogOutput(const std::string& level);
void PublishLogTime();

class SessionDriver {
public:
    explicit SessionDriver(Options options) : options_(std::move(options)) {}
    // Returns the process exit code: 0; 1 when the boot failed or something the session changed
    // could not be saved (named after the "Quit" line); 2 when a device profile file could not
    // be used (only a missing default profile falls back to the built-in one).
    int Run();

private:
    // 0, or the exit code of a failed boot.
    int Boot();
    bool ConfigureServices();
    void Loop();
    // 0, or 1 when changes could not be saved.
    int Shutdown();

    Options options_;
    std::unique_ptr<Platform::TimeService> timeService_;
    std::unique_ptr<Platform::LevelCloudService> levelCloud_;
    std::optional<Engine::InputScript> script_;  // read before anything else, played from the first frame
    std::unique_ptr<Engine::InputScriptPlayer> player_;
    std::unique_ptr<AdsLogForwarder> adsLog_;
    bool rejectedInput_ = false;  // a bad input script or project settings file: nothing was started
};

}  // namespace App
