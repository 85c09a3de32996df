#include "core/formatting/AbbrevationUtility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/time/Clock.h"

namespace Vankit::Core {

namespace {

struct Abbrevation {
    std::int64_t threshold;
    std::string_view suffix;
};

// Sorted by ascending threshold.
const std::vector<Abbrevation>& Abbrevations() {
    static const std::vector<Abbrevation> table = {{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
    return table;
}

// The span range: whole milliseconds of a signed 64-bit count of 100 ns ticks.
constexpr std::int64_t kMaxMilliseconds = std::numeric_limits<std::int64_t>::max() / 10000;
constexpr double kMaxSeconds = static_cast<double>(kMaxMilliseconds) / 1000.0;

// A time span in whole milliseconds, with the parts the texts use (truncated towards zero, so a
// negative span has negative parts).
struct Span {
    std::int64_t ms = 0;

    static Span FromSeconds(float seconds) {
        const double scaled = std::round(static_cast<double>(seconds) * 1000.0);
        if (std::isnan(scaled)) return {};
        const double max = static_cast<double>(kMaxMilliseconds);
        return {static_cast<std::int64_t>(std::clamp(scaled, -max, max))};
    }
    std::int64_t Days() const { return ms / 86400000; }
    std::int64_t Hours() const { return ms / 3600000 % 24; }
    std::int64_t Minutes() const { return ms / 60000 % 60; }
    std::int64_t Seconds() const { return ms / 1000 % 60; }
    std::int64_t Milliseconds() const { return ms % 1000; }
    std::int64_t WholeTotalHours() const { return ms / 3600000; }
    std::int64_t WholeTotalSeconds() const { return ms / 1000; }
};

// Hours, minutes and seconds by floor arithmetic on the seconds themselves (no span rounding).
struct Clock3 {
    std::int64_t hours, minutes, seconds;
};
Clock3 FlooredClock(float time) {
    double t = static_cast<double>(time);  // every float is exact here, so no part is lost to rounding
    if (std::isnan(t)) t = 0;
    t = std::clamp(t, -kMaxSeconds, kMaxSeconds);
    const double hours = std::floor(t / 3600.0);
    const double rest = t - hours * 60 * 60;
    return {static_cast<std::int64_t>(hours), static_cast<std::int64_t>(std::floor(rest / 60.0)),
            static_cast<std::int64_t>(std::floor(std::fmod(rest, 60.0)))};
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(std::int32_t number) {
    // The smallest value has no positive counterpart: it keeps its sign, so no step applies.
    const std::int32_t magnitude = number == std::numeric_limits<std::int32_t>::min() ? number : std::abs(number);
    const auto& table = Abbrevations();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->threshold > magnitude) continue;
        const std::int64_t whole = number / it->threshold;
        const std::int64_t digit = magnitude % it->threshold / (it->threshold / 10);
        return Engine::Format("{0}.{1}{2}", whole, digit, it->suffix);
    }
    return Engine::Format("{0}", number);
}

std::string AbbrevationUtility::AbbrevationTimeHMS(float time) {
    const Clock3 c = FlooredClock(time);
    return Engine::Format("{0:00}:{1:00}:{2:00}", c.hours, c.minutes, c.seconds);
}

std::string AbbrevationUtility::AbbrevationTimeAuto(float time) {
    const Clock3 c = FlooredClock(time);
    if (c.hours >= 1) return Engine::Format("{0:00}:{1:00}:{2:00}", c.hours, c.minutes, c.seconds);
    return Engine::Format("{0:00}:{1:00}", c.minutes, c.seconds);
}

std::string AbbrevationUtility::AbbreviateTimeWeekToSecond(float seconds, bool lowercase) {
    const Span s = Span::FromSeconds(seconds);
    const std::int64_t days = s.Days();
    std::string out;
    if (days >= 7) out += Engine::Format(lowercase ? "{0}w " : "{0}W ", days / 7);
    if (days % 7 > 0) out += Engine::Format(lowercase ? "{0}d " : "{0}D ", days % 7);
    if (s.Hours() > 0) out += Engine::Format(lowercase ? "{0}h " : "{0}H ", s.Hours());
    if (s.Minutes() > 0) out += Engine::Format(lowercase ? "{0}m " : "{0}M ", s.Minutes());
    if (s.Seconds() > 0) out += Engine::Format(lowercase ? "{0}s" : "{0}S", s.Seconds());
    return out;
}

std::string AbbrevationUtility::AbbreviateTimeDayToMinus(float seconds, bool lowercase) {
    const Span s = Span::FromSeconds(seconds);
    std::string out;
    const bool hasDays = s.Days() > 0;
    if (hasDays) out += Engine::Format(lowercase ? "{0}d " : "{0}D ", s.Days());
    if (s.Hours() > 0) out += Engine::Format(lowercase ? "{0}h " : "{0}H ", s.Hours());
    if (s.Minutes() > 0) out += Engine::Format(lowercase ? "{0}m " : "{0}M ", s.Minutes());
    if (!hasDays && s.Seconds() > 0) out += Engine::Format(lowercase ? "{0}s" : "{0}S", s.Seconds());
    return out;
}

std::string AbbrevationUtility::FormatTimeHourMinuteSecondMillisecond(float timeInSeconds) {
    const Span s = Span::FromSeconds(timeInSeconds < 0 ? 0.0f : timeInSeconds);
    return Engine::Format("{0:00}:{1:00}:{2:00}.{3:00}", s.WholeTotalHours(), s.Minutes(), s.Seconds(),
                          s.Milliseconds() / 10);
}

std::string AbbrevationUtility::FormatTimeAutoHourMinuteSecondMillisecond(float timeInSeconds) {
    const Span s = Span::FromSeconds(timeInSeconds < 0 ? 0.0f : timeInSeconds);
    const std::int64_t hundredths = s.Milliseconds() / 10;
    if (s.WholeTotalHours() >= 1)
        return Engine::Format("{0:00}:{1:00}:{2:00}.{3:00}", s.WholeTotalHours(), s.Minutes(), s.Seconds(), hundredths);
    if (s.Minutes() > 0) return Engine::Format("{0:00}:{1:00}.{2:00}", s.Minutes(), s.Seconds(), hundredths);
    return Engine::Format("{0:00}.{1:00}", s.WholeTotalSeconds(), hundredths);
}

std::int64_t AbbrevationUtility::GetUnixTime() {
    const auto sinceEpoch = Engine::EngineClock().UtcNow().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();  // truncates towards zero
}

float AbbrevationUtility::RoundToFloatDecimal(float value, std::int32_t decimalValue) {
    const float scale = decimalValue > 0 ? static_cast<float>(std::pow(10.0, decimalValue)) : 1.0f;
    const float scaled = value * scale;
    // More decimals than a float holds: nothing to round.
    if (!std::isfinite(scaled)) return value;
    float rounded = std::round(scaled);  // halves away from zero ...
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5f) rounded = 2.0f * std::round(scaled / 2.0f);  // ... then to even
    return rounded / scale;
}

std::string AbbrevationUtility::FormatNumber3WithDot(std::int64_t number) {
    std::string digits = std::to_string(number);
    std::reverse(digits.begin(), digits.end());
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        if ((i + 1) % 3 == 0 && i + 1 < digits.size()) out += '.';
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace Vankit::Core
