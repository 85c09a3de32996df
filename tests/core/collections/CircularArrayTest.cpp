/*
 * Checks how a cursor steps cyclically through an array: it starts before the first element,
 * GetNextValue moves it one place and wraps at the end, and NextIndex only reports where that step
 * would land. Given a predicate, GetNextValue searches forward and leaves the cursor in place when
 * nothing passes. On an empty array these steps throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/collections/CircularArray.h"

namespace {

using Vankit::Core::CircularArray;
using Vankit::Core::InvalidOperationException;

TEST(CircularArray, HandsOutElementsCyclically) {
    CircularArray<std::string> c({"a", "b", "c"});
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.NextIndex(), 0);
    EXPECT_EQ(c.NextIndex(), 0) << "NextIndex moves nothing";
    std::string got;
    for (int i = 0; i < 5; ++i) got += c.GetNextValue();
    EXPECT_EQ(got, "abcab");
    EXPECT_EQ(c.NextIndex(), 2);
    // GetNextIndex works from its argument, not the cursor: 2 is the last index and wraps to 0,
    // and -1 stands for the place before the first element.
    EXPECT_EQ(c.GetNextIndex(2), 0);
    EXPECT_EQ(c.GetNextIndex(-1), 0);
    EXPECT_EQ(c.GetNextIndex(0), 1);

    c.Data()[2] = "C";
    EXPECT_EQ(c.GetNextValue(), "C");
}

TEST(CircularArray, ConditionalStepFindsTheNextPassingElementOrStaysOnTheCursor) {
    CircularArray<std::string> c({"a", "b", "c"});
    c.GetNextValue();
    c.GetNextValue();  // cursor on b
    EXPECT_EQ(c.GetNextValue([](const std::string& v) { return v == "c"; }), "c");
    EXPECT_EQ(c.NextIndex(), 0) << "the cursor moved to c";

    EXPECT_EQ(c.GetNextValue([](const std::string& v) { return v == "a"; }), "a") << "wraps to the front";
    c.GetNextValue();  // cursor on b
    int tested = 0;
    EXPECT_EQ(c.GetNextValue([&](const std::string&) { return ++tested, false; }), "b");
    // From b the search tests c, then a, and stops there.
    EXPECT_EQ(tested, 2) << "the cursor's own element is not tested";
    EXPECT_EQ(c.GetNextValue(), "c") << "the cursor stayed on b";
}

TEST(CircularArray, ConditionalStepEndsAfterOnePassBeforeTheFirstElement) {
    CircularArray<int> c({1, 2, 3});
    int tested = 0;
    // With no element under the cursor to fall back on, the result is the default int, and all
    // three elements are tested.
    EXPECT_EQ(c.GetNextValue([&](const int&) { return ++tested, false; }), 0);
    EXPECT_EQ(tested, 3);
    EXPECT_EQ(c.NextIndex(), 0) << "the cursor is still before the first element";
    EXPECT_EQ(c.GetNextValue([](const int& v) { return v == 3; }), 3);
}

TEST(CircularArray, EmptyArrayFailsEveryStepButGetNextIndex) {
    CircularArray<int> c({});
    EXPECT_FALSE(c.IsValid());
    for (int i : {-1, 0, 5}) EXPECT_EQ(c.GetNextIndex(i), 0) << i;
    try {
        c.NextIndex();
        ADD_FAILURE();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "CircularArray is empty");
    }
    EXPECT_THROW(c.GetNextValue(), InvalidOperationException);
    int tested = 0;
    EXPECT_THROW(c.GetNextValue([&](const int&) { return ++tested, true; }), InvalidOperationException);
    EXPECT_EQ(tested, 0);
}

}  // namespace
