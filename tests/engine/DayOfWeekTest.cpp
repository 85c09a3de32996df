/*
 * Checks the weekday of UTC times and of the engine clock's local time, with Sunday as 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/time/Clock.h"

namespace {

using namespace std::chrono;

// Days before 1970 count as negative, where a plain remainder would be negative too: 1969-12-31 is
// day -1 and must give 3.
TEST(DayOfWeekTest, DaysAroundTheEpochAndTheLocalOffsetGiveTheRightWeekday) {
    struct Case {
        sys_days day;
        int hour;
        int expected;  // Sunday 0 ... Saturday 6
    };
    const Case cases[] = {
        {sys_days{year{1970} / 1 / 1}, 0, 4},   // Thursday
        {sys_days{year{1969} / 12 / 31}, 23, 3}, // before the epoch
        {sys_days{year{2026} / 1 / 1}, 9, 4},
        {sys_days{year{2026} / 1 / 4}, 12, 0},  // Sunday
        {sys_days{year{2026} / 1 / 10}, 23, 6}, // Saturday
        {sys_days{year{1900} / 3 / 1}, 0, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::DayOfWeek(Engine::UtcTime(c.day + hours(c.hour))), c.expected);
}

TEST(DayOfWeekTest, TheLocalDayFollowsTheEngineClocksOffset) {
    // 2026-01-01T23:30Z is Thursday in UTC and Friday two hours east.
    auto clock = std::make_shared<Engine::ManualClock>(Engine::UtcTime(sys_days{year{2026} / 1 / 1} + hours(23) + minutes(30)), 120);
    Engine::SetEngineClock(clock);
    EXPECT_EQ(Engine::LocalDayOfWeek(), 5);
    clock->SetLocalOffsetMinutes(-60);
    // One hour west it is 22:30, still Thursday.
    EXPECT_EQ(Engine::LocalDayOfWeek(), 4);
    // The engine clock is global, so a default one replaces the test's before later tests run.
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
}

}  // namespace
