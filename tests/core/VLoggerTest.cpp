/*
 * Runs single logger calls under a log capture and compares the severity and exact text of the
 * line written. Two families share the method names: a message with a channel gets a bracketed
 * prefix and the method's own severity, while a list of values is joined by blanks and written at
 * plain severity, whatever the method.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/logger/VLogger.h"
#include "engine/core/Log.h"

namespace {
using Engine::LogCapture;
using Engine::LogType;
using Vankit::Logger::LogLevel;
using Vankit::Logger::Params;
using Vankit::Logger::VLogger;

// The single line a call wrote.
struct Written {
    LogType type;
    std::string text;
};

template <class F>
Written Capture(F&& call) {
    LogCapture cap;
    call();
    const auto lines = cap.Lines();
    EXPECT_EQ(lines.size(), 1u);
    // EXPECT_EQ does not end the function, so lines[0] needs this guard when nothing was written.
    if (lines.empty()) return {LogType::Log, ""};
    return {lines[0].type, lines[0].text};
}

TEST(VLogger, ChannelFormsWriteChannelLevelAndMessage) {
    const Written w = Capture([] { VLogger::LogWarning("x", "Audio"); });
    EXPECT_EQ(w.type, LogType::Warning);
    EXPECT_EQ(w.text, "[Audio] [Warning] x");

    const Written d = Capture([] { VLogger::LogDebug("m", "Mediation"); });
    EXPECT_EQ(d.type, LogType::Log);
    EXPECT_EQ(d.text, "[Mediation] [Debug] m");

    // A message that opens with its own bracketed tag is kept whole after the prefix.
    const std::string message = "[Vankit] Singleton<Foo> created";
    const Written i = Capture([&] { VLogger::LogInfo(message, "default"); });
    EXPECT_EQ(i.type, LogType::Log);
    EXPECT_EQ(i.text, "[default] [Info] [Vankit] Singleton<Foo> created");

    // Braces are plain text here, not placeholders to fill.
    const Written e = Capture([] { VLogger::LogError("{0} stays", "MMP"); });
    EXPECT_EQ(e.type, LogType::Error);
    EXPECT_EQ(e.text, "[MMP] [Error] {0} stays");
}

TEST(VLogger, EmptyChannelKeepsItsBrackets) {
    EXPECT_EQ(Capture([] { VLogger::LogInfo("m", ""); }).text, "[] [Info] m");
}

TEST(VLogger, ValueFormsJoinWithBlanksAtPlainSeverityWithoutPrefix) {
    const Written e = Capture([] { VLogger::LogError("lost", 3, 2.5f, true); });
    EXPECT_EQ(e.type, LogType::Log);
    EXPECT_EQ(e.text, "lost 3 2.5 True");
    const Written w = Capture([] { VLogger::LogWarning(1, 2); });
    EXPECT_EQ(w.type, LogType::Log);
    EXPECT_EQ(w.text, "1 2");
    EXPECT_EQ(Capture([] { VLogger::LogDebug("alone"); }).text, "alone");
    EXPECT_EQ(Capture([] { VLogger::LogInfo(LogLevel::Warning); }).text, "Warning");
    // Two texts are the channel form unless tagged as values.
    EXPECT_EQ(Capture([] { VLogger::LogInfo(Params, "a", "b"); }).text, "a b");
    EXPECT_EQ(Capture([] { VLogger::Log("as is {0}"); }).text, "as is {0}");
    // Log has no channel form, so two texts are joined without the Params tag.
    EXPECT_EQ(Capture([] { VLogger::Log("a", "b"); }).text, "a b");
    EXPECT_EQ(Capture([] { VLogger::Log(7); }).text, "7");
}

TEST(VLogger, ColorForms) {
    const Written m = Capture([] { VLogger::LogColor(Engine::Color::red, "hello"); });
    EXPECT_EQ(m.type, LogType::Log);
    EXPECT_EQ(m.text, "Vankit: hello");
    EXPECT_EQ(Capture([] { VLogger::LogColor("#00ff00", "hello"); }).text, "Vankit: hello");
    // With more than one value the color itself is printed first, and the Vankit prefix is gone.
    EXPECT_EQ(Capture([] { VLogger::LogColor(Engine::Color::red, "a", 2); }).text,
              "RGBA(1.000, 0.000, 0.000, 1.000) a 2");
    // 0.0625 lies exactly between 0.062 and 0.063, so this pins the tie: it rounds up, where
    // rounding half to even would give 0.062.
    EXPECT_EQ(Capture([] { VLogger::LogColor(Engine::Color(0.5f, 0.25f, 0.0625f, 1), 5); }).text,
              "RGBA(0.500, 0.250, 0.063, 1.000) 5");
    EXPECT_EQ(Capture([] { VLogger::LogColor("yellow", 1, "b"); }).text, "yellow 1 b");
}

TEST(VLogger, LevelNamesAndChannelTable) {
    EXPECT_EQ(Engine::EnumToString(LogLevel::None), "None");
    EXPECT_EQ(static_cast<int>(LogLevel::Error), 4);
    EXPECT_TRUE(VLogger::channelSettings.empty());
}

}  // namespace
