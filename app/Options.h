#pragma once
// Command line of the palewick executable.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/time/Clock.h"

namespace App {

struct Options {
    std::string dataDir = "./palewick-data";
    std::string assetsDir = "./assets";
    std::string deviceFile;
    std::string inputFile;  // input script, empty for none
    std::string remoteFile;  // empty: <assets>/platform/remote-config.json
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    Engine::UtcTime startTime = Engine::ManualClock::DefaultStart();
    std::uint32_t seed = 12345;
    bool realtime = false;
    std::string logLevel = "info";  // info, warning, error, off
    bool help = false;
    std::optional<int> mode;  // --mode N: play mode N (1-4) from the splash scene on
};

// Parses argv; an error naming the first bad option.
Engine::Result<Options> ParseOptions(int argc, char** argv);
std::string Usage();
// Reads "2026-01-01T09:00:00Z" (also with a fractional second or a ±hh:mm offset).
std::optional<Engine::UtcTime> ParseIsoTime(const std::string& text);
// "2026-01-01T09:00:00Z"
std::string FormatUtc(Engine::UtcTime t);

}  // namespace App
