/*
 * Checks how UTF-8 text is measured and cut in UTF-16 code units, with one table of inputs for
 * each function. The truncation test also measures its results with TextLength16, so both
 * functions have to agree on what surrogate pairs and invalid bytes count for.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Text16.h"

namespace {
using Engine::TextLength16;
using Engine::Truncate16;

TEST(Text16, LengthCountsUtf16UnitsAndInvalidBytesAsOneEach) {
    struct Case {
        const char* name;
        std::string text;
        // A code point up to U+FFFF takes one unit and a higher one takes two, so a letter, an
        // emoji and a letter make 1 + 2 + 1 = 4.
        std::size_t units;
    } cases[] = {
        {"empty", "", 0},
        {"ascii", "level_end", 9},
        {"two-byte", "\xC3\xA9t\xC3\xA9", 3},               // été
        {"three-byte", "\xE6\xBC\xA2\xE5\xAD\x97", 2},      // 漢字
        {"above U+FFFF", "a\xF0\x9F\x98\x80" "b", 4},       // a😀b
        {"stray continuation", "\x80" "a", 2},
        {"bad lead byte", "\xFF\xFE", 2},
        {"truncated sequence at the end", "ab\xE6\xBC", 4},
        {"truncated sequence before ascii", "\xE6" "a", 2},
        {"overlong slash", "\xC0\xAF", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(TextLength16(c.text), c.units) << c.name;
}

TEST(Text16, TruncateCutsOnlyBetweenCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        // The limit counts units, not bytes: the three bytes of "a\xC3\xA9" fit a limit of 2.
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"fits", "abc", 3, "abc"},
        {"ascii cut", "abcdef", 4, "abcd"},
        {"zero", "abc", 0, ""},
        {"two-byte kept whole", "a\xC3\xA9" "b", 2, "a\xC3\xA9"},
        {"pair not split", "a\xF0\x9F\x98\x80", 2, "a"},
        {"pair fits", "a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
        {"invalid byte kept as one unit", "\xFF" "ab", 2, "\xFF" "a"},
        {"truncated tail bytes are single units", "a\xE6\xBC", 2, "a\xE6"},
    };
    for (const auto& c : cases) {
        const std::string cut = Truncate16(c.text, c.max);
        EXPECT_EQ(cut, c.expected) << c.name;
        // The cut may stay below the limit: with room for 2 units, "pair not split" keeps 1.
        EXPECT_LE(TextLength16(cut), c.max) << c.name;
    }
}

}  // namespace
