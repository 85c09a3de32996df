/*
 * Writes timestamped lines to standard output behind one switch, which starts on and stays on just
 * for level "info".
 */
#include "app/Report.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace App {

namespace {
bool& Enabled() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

void SetReportLevel(const std::string& level) { Enabled() = level == "info"; }

void Report(std::string_view text) {
    if (!Enabled()) return;
    const std::string line = fmt::format("[{:8.3f}s] {}\n", Engine::Time::unscaledTimeAsDouble(), text);
    std::fputs(line.c_str(), stdout);
    // Flushed per line, so piped output shows up at once.
    std::fflush(stdout);
}

}  // namespace App
