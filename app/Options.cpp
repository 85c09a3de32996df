#include "app/Options.h"

#include <charconv>
#include <sstream>

#include <date/date.h>

namespace App {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

std::optional<Engine::UtcTime> ParseIsoTime(const std::string& text) {
    for (const char* fmt : {"%FT%TZ", "%FT%T%Ez", "%FT%T%z"}) {
        std::istringstream in(text);
        date::sys_time<std::chrono::microseconds> t;
        in >> date::parse(fmt, t);
        if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return Engine::UtcTime(t);
    }
    return std::nullopt;
}

std::string FormatUtc(Engine::UtcTime t) {
    return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
}

std::string Usage() {
    return "usage: palewick [options]\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of engine time\n"
           "  --data-dir DIR      persistent data folder (default ./palewick-data)\n"
           "  --assets DIR        assets folder (default ./assets)\n"
           "  --device FILE       device profile, over assets/device/default.json\n"
           "  --start-time ISO    start instant of the virtual clock (default 2026-01-01T09:00:00Z)\n"
           "  --seed N            seed of the random source (default 12345)\n"
           "  --realtime          use the OS clocks and pace frames at the target frame rate\n"
           "  --log-level LEVEL   info, warning, error or off (default info)\n"
           "  --remote FILE       remote-configuration template (default assets/platform/remote-config.json)\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number >= 0, got '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            if (!ParseNumber(v, s) || !(s >= 0) || s > 1e7) {
                error = "--seconds needs a number of seconds >= 0, got '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (arg == "--device") {
            if (!value(o.deviceFile)) return std::nullopt;
        } else if (arg == "--remote") {
            if (!value(o.remoteFile)) return std::nullopt;
        } else if (arg == "--start-time") {
            if (!value(v)) return std::nullopt;
            auto t = ParseIsoTime(v);
            if (!t) {
                error = "--start-time needs an ISO 8601 instant such as 2026-01-01T09:00:00Z, got '" + v + "'";
                return std::nullopt;
            }
            o.startTime = *t;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--log-level") {
            if (!value(v)) return std::nullopt;
            if (v != "info" && v != "warning" && v != "error" && v != "off") {
                error = "--log-level is one of info, warning, error, off; got '" + v + "'";
                return std::nullopt;
            }
            o.logLevel = v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace App
