#pragma once
// Short number and time texts shared by the game and its shell:
//   AbbreviateNumber(1550) == "1.5K"
//   FormatTimeAutoHourMinuteSecondMillisecond(61.5f) == "01:01.50"
//   AbbreviateTimeWeekToSecond(694861, true) == "1w 1d 1h 1m 1s"
// Seconds become a time span by widening to double, multiplying by 1000 and rounding to the
// nearest millisecond (halves away from zero). NaN counts as 0 and anything beyond the span range
// (about ±29,227 years) is clamped to it, so no conversion to an integer is ever undefined.
#include <cstdint>
#include <string>

namespace Vankit::Core {

class AbbrevationUtility {
public:
    AbbrevationUtility() = delete;

    // One truncated decimal and K, M or B from 1000 on: 1999999 -> "1.9M", -1500 -> "-1.5K";
    // below 1000 (and -2147483648) in plain decimal.
    static std::string AbbreviateNumber(std::int32_t number);
    // "{0:00}:{1:00}:{2:00}" of hours, minutes and whole seconds (floored): 3725.7 -> "01:02:05".
    static std::string AbbrevationTimeHMS(float time);
    // As AbbrevationTimeHMS from one hour on, else "{0:00}:{1:00}" of minutes and seconds.
    static std::string AbbrevationTimeAuto(float time);
    // "1w 1d 1h 1m 1s": parts above 0 only; every part but the seconds ends in a blank.
    static std::string AbbreviateTimeWeekToSecond(float seconds, bool lowercase);
    // "1D 1H 1M ": whole days, hours, minutes; the seconds only when there is no days part.
    static std::string AbbreviateTimeDayToMinus(float seconds, bool lowercase);
    // "{0:00}:{1:00}:{2:00}.{3:00}" of whole total hours, minutes, seconds, hundredths (negative as 0).
    static std::string FormatTimeHourMinuteSecondMillisecond(float timeInSeconds);
    // The shortest of "hh:mm:ss.cc", "mm:ss.cc" and "ss.cc" that holds the time (negative as 0).
    static std::string FormatTimeAutoHourMinuteSecondMillisecond(float timeInSeconds);
    // Whole seconds since 1970-01-01 00:00:00 UTC on the engine clock.
    static std::int64_t GetUnixTime();
    // `value` rounded to `decimalValue` decimals (none when 0 or negative), halves to even.
    static float RoundToFloatDecimal(float value, std::int32_t decimalValue);
    // Decimal digits grouped by three with ".": 1234567 -> "1.234.567".
    static std::string FormatNumber3WithDot(std::int64_t number);
};

}  // namespace Vankit::Core
