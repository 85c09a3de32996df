/*
 * Checks AbbrevationUtility against tables of inputs and exact expected results. The time tables
 * run through ExpectTexts, which takes any function from float seconds to a string, so functions
 * with a second argument are wrapped in lambdas that fix it. The number, rounding and
 * digit-grouping tables loop on their own, as their row types differ. The Unix time test at the
 * end runs on the engine fixture, whose clock it moves by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/formatting/AbbrevationUtility.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vankit::Core::AbbrevationUtility;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// Digits are cut toward zero on both sides: 1999999 gives 1.9M and -1000999 gives -1.0M. Rounding
// would turn 999999 into 1000.0K. The smallest int32 is expected as plain digits; its magnitude,
// 2147483648, does not fit in an int32.
TEST(AbbrevationUtility, AbbreviatesNumbersWithOneTruncatedDecimal) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1.0K"},
        {1550, "1.5K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1999999, "1.9M"},
        {1000000000, "1.0B"},
        {2147483647, "2.1B"},
        {-1500, "-1.5K"},
        {-1000999, "-1.0M"},
        {-2147483647, "-2.1B"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(number), text) << number;
}

struct TimeCase {
    float seconds;
    const char* text;
};

void ExpectTexts(const std::function<std::string(float)>& format, const std::vector<TimeCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(format(c.seconds), c.text) << c.seconds;
}

// The floor goes toward minus infinity: -1 s is hour -1 plus 59 minutes 59 seconds, as -3600 +
// 3599 = -1. NaN counts as zero, and infinity is capped at 256204778 * 3600 + 48 * 60 + 5 =
// 922337203685 s. The 7199.9995 row fails if the time is rounded to milliseconds first, which
// would give 02:00:00.
TEST(AbbrevationUtility, ClockTextsFloorTheSeconds) {
    ExpectTexts(AbbrevationUtility::AbbrevationTimeHMS, {
                                                            {3725.7f, "01:02:05"},
                                                            {0, "00:00:00"},
                                                            {59.999f, "00:00:59"},
                                                            {450000, "125:00:00"},
                                                            {-1, "-01:59:59"},
                                                            {kNaN, "00:00:00"},
                                                            {kInf, "256204778:48:05"},
                                                            {-kInf, "-256204779:11:54"},
                                                            {7199.9995f, "01:59:59"},
                                                            {5e8f, "138888:53:20"},
                                                        });
    // The hour field appears from 3600 s on. For -1 the negative hour is left out, so the minute
    // and second fields of -01:59:59 remain.
    ExpectTexts(AbbrevationUtility::AbbrevationTimeAuto, {
                                                             {125, "02:05"},
                                                             {3599.9f, "59:59"},
                                                             {3600, "01:00:00"},
                                                             {0.5f, "00:00"},
                                                             {-1, "59:59"},
                                                             {kNaN, "00:00"},
                                                             {kMax, "256204778:48:05"},
                                                         });
}

// Each part but the seconds brings its own trailing blank, so 3600 ends in one. The time is
// rounded to milliseconds before whole seconds are taken: 0.9996 becomes 1.000 and shows 1s, while
// 0.5 shows nothing.
TEST(AbbrevationUtility, DurationTextsKeepOnlyPartsAboveZero) {
    ExpectTexts([](float s) { return AbbrevationUtility::AbbreviateTimeWeekToSecond(s, true); },
                {
                    {694861, "1w 1d 1h 1m 1s"},
                    {3600, "1h "},
                    {604800, "1w "},
                    {13 * 86400, "1w 6d "},
                    {61, "1m 1s"},
                    {0.4f, ""},
                    {0.5f, ""},
                    {0.9996f, "1s"},
                    {0, ""},
                    {-3600, ""},
                    {kNaN, ""},
                    {-kInf, ""},
                    {kInf, "1525028w 3d 2h 48m 5s"},
                });
    EXPECT_EQ(AbbrevationUtility::AbbreviateTimeWeekToSecond(694861, false), "1W 1D 1H 1M 1S");
    // Seconds show while there is no full day: 3661 ends in 1S, but 90061 stops after the minutes
    // with one second left over. Days are not folded into weeks, so 14 days stay 14D.
    ExpectTexts([](float s) { return AbbrevationUtility::AbbreviateTimeDayToMinus(s, false); },
                {
                    {90061, "1D 1H 1M "},
                    {86400, "1D "},
                    {90000, "1D 1H "},
                    {3661, "1H 1M 1S"},
                    {14 * 86400 + 5, "14D "},
                    {kNaN, ""},
                    {kInf, "10675199D 2H 48M "},
                });
    EXPECT_EQ(AbbrevationUtility::AbbreviateTimeDayToMinus(3661, true), "1h 1m 1s");
}

TEST(AbbrevationUtility, PlayTimeTextsRoundToMillisecondsAndShowHundredths) {
    ExpectTexts(AbbrevationUtility::FormatTimeHourMinuteSecondMillisecond, {
                                                                               {3725.678f, "01:02:05.67"},
                                                                               {0, "00:00:00.00"},
                                                                               {-3, "00:00:00.00"},
                                                                               {0.0049f, "00:00:00.00"},
                                                                               {0.01f, "00:00:00.01"},
                                                                               {450000.5f, "125:00:00.50"},
                                                                               {kNaN, "00:00:00.00"},
                                                                               {-kInf, "00:00:00.00"},
                                                                               {kInf, "256204778:48:05.47"},
                                                                           });
    // Leading hour and minute fields are dropped by the rounded time, not the raw one: 59.9996
    // becomes 60.000 and needs the minute field, while 59.994 does without.
    ExpectTexts(AbbrevationUtility::FormatTimeAutoHourMinuteSecondMillisecond, {
                                                                                   {59.994f, "59.99"},
                                                                                   {59.9996f, "01:00.00"},
                                                                                   {61.5f, "01:01.50"},
                                                                                   {3599.999f, "59:59.99"},
                                                                                   {3599.9996f, "01:00:00.00"},
                                                                                   {3600, "01:00:00.00"},
                                                                                   {0, "00.00"},
                                                                                   {-3, "00.00"},
                                                                                   {5.05f, "05.05"},
                                                                                   {kNaN, "00.00"},
                                                                                   {kMax, "256204778:48:05.47"},
                                                                               });
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 1.75 to one decimal is 17.5 tenths,
// which becomes 18. A negative decimal count acts like zero. With a very large count the value
// must come back unchanged: 1e30 scaled by ten decimals would exceed the float range.
TEST(AbbrevationUtility, RoundsToDecimalsWithHalvesToEven) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    const std::vector<Case> cases = {
        {3.14159f, 2, 3.14f}, {2.5f, 0, 2.0f},    {3.5f, 0, 4.0f},      {0.125f, 2, 0.12f}, {-2.5f, 0, -2.0f},
        {2.5f, -1, 2.0f},     {1.75f, 1, 1.8f},   {123.456f, 1, 123.5f}, {7.0f, 60, 7.0f},  {1e30f, 10, 1e30f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbbrevationUtility::RoundToFloatDecimal(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    // NaN does not compare equal even to itself, so this case cannot be a table row.
    EXPECT_TRUE(std::isnan(AbbrevationUtility::RoundToFloatDecimal(kNaN, 2)));
}

// Groups are counted from the right, so 1000 is split and 999 is not. The largest int64 has 19
// digits: one, then six groups of three.
TEST(AbbrevationUtility, GroupsDigitsByThreeWithDots) {
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {1234567, "1.234.567"},
        {1000, "1.000"},
        {999, "999"},
        {0, "0"},
        {100000, "100.000"},
        {-123, "-.123"},
        {-1234, "-1.234"},
        {std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(AbbrevationUtility::FormatNumber3WithDot(number), text) << number;
}

// Has its own suite name because GoogleTest does not allow TEST and TEST_F in one suite.
class AbbrevationClockTest : public TestSupport::EngineTest {};

TEST_F(AbbrevationClockTest, UnixTimeComesFromTheEngineClock) {
    // The fixture's clock starts at 2026-01-01T09:00:00Z.
    EXPECT_EQ(AbbrevationUtility::GetUnixTime(), 1767258000);
    // The fraction is cut, not rounded: 1.999 s after the start counts as one second.
    clock->Advance(1.999);
    EXPECT_EQ(AbbrevationUtility::GetUnixTime(), 1767258001);
}

}  // namespace
