/*
 * Feeds command lines and time texts to the app's option parser and checks what is accepted, with
 * which value, and what is refused. The helper turns a list of strings into an argument vector,
 * and the result tests true on success or carries an error text. Accepted times are mostly
 * compared after being formatted back to UTC, so those checks cover reading and formatting
 * together.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// `args` is taken by value because the parser wants writable char pointers, and the strings must
// stay alive during the call. Slot 0 holds the program name, so {"--mode", "4"} arrives as argc 3.
Engine::Result<App::Options> Parse(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("palewick")};
    for (auto& a : args) argv.push_back(a.data());
    return App::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(OptionsTest, ReadsEveryOption) {
    auto o = Parse({"--frames", "10", "--seconds", "2.5", "--data-dir", "d", "--assets", "a", "--device", "p.json",
                    "--input", "assets/input/sample.json",
                    "--start-time", "2026-03-04T05:06:07Z", "--seed", "99", "--realtime", "--log-level", "warning"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(*o->frames, 10);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->assetsDir, "a");
    EXPECT_EQ(o->deviceFile, "p.json");
    EXPECT_EQ(o->inputFile, "assets/input/sample.json");
    EXPECT_EQ(App::FormatUtc(o->startTime), "2026-03-04T05:06:07Z");
    EXPECT_EQ(o->seed, 99u);
    EXPECT_TRUE(o->realtime);
    EXPECT_EQ(o->logLevel, "warning");
    // An option that is not given stays empty instead of taking a default number.
    EXPECT_FALSE(o->mode);
    ASSERT_TRUE(o = Parse({"--mode", "4"})) << o.error();
    EXPECT_EQ(o->mode, 4);
}

TEST(OptionsTest, RejectsBadValuesWithAClearMessage) {
    // Covers values out of range, text that is no number, an unknown option and options without
    // their value. For the mode, 4 is accepted above while 0 and 5 are refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "-1"}, {"--frames", "ten"}, {"--seconds", "nan"}, {"--seed", "-5"},
        {"--start-time", "yesterday"}, {"--log-level", "loud"}, {"--bogus"}, {"--frames"}, {"--input"},
        {"--mode", "0"}, {"--mode", "5"}, {"--mode", "two"}, {"--mode"}};
    for (const auto& args : bad) {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed) << args[0];
        EXPECT_FALSE(parsed.error().empty());
    }
}

TEST(OptionsTest, HelpListsTheInputScript) {
    EXPECT_NE(App::Usage().find("  --input FILE "), std::string::npos);
}

TEST(OptionsTest, IsoTimesWithOffsetsAndFractions) {
    // The offset is subtracted to reach UTC: 10:30 at +01:30 is 09:00Z.
    EXPECT_EQ(App::FormatUtc(*App::ParseIsoTime("2026-01-01T10:30:00+01:30")), "2026-01-01T09:00:00Z");
    EXPECT_TRUE(App::ParseIsoTime("2026-01-01T09:00:00.250Z"));
    EXPECT_FALSE(App::ParseIsoTime("2026-01-01T09:00:00Z trailing"));
}

TEST(OptionsTest, StartTimesAreValidIsoInstantsOnly) {
    // Edges of the accepted form. An offset may omit its colon, and a negative one is added: 09:00
    // at -0230 gives 11:30Z. Years run from 0001 to 9999, and 29 February passes in 2028 but not
    // in 2026.
    struct Case {
        const char* text;
        const char* utc;  // null: refused
    } cases[] = {
        {"2026-01-01T09:00:00Z", "2026-01-01T09:00:00Z"},
        {"2026-01-01T09:00:00-0230", "2026-01-01T11:30:00Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"2028-02-29T12:00:00Z", "2028-02-29T12:00:00Z"},
        {"2026-01-01T09:00:00+99:99", nullptr},
        {"2026-01-01T09:00:00+24:00", nullptr},
        {"2026-1-1T9:0:0Z", nullptr},
        {"0000-12-31T00:00:00Z", nullptr},
        {"10000-01-01T00:00:00Z", nullptr},
        {"-0001-01-01T00:00:00Z", nullptr},
        {"2026-02-29T00:00:00Z", nullptr},
        {"2026-13-01T00:00:00Z", nullptr},
        {"2026-01-01T24:00:00Z", nullptr},
        {"2026-01-01T09:60:00Z", nullptr},
        {"2026-01-01T09:00:61Z", nullptr},
        {"2026-01-01T09:00:00", nullptr},
        {"2026-01-01T09:00:00.Z", nullptr},
        {"2026-01-01 09:00:00Z", nullptr},
    };
    for (const Case& c : cases) {
        const auto t = App::ParseIsoTime(c.text);
        if (c.utc) {
            ASSERT_TRUE(t) << c.text;
            EXPECT_EQ(App::FormatUtc(*t), c.utc) << c.text;
        } else {
            EXPECT_FALSE(t) << c.text;
        }
    }
}

}  // namespace
