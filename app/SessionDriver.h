#pragma once
// Boots the game headless, runs the frame loop and shuts down cleanly.
#include <memory>

#include "app/Options.h"
#include "platform/services/TimeService.h"

namespace App {

class SessionDriver {
public:
    explicit SessionDriver(Options options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int Run();

private:
    bool Boot();
    bool ConfigureServices();
    void Loop();
    void Shutdown();

    Options options_;
    std::unique_ptr<Platform::TimeService> timeService_;
};

}  // namespace App
