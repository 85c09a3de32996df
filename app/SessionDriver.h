#pragma once
// Boots the game headless, runs the frame loop and shuts down cleanly.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/input/InputScriptPlayer.h"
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
    // Returns the process exit code.
    int Run();

private:
    bool Boot();
    void Loop();
    void Shutdown();

    Options options_;
    std::unique_ptr<Platform::TimeService> timeService_;
    std::optional<Engine::InputScript> script_;  // read before anything else, played from the first frame
    std::unique_ptr<Engine::InputScriptPlayer> player_;
    bool scriptRejected_ = false;
};

}  // namespace App
