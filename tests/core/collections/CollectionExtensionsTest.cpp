/*
 * Exercises helper functions that work on plain vectors and on a dictionary of untyped values. The
 * array and list helpers take the same vector types but differ at the edges: for example, an index
 * out of range is ignored by the array's RemoveAt and throws in the list's. The random tests seed
 * the engine source and step a local generator with the same seed beside it, so the number and
 * order of draws are part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/ArrayExtension.h"
#include "core/collections/DictionaryExtensions.h"
#include "core/collections/ListExtension.h"
#include "engine/math/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Vankit::Core;
using Ints = std::vector<int>;

// The virtual destructor makes the hierarchy polymorphic, which a run-time checked cast from View
// to CoinView needs.
struct View {
    virtual ~View() = default;
};
struct CoinView : View {};
struct GemView : View {};

// Reverses the natural order through the sign of the result: Compare(1, 3) gives 2, which is
// positive, so 3 goes before 1.
struct Descending : IComparer<int> {
    std::int32_t Compare(const int& x, const int& y) const override { return y - x; }
};

// Elements that know their original position, to see what a sort touched.
struct Tagged {
    int key;
    int tag;
    bool operator<(const Tagged& o) const { return key < o.key; }
};

// A bool "less" function is refused: read as a three-way comparison it would sort wrongly.
template <class F>
concept SortsWith = requires(Ints& v, F f) {
    // The concept holds only when both Sort calls accept the callable.
    ArrayExtension::Sort(v, f);
    ListExtension::Sort(v, f);
};
// Its result converts to 0 or 1 and never to a negative number. Read as a three-way result,
// LessThan(1, 2) would give 1 and claim that 1 belongs after 2.
struct LessThan {
    bool operator()(const int& a, const int& b) const { return a < b; }
};
struct ThreeWay {
    int operator()(const int& a, const int& b) const { return a - b; }
};
static_assert(SortsWith<ThreeWay>);
static_assert(!SortsWith<LessThan>);

class CollectionExtensionsTest : public TestSupport::EngineTest {};

TEST_F(CollectionExtensionsTest, AddElementMakesNewArraysOfTheFirstArraysType) {
    const Ints empty;
    EXPECT_EQ(ArrayExtension::AddElement(empty, 4), Ints{4});
    const Ints a{1, 2};
    EXPECT_EQ(ArrayExtension::AddElement(a, 3), (Ints{1, 2, 3}));
    EXPECT_EQ(ArrayExtension::AddElement(a, Ints{3, 4}), (Ints{1, 2, 3, 4}));
    EXPECT_EQ(a, (Ints{1, 2}));

    using Param = std::pair<std::string, std::string>;
    const std::vector<Param> fixed{{"x", "1"}};
    const std::vector<Param> extra{{"y", "2"}, {"z", "3"}};
    EXPECT_EQ(ArrayExtension::AddElement(fixed, extra), (std::vector<Param>{{"x", "1"}, {"y", "2"}, {"z", "3"}}));

    // An element the array's type cannot hold.
    const std::vector<std::shared_ptr<CoinView>> coins{std::make_shared<CoinView>()};
    // Both pointers have the static type View, so whether the element fits an array of CoinView
    // can only be decided at run time.
    const std::shared_ptr<View> coin = std::make_shared<CoinView>(), gem = std::make_shared<GemView>();
    EXPECT_EQ(ArrayExtension::AddElement(coins, coin).size(), 2u);
    // A null pointer has no object whose type could clash, so it is appended as null.
    EXPECT_EQ(ArrayExtension::AddElement(coins, std::shared_ptr<View>()).back(), nullptr);
    try {
        ArrayExtension::AddElement(coins, gem);
        ADD_FAILURE() << "a gem is not a coin";
    } catch (const InvalidCastException& e) {
        // The message names the object's run-time type, GemView, and not the static type View of
        // the pointer passed in.
        EXPECT_STREQ(e.what(), "Unable to cast object of type 'GemView' to type 'CoinView'.");
    }
    GemView rawGem;
    const std::vector<CoinView*> rawCoins;
    EXPECT_THROW(ArrayExtension::AddElement(rawCoins, static_cast<View*>(&rawGem)), std::bad_cast);
}

TEST_F(CollectionExtensionsTest, ArrayRemovalReplacesTheArrayOrLeavesItAlone) {
    Ints a{1, 2, 3, 2};
    // Only the first match goes: {1, 2, 3, 2} keeps its second 2.
    ArrayExtension::Remove(a, 2);
    EXPECT_EQ(a, (Ints{1, 3, 2}));
    ArrayExtension::Remove(a, 9);
    EXPECT_EQ(a, (Ints{1, 3, 2}));
    // The array has three elements, so 3 is the first index past the end.
    for (int bad : {-1, 3}) {
        ArrayExtension::RemoveAt(a, bad);
        EXPECT_EQ(a, (Ints{1, 3, 2})) << bad;
    }
    ArrayExtension::RemoveAt(a, 0);
    EXPECT_EQ(a, (Ints{3, 2}));
    EXPECT_TRUE(ArrayExtension::Contains(a, 2));
    EXPECT_EQ(ArrayExtension::IndexOf(a, 2), 1);
    EXPECT_EQ(ArrayExtension::IndexOf(a, 7), -1);
    ArrayExtension::Clear(a);
    EXPECT_TRUE(a.empty());
}

TEST_F(CollectionExtensionsTest, ListOperationsForwardToTheList) {
    std::vector<std::string> list{"a", "b", "a"};
    ListExtension::Add(list, "c");
    ListExtension::Remove(list, "a");
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));
    ListExtension::Remove(list, "zz");
    EXPECT_EQ(ListExtension::IndexOf(list, "c"), 2);
    EXPECT_EQ(ListExtension::IndexOf(list, "zz"), -1);
    EXPECT_TRUE(ListExtension::Contains(list, "a"));
    EXPECT_THROW(ListExtension::RemoveAt(list, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(ListExtension::RemoveAt(list, 3), ArgumentOutOfRangeException);
    ListExtension::RemoveAt(list, 0);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    ListExtension::Clear(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CollectionExtensionsTest, SortsWholeOrRangeByOwnOrderComparisonOrComparer) {
    Ints a{3, 1, 2};
    ArrayExtension::Sort(a);
    EXPECT_EQ(a, (Ints{1, 2, 3}));
    ArrayExtension::Sort(a, [](const int& x, const int& y) { return y - x; });
    EXPECT_EQ(a, (Ints{3, 2, 1}));
    ArrayExtension::Sort(a, Descending{});
    EXPECT_EQ(a, (Ints{3, 2, 1}));
    Ints l{2, 3, 1};
    ListExtension::Sort(l);
    EXPECT_EQ(l, (Ints{1, 2, 3}));
    ListExtension::Sort(l, Descending{});
    EXPECT_EQ(l, (Ints{3, 2, 1}));
    ListExtension::Sort(l, [](const int& x, const int& y) { return x - y; });
    EXPECT_EQ(l, (Ints{1, 2, 3}));

    // A range touches only itself.
    std::vector<Tagged> t{{9, 0}, {5, 1}, {4, 2}, {3, 3}, {0, 4}};
    // The arguments are a start index and a count, not an end index. Positions 1 to 3 hold the
    // keys 5, 4, 3 and become 3, 4, 5, so their tags read 3, 2, 1. The last key, 0, is the
    // smallest but stays last because it lies outside the range.
    ArrayExtension::Sort(t, 1, 3);
    std::vector<int> tags;
    for (const auto& e : t) tags.push_back(e.tag);
    EXPECT_EQ(tags, (Ints{0, 3, 2, 1, 4}));
    Ints r{9, 1, 2, 3, 0};
    // A null comparer means the elements' own order, and 1, 2, 3 already follow it.
    ListExtension::Sort(r, 1, 3, nullptr);
    EXPECT_EQ(r, (Ints{9, 1, 2, 3, 0}));
    const Descending down;
    ListExtension::Sort(r, 1, 3, &down);
    EXPECT_EQ(r, (Ints{9, 3, 2, 1, 0}));
    ListExtension::Sort(r, 0, 2);
    EXPECT_EQ(r, (Ints{3, 9, 2, 1, 0}));

    // A negative index or count is reported as out of range, whatever the length.
    for (const auto& [index, count] : std::vector<std::pair<int, int>>{{-1, 1}, {0, -1}}) {
        EXPECT_THROW(ArrayExtension::Sort(r, index, count), ArgumentOutOfRangeException);
        EXPECT_THROW(ListExtension::Sort(r, index, count), ArgumentOutOfRangeException);
    }
    // These values are not negative, but the range ends past the five elements: 4 + 2 and 6 + 0
    // both give 6. This case has its own exception type, even for a count of 0.
    for (const auto& [index, count] : std::vector<std::pair<int, int>>{{4, 2}, {6, 0}}) {
        EXPECT_THROW(ArrayExtension::Sort(r, index, count), ArgumentException);
        EXPECT_THROW(ListExtension::Sort(r, index, count), ArgumentException);
    }
}

TEST_F(CollectionExtensionsTest, ClonesAreIndependentCopies) {
    const Ints a{1, 2, 3};
    Ints c = ArrayExtension::Clone(a), d = ArrayExtension::Copy(a), e = ListExtension::Clone(a),
         f = ListExtension::Copy(a);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, a);
    c[0] = d[0] = e[0] = f[0] = 9;
    EXPECT_EQ(a, (Ints{1, 2, 3}));
}

TEST_F(CollectionExtensionsTest, RandomPicksAndShufflesDrawFromTheEngineSource) {
    // Equal seeds make the local generator predict each engine draw. The two must stay level
    // through the whole test, so adding or removing a pick on one side breaks the later checks.
    Engine::SeedGlobalRandom(5);
    Engine::Random expected(5);
    const Ints a{10, 20, 30, 40};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ArrayExtension::Random(a), a[expected.Range(0, 4)]);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ListExtension::Random(a), a[expected.Range(0, 4)]);
    // The local generator makes no draw for these two failures, so the shuffle below only matches
    // if a failed pick uses up no engine draw.
    EXPECT_THROW(ArrayExtension::Random(Ints{}), IndexOutOfRangeException);
    EXPECT_THROW(ListExtension::Random(Ints{}), ArgumentOutOfRangeException);

    // Shuffle: position i swaps with one drawn from [i, n).
    Ints list{0, 1, 2, 3, 4, 5, 6, 7};
    Ints model = list;
    ListExtension::Shuffle(list);
    // Repeats the shuffle front to back. At i = 6 the partner is 6 or 7, and at i = 7 only 7 is
    // left.
    for (int i = 0; i < 8; ++i) std::swap(model[i], model[expected.Range(i, 8)]);
    EXPECT_EQ(list, model);

    // Randomize keeps the elements, whatever its fresh generator draws.
    Ints shuffled{1, 2, 3, 4, 5, 6};
    ArrayExtension::Randomize(shuffled);
    // The resulting order cannot be predicted, so sorting reduces the check to the elements
    // themselves.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (Ints{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Engine::GlobalRandom().NextUInt(), expected.NextUInt()) << "Randomize leaves the engine source alone";
}

TEST_F(CollectionExtensionsTest, PrintElementsWritesOneLinePerElementToStandardOutput) {
    testing::internal::CaptureStdout();
    ArrayExtension::PrintElements(std::vector<float>{1.5f, 2});
    ListExtension::PrintElements(std::vector<std::string>{"a", ""});
    ArrayExtension::PrintElements(std::vector<std::vector<int>>{{1}});
    // The float 2 prints without decimals, the empty string still gets its own line, and a nested
    // vector shows its type name instead of its contents.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1.5\n2\na\n\nInt32[]\n");
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(CollectionExtensionsTest, DictionaryExtensionsGetTypedValues) {
    ObjectDictionary bag;
    DictionaryExtensions::Set(bag, "level", 3);
    DictionaryExtensions::Set(bag, "name", "hero");
    DictionaryExtensions::Set(bag, "level", 4);
    EXPECT_EQ(DictionaryExtensions::Get<int>(bag, "level"), 4);
    EXPECT_EQ(DictionaryExtensions::Get<std::string>(bag, "name"), "hero");
    EXPECT_THROW(DictionaryExtensions::Get<int>(bag, "missing"), KeyNotFoundException);
    try {
        // The value must be asked for as the type it was stored as; an int is not converted to
        // float.
        DictionaryExtensions::Get<float>(bag, "level");
        ADD_FAILURE() << "an Int32 is not a Single";
    } catch (const InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Unable to cast object of type 'Int32' to type 'Single'.");
    }
}

}  // namespace
