/*
 * Turns the command line into an Options value and converts UTC instants to and from ISO 8601
 * text. ParseOptions walks the arguments once and returns at the first bad one with an error
 * naming it, so a caller gets either complete options or a message. Numbers go through ParseNumber
 * and the start time through ParseIsoTime, which reads its text with a cursor that Digits and
 * Expect move forward. Both parsers demand that the whole text is used up, so trailing characters
 * are an error.
 */
#include "app/Options.h"

#include <charconv>

#include <date/date.h>

namespace App {

namespace {
// from_chars skips no blanks, takes no leading plus sign and ignores the locale. A value too large
// for T gives an error code instead of wrapping, and an unsigned T refuses a minus sign, so "-1"
// and "4294967296" both fail for the seed.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The pointer test refuses a number followed by other text: "12x" parses as 12 but stops
    // before the x, so p differs from end.
    return ec == std::errc() && p == end;
}
}  // namespace

namespace {
// Reads exactly `n` decimal digits at `at` (advanced past them).
bool Digits(const std::string& s, std::size_t& at, int n, int& out) {
    // Checks the length before reading, so the loop stays inside the string. On failure the cursor
    // stays where it was, but out may hold a partial number.
    if (at + static_cast<std::size_t>(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[at + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    at += static_cast<std::size_t>(n);
    return true;
}
// Moves the cursor past c only when it matches; the end of the text counts as a mismatch.
bool Expect(const std::string& s, std::size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}
}  // namespace

std::optional<Engine::UtcTime> ParseIsoTime(const std::string& text) {
    // YYYY-MM-DDThh:mm:ss[.f+](Z|±hh:mm|±hhmm), every field with its full digits and in range.
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The || chain stops at the first mismatch, and its order is the order of the fields in the
    // text, because all the calls share the cursor.
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') || !Digits(text, at, 2, hour) ||
        !Expect(text, at, ':') || !Digits(text, at, 2, minute) || !Expect(text, at, ':') ||
        !Digits(text, at, 2, second))
        return std::nullopt;
    std::int64_t micros = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int used = 0;
        // Weight of the first fractional digit in microseconds. ".25" gives 2 * 100000 + 5 * 10000
        // = 250000. Digits after the sixth are read but dropped, so the fraction is cut off, not
        // rounded.
        std::int64_t scale = 100000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (used < 6) micros += (text[at] - '0') * scale;
            scale /= 10;
            ++used;
            ++at;
        }
        // A point with no digit after it is refused.
        if (used == 0) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int oh = 0, om = 0;
        if (!Digits(text, at, 2, oh)) return std::nullopt;
        // The colon is optional, so "+05:30" and "+0530" both give 5 * 60 + 30 = 330 minutes.
        if (at < text.size() && text[at] == ':') ++at;
        if (!Digits(text, at, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        // A time without a zone is refused instead of being taken as local or UTC.
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // Digits checks the form alone, so ranges are tested here. Hour 24 and a leap second written
    // as 60 are refused.
    if (year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // Must come before the conversion to days: it refuses dates the calendar lacks, such as
    // 2026-02-29 or month 13.
    if (!ymd.ok()) return std::nullopt;
    // The offset is subtracted because local time is UTC plus the offset: 09:00:00+02:00 becomes
    // 07:00:00Z.
    const auto t = date::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second) + std::chrono::microseconds(micros) -
                   std::chrono::minutes(offsetMinutes);
    return Engine::UtcTime(std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()));
}

std::string FormatUtc(Engine::UtcTime t) {
    // Flooring to whole seconds keeps %T from printing a fraction. It rounds towards the past,
    // also for instants before 1970.
    return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(t));
}

std::string Usage() {
    return "usage: palewick [options]\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of engine time\n"
           "  --data-dir DIR      persistent data folder (default ./palewick-data)\n"
           "  --assets DIR        assets folder (default ./assets)\n"
           "  --device FILE       device profile, over assets/device/default.json\n"
           "  --input FILE        input script to play (keys, sticks, touches, app events, device changes)\n"
           "  --start-time ISO    start instant of the virtual clock (default 2026-01-01T09:00:00Z)\n"
           "  --seed N            seed of the random source (default 12345)\n"
           "  --realtime          use the OS clocks and pace frames at the target frame rate\n"
           "  --log-level LEVEL   info, warning, error or off (default info)\n"
           "  --remote FILE       remote-configuration template (default assets/platform/remote-config.json)\n"
           "  --mode N            play mode N (1-4) directly: after the splash scene's creation the level run\n"
           "                      starts as the home screen's play button starts it (no UI tour)\n";
}

// Options are handled from left to right, so when one is repeated the last value stays. --help
// just sets a flag: the arguments after it are still checked and can still give an error.
Engine::Result<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The option's value, when one follows.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            // Advancing i here keeps the loop from reading the value as an option. The next
            // argument is taken whatever it looks like, even if it begins with dashes.
            out = argv[++i];
            return true;
        };
        const auto needsValue = [&] { return Engine::Error{"option " + arg + " needs a value"}; };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return needsValue();
            // Zero is allowed and makes the session loop run no frames.
            if (!ParseNumber(v, n) || n < 0) {
                return Engine::Error{"--frames needs a whole number >= 0, got '" + v + "'"};
            }
            o.frames = n;
        } else if (arg == "--seconds") {
            if (!value(v)) return needsValue();
            double s = 0;
            // Written as !(s >= 0) so that NaN, which from_chars accepts and which fails every
            // comparison, is refused too. The upper bound also stops infinity and keeps the frame
            // count worked out from the seconds finite.
            if (!ParseNumber(v, s) || !(s >= 0) || s > 1e7) {
                return Engine::Error{"--seconds needs a number of seconds >= 0, got '" + v + "'"};
            }
            o.seconds = s;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return needsValue();
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return needsValue();
        } else if (arg == "--device") {
            if (!value(o.deviceFile)) return needsValue();
        } else if (arg == "--input") {
            if (!value(o.inputFile)) return needsValue();
        } else if (arg == "--remote") {
            if (!value(o.remoteFile)) return needsValue();
        } else if (arg == "--start-time") {
            if (!value(v)) return needsValue();
            auto t = ParseIsoTime(v);
            if (!t) {
                return Engine::Error{"--start-time needs an ISO 8601 instant such as 2026-01-01T09:00:00Z, got '" + v + "'"};
            }
            o.startTime = *t;
        } else if (arg == "--seed") {
            if (!value(v)) return needsValue();
            if (!ParseNumber(v, o.seed)) {
                return Engine::Error{"--seed needs a whole number from 0 to 4294967295, got '" + v + "'"};
            }
        } else if (arg == "--mode") {
            if (!value(v)) return needsValue();
            std::int64_t n = 0;
            // The range is checked on the 64-bit value, so the cast to int below cannot lose
            // anything.
            if (!ParseNumber(v, n) || n < 1 || n > 4) {
                return Engine::Error{"--mode needs a play mode from 1 to 4, got '" + v + "'"};
            }
            o.mode = static_cast<int>(n);
        } else if (arg == "--log-level") {
            if (!value(v)) return needsValue();
            if (v != "info" && v != "warning" && v != "error" && v != "off") {
                return Engine::Error{"--log-level is one of info, warning, error, off; got '" + v + "'"};
            }
            o.logLevel = v;
        } else {
            return Engine::Error{"unknown option '" + arg + "'"};
        }
    }
    return o;
}

}  // namespace App
