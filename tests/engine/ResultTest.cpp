/*
 * Checks a value-or-error return type and the logging helpers that turn exceptions into log lines.
 * Half and Check produce both outcomes, and the Result tests read them through the accessors,
 * through moves and through a lambda that hands an error on. The LogGuard tests run throwing
 * callables under a LogCapture and then read the captured lines, so the capture has to exist
 * before the first guarded call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Log.h"

namespace {
using Engine::BadResultAccess;
using Engine::Error;
using Engine::Log;
using Engine::LogCapture;
using Engine::LogType;
using Engine::Result;

// The remainder is compared with zero rather than one because -3 % 2 is -1 in C++, so negative odd
// numbers fail too.
Result<int> Half(int x) {
    if (x % 2 != 0) return Error{std::to_string(x) + " is odd", 7};
    return x / 2;
}

Result<void> Check(bool fine) {
    if (!fine) return Error{"not fine"};
    return {};
}

TEST(Result, HoldsTheValueOrTheErrorAndItsCode) {
    const Result<int> half = Half(8);
    ASSERT_TRUE(half);
    EXPECT_TRUE(half.ok());
    EXPECT_EQ(*half, 4);
    EXPECT_EQ(half.value(), 4);
    // A success reads as an empty message and code 0, so these accessors may be called without
    // testing the result first.
    EXPECT_EQ(half.error(), "");
    EXPECT_EQ(half.code(), 0);

    const Result<int> odd = Half(3);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.error(), "3 is odd");
    EXPECT_EQ(odd.code(), 7);
    EXPECT_EQ(odd.value_or(-1), -1);

    EXPECT_TRUE(Check(true));
    const Result<void> notFine = Check(false);
    EXPECT_FALSE(notFine);
    EXPECT_EQ(notFine.error(), "not fine");
    EXPECT_NO_THROW(Check(true).value());
}

TEST(Result, TakingTheValueOfAFailedResultThrowsNamingTheError) {
    const Result<int> odd = Half(5);
    // The message is compared as well as the type, which EXPECT_THROW alone can't do.
    try {
        (void)odd.value();
        FAIL() << "no exception";
    } catch (const BadResultAccess& e) {
        EXPECT_EQ(std::string(e.what()), "the value of a failed result was taken: 5 is odd");
    }
    EXPECT_THROW((void)*odd, BadResultAccess);
    EXPECT_THROW(Check(false).value(), BadResultAccess);
    const Result<std::string> text = Error{"gone"};
    // The arrow itself throws, so size() is never reached on a string that isn't there.
    EXPECT_THROW((void)text->size(), BadResultAccess);
}

TEST(Result, MovesValuesAndPassesErrorsOn) {
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    // A unique_ptr can't be copied, so the value has to be moved out of an rvalue result.
    std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 3);

    Result<std::string> text = "from a literal";
    EXPECT_EQ(*text, "from a literal");
    EXPECT_EQ(std::move(text).value_or("x"), "from a literal");

    // An error handed on keeps its message and code.
    auto outer = [](int x) -> Result<std::string> {
        Result<int> half = Half(x);
        // The two results hold different types, so the error is taken out and converted. outer(9)
        // therefore fails with "9 is odd" and code 7.
        if (!half) return std::move(half).TakeError();
        return std::to_string(*half);
    };
    EXPECT_EQ(*outer(10), "5");
    const Result<std::string> failed = outer(9);
    EXPECT_EQ(failed.error(), "9 is odd");
    EXPECT_EQ(failed.code(), 7);

    // A pointer value may be null; a failed result is not a null value.
    const Result<const int*> none = static_cast<const int*>(nullptr);
    // The truth test asks whether the call succeeded and ignores the pointer it carries.
    EXPECT_TRUE(none);
    EXPECT_EQ(*none, nullptr);
}

TEST(LogGuard, LogsWhatThrowsOnceAndGoesOn) {
    LogCapture cap;
    EXPECT_TRUE(Log::Guard([] {}, "quiet"));
    EXPECT_FALSE(Log::Guard([] { throw std::runtime_error("boom"); }, "ctx"));
    // An int isn't a std::exception, so there is no message to read and the fixed wording stands
    // in for it.
    EXPECT_FALSE(Log::Guard([] { throw 42; }, "ctx"));
    const auto lines = cap.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_EQ(lines[0].text, "runtime_error: boom");
    EXPECT_EQ(lines[0].context, "ctx");
    EXPECT_EQ(lines[1].text, "UnknownException: non-standard exception");
}

TEST(LogGuard, ACallableContextIsAskedOnlyAfterAFailure) {
    LogCapture cap;
    int asked = 0;
    std::string name = "before";
    // The name is captured by reference, so the text is whatever it holds when the context is
    // asked for.
    auto context = [&] {
        ++asked;
        return name;
    };
    EXPECT_TRUE(Log::Guard([] {}, context));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(Log::Guard(
        [&] {
            name = "renamed by the call";
            throw std::logic_error("late");
        },
        context));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].context, "renamed by the call");
}

TEST(LogDescribe, OneWordingForEveryException) {
    auto of = [](auto thrown) {
        try {
            thrown();
        } catch (...) {
            // Both calls run inside the handler because current_exception() returns null once no
            // exception is being handled.
            return std::vector<std::string>{Log::Describe(std::current_exception()),
                                            Log::WhatOf(std::current_exception())};
        }
        // Reached only if the callable returns normally; the empty list then fails the comparison.
        return std::vector<std::string>{};
    };
    EXPECT_EQ(of([] { throw std::out_of_range("past the end"); }),
              (std::vector<std::string>{"out_of_range: past the end", "past the end"}));
    EXPECT_EQ(of([] { throw "text"; }),
              (std::vector<std::string>{"UnknownException: non-standard exception", "non-standard exception"}));
    EXPECT_EQ(Log::Describe(nullptr), "");
    EXPECT_EQ(Log::WhatOf(nullptr), "");
}

}  // namespace
