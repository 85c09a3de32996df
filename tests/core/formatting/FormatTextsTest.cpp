#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Format.h"

namespace {

using Engine::FormatValue;

struct Case {
    const char* composite;
    std::vector<FormatValue> args;
    const char* expected;
};

// The composite texts that the number, time and progress texts are written with.
TEST(FormatTexts, NumberTimeAndPercentTexts) {
    const std::int64_t big = 256204778;
    const std::vector<Case> cases = {
        // Abbreviated numbers: whole part, one digit, suffix.
        {"{0}.{1}{2}", {std::int64_t{-1}, std::int64_t{5}, "K"}, "-1.5K"},
        {"{0}.{1}{2}", {std::int64_t{2}, std::int64_t{1}, "B"}, "2.1B"},
        {"{0}", {std::int32_t{-2147483647 - 1}}, "-2147483648"},
        // Two-digit clock fields: padded, never cut, signed.
        {"{0:00}", {std::int64_t{0}}, "00"},
        {"{0:00}", {std::int64_t{7}}, "07"},
        {"{0:00}", {std::int64_t{125}}, "125"},
        {"{0:00}", {big}, "256204778"},
        {"{0:00}", {std::int64_t{-1}}, "-01"},
        {"{0:00}:{1:00}:{2:00}.{3:00}", {std::int64_t{1}, std::int64_t{2}, std::int64_t{5}, std::int64_t{67}},
         "01:02:05.67"},
        {"{0:00}:{1:00}.{2:00}", {std::int64_t{1}, std::int64_t{0}, std::int64_t{0}}, "01:00.00"},
        {"{0:00}.{1:00}", {std::int64_t{59}, std::int64_t{99}}, "59.99"},
        // Duration parts: plain decimal, the trailing blank kept.
        {"{0}w ", {std::int64_t{1525028}}, "1525028w "},
        {"{0}D ", {std::int64_t{1}}, "1D "},
        {"{0}s", {std::int64_t{59}}, "59s"},
        // Progress percentages: percent times 100 as a float in the default number text.
        {"{0}%", {0.9f * 100}, "90%"},
        {"{0}%", {0.123f * 100}, "12.3%"},
        {"{0}%", {1.0f / 3.0f * 100}, "33.333336%"},
        {"{0}%", {0.0f}, "0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::FormatValues(c.composite, c.args), c.expected) << c.composite;
}

}  // namespace
