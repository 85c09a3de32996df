#pragma once
// Boots the game headless, runs the frame loop and shuts down cleanly.
#include <memory>

#include "app/Options.h"
#include "platform/services/TimeService.h"

namespace App {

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
    void Loop();
    // 0, or 1 when changes could not be saved.
    int Shutdown();

    Options options_;
    std::unique_ptr<Platform::TimeService> timeService_;
};

}  // namespace App
