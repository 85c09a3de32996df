/*
 * Checks the composite formatter, which fills "{index,alignment:format}" items from a list of
 * values, mainly through one table of composites, arguments and expected texts. The rows cover
 * default texts, standard formats, custom patterns, alignment and brace escapes. A second table
 * holds input that must throw, and a short test runs the variadic and single-value entry points on
 * a few of the same rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"

namespace {
using Engine::FormatError;
using Engine::FormatValue;

// One table row. In the table of failing input the expected text is nullptr and is not read.
struct Case {
    const char* composite;
    std::vector<FormatValue> args;
    const char* expected;
};

TEST(Format, WritesTheRuntimeTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding depends on the kind of format. 1.005 is stored slightly below its decimal value, so
    // F2 gives "1.00", while the pattern 0.00 first reads it as 15 digits and gives "1.01". F2
    // keeps the sign of -0.001 as "-0.00"; the pattern drops it. A comma after the last digit
    // place divides by 1000: 1234567 becomes 1234.567 and prints as "1,235K". In "0;(0)" the value
    // -0.2 rounds to zero and so leaves the negative section, giving "0".
    const std::vector<Case> cases = {
        // Plain texts.
        {"{0}", {5}, "5"},
        {"{0}", {true}, "True"},
        {"{0}", {false}, "False"},
        {"{0}", {'c'}, "c"},
        {"{0}", {"abc"}, "abc"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0}", {Engine::Ease::OutBack}, "OutBack"},
        {"{0:D}", {Engine::Ease::OutBack}, "11"},
        {"{0}", {Engine::Color::red}, "RGBA(1.000, 0.000, 0.000, 1.000)"},
        // Shortest round-trip floats, exponent past the round-trip digit count or below 1E-4.
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.0f}, "1"},
        {"{0}", {-60.0f}, "-60"},
        {"{0}", {1.0f / 3.0f}, "0.33333334"},
        {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
        {"{0}", {16777216.0f}, "16777216"},
        {"{0}", {1e20f}, "1E+20"},
        {"{0}", {1e17}, "1E+17"},
        {"{0}", {std::numeric_limits<double>::max()}, "1.7976931348623157E+308"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {-0.0}, "-0"},
        {"{0}", {nan}, "NaN"},
        {"{0:F2}", {-inf}, "-Infinity"},
        // Standard formats; ties go away from zero on the exact binary value.
        {"{0:F2}", {1.5f}, "1.50"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {-2.5}, "-3"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2}", {1.005}, "1.00"},
        {"{0:F2}", {-0.001}, "-0.00"},
        {"{0:F2}", {3}, "3.00"},
        {"{0:F}", {2.0}, "2.00"},
        {"{0:F3}", {5e-324}, "0.000"},
        {"{0:E1}", {5e-324}, "4.9E-324"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234.5}, "-1,234.50"},
        {"{0:N1}", {999.95}, "1,000.0"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:E2}", {1234.5}, "1.23E+003"},
        {"{0:G3}", {1234.5}, "1.23E+03"},
        {"{0:P0}", {0.5}, "50 %"},
        // Custom patterns.
        {"{0:00}", {5}, "05"},
        {"{0:00}", {-5}, "-05"},
        {"{0:000.0}", {3.14159}, "003.1"},
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {-3.14159}, "-3.14"},
        {"{0:0.00}", {-0.001}, "0.00"},
        {"{0:0.00}", {1.005}, "1.01"},  // custom patterns read a double to 15 significant digits
        {"{0:0.#}", {1.25}, "1.3"},
        {"{0:0.#}", {2.0}, "2"},
        {"{0:#}", {0}, ""},
        {"{0:#,##0}", {1234567.891}, "1,234,568"},
        {"{0:#,##0}", {-1234}, "-1,234"},
        {"{0:#,##0,K}", {1234567}, "1,235K"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0' pts'}", {12}, "12 pts"},
        {"{0:+0;-0;zero}", {5}, "+5"},
        {"{0:+0;-0;zero}", {-5}, "-5"},
        {"{0:+0;-0;zero}", {0}, "zero"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0:0;(0)}", {-0.2}, "0"},
        // Formats do not apply to texts and booleans.
        {"{0:F2}", {"text"}, "text"},
        {"{0:00}", {true}, "True"},
        // Alignment, several items, escapes.
        {"[{0,5}]", {"ab"}, "[   ab]"},
        {"[{0,-5}]", {"ab"}, "[ab   ]"},
        {"[{0, 6:F1}]", {2.25}, "[   2.3]"},
        {"[{0,2}]", {"long"}, "[long]"},
        {"{{{0}}} {1} {0}", {1, "x"}, "{1} x 1"},
        {"{1}{0}", {"a", "b"}, "ba"},
        {"{0}", {"{1}"}, "{1}"},
        {"no items }} {{", {}, "no items } {"},
    };
    for (const auto& c : cases) {
        // The trace adds the composite to a failure message, and EXPECT lets the remaining rows
        // run after one fails.
        SCOPED_TRACE(c.composite);
        // Inserted text is not scanned again: the argument "{1}" comes out as it is, although only
        // one argument exists. A width never shortens, so "long" in a field of 2 stays whole.
        EXPECT_EQ(Engine::FormatValues(c.composite, c.args), c.expected);
    }
}

TEST(Format, VariadicCallAndToTextMatchTheTable) {
    // 2.25 is an exact tie, so F1 rounds it away from zero to "2.3", which is then padded on the
    // left to 4 characters.
    EXPECT_EQ(Engine::Format("{0} of {1,4:F1}", 3, 2.25), "3 of  2.3");
    EXPECT_EQ(Engine::Format("{0}", std::string("s")), "s");
    EXPECT_EQ(Engine::ToText(0.1f), "0.1");
    EXPECT_EQ(Engine::ToText(2.5, "F0"), "3");
    // The variable gives the null pointer the type const char*; a null text is written as empty.
    const char* none = nullptr;
    EXPECT_EQ(Engine::ToText(none), "");
}

TEST(Format, BadCompositesAndFormatsThrow) {
    // The rows fall into three groups: broken braces or items, an index past the arguments, and
    // formats the value does not accept. A space is refused before the index, though the table
    // above allows one before the width. D takes whole numbers, so 1.5 throws, and an enum that
    // accepts D refuses N2.
    const std::vector<Case> cases = {
        {"{0", {1}, nullptr},        {"{", {1}, nullptr},          {"a } b", {1}, nullptr},
        {"{1}", {1}, nullptr},       {"{x}", {1}, nullptr},        {"{ 0}", {1}, nullptr},
        {"{0,}", {1}, nullptr},      {"{0:a{b}", {1}, nullptr},    {"{0:D2}", {1.5}, nullptr},
        {"{0:Q}", {5}, nullptr},     {"{0:F100}", {5}, nullptr},   {"{0:N2}", {Engine::Ease::Linear}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composite);
        EXPECT_THROW(Engine::FormatValues(c.composite, c.args), FormatError);
    }
    // Catching the base type pins that callers can handle the error as std::invalid_argument. With
    // two arguments the valid indexes are 0 and 1, so 2 is the first one out of range, and the
    // message must state both numbers.
    try {
        Engine::Format("{0} {2}", 1, 2);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 2 is out of range for 2 argument(s)"), std::string::npos)
            << e.what();
    }
}

}  // namespace
