/*
 * Checks the log's capture and exception lines, the type and enum names used in messages, and the
 * release order of process-wide state. LogCapture collects lines while it is in scope, so it is
 * created before the calls it has to see.
 */
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"
#include "engine/core/Log.h"

namespace {
using Engine::Log;
using Engine::LogCapture;
using Engine::LogType;

TEST(Log, CaptureSeesSuppressedLinesAndFlagsThem) {
    LogCapture cap;
    Log::Info("one");
    // Switching the log off silences the output only; captures still get the line, marked as
    // suppressed.
    Log::SetEnabled(false);
    Log::Warning("two");
    Log::SetEnabled(true);
    auto lines = cap.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].suppressed);
    EXPECT_TRUE(lines[1].suppressed);
    EXPECT_EQ(lines[1].type, LogType::Warning);
}

TEST(Log, ExceptionLineNamesTheExceptionType) {
    LogCapture cap;
    Log::Exception(std::runtime_error("boom"));
    EXPECT_TRUE(cap.Has(LogType::Exception, "runtime_error: boom"));
}

// The values leave gaps, so a cast can produce one that has no name.
enum class Fruit { Apple = 0, Pear = 2 };
struct Named { static constexpr std::string_view kTypeName = "GameLevelData"; };
}  // namespace

// Stands outside the unnamed namespace, which is closed before it and reopened after it.
ENGINE_ENUM_NAMES(Fruit, "Fruit", {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"})

namespace {
TEST(TypeName, PrimitivesArraysAndDeclaredNames) {
    EXPECT_EQ(Engine::TypeName<int>(), "Int32");
    EXPECT_EQ(Engine::TypeName<float>(), "Single");
    EXPECT_EQ(Engine::TypeName<std::string>(), "String");
    EXPECT_EQ(Engine::TypeName<bool>(), "Boolean");
    EXPECT_EQ(Engine::TypeName<std::vector<std::string>>(), "String[]");
    EXPECT_EQ(Engine::TypeName<Named>(), "GameLevelData");
    EXPECT_EQ(Engine::TypeName<Fruit>(), "Fruit");
    EXPECT_EQ(Engine::EnumToString(Fruit::Pear), "Pear");
    // A value without a registered name is written as its number.
    EXPECT_EQ(Engine::EnumToString(static_cast<Fruit>(7)), "7");
}

TEST(ProcessState, ReleasesInReverseOrderAndStaysRegistered) {
    // Holders stay registered after a reset, so the captured state must outlive the test.
    static std::string order;
    order.clear();
    Engine::ProcessState::Register("test.a", [] { order += "a"; });
    Engine::ProcessState::Register("test.b", [] { order += "b"; });
    Engine::ProcessState::ResetForTests();
    EXPECT_EQ(order, "ba");
    Engine::ProcessState::ResetForTests();
    // The string is not cleared between the resets, so the second "ba" proves that both holders
    // ran again.
    EXPECT_EQ(order, "baba");
}
}  // namespace
