/*
 * Tests a dictionary that keeps its content in two forms: live pairs, which lookups and edits use,
 * and a list of shared entry objects, which is what gets stored. OnAfterDeserialize rebuilds the
 * pairs from the list and OnBeforeSerialize rewrites the list from the pairs; between these calls
 * the two may differ. The first tests call both by hand, while the later ones reach them through
 * the record serializer, scene loading, instantiation and scene writing. Most checks therefore
 * depend on which form they look at.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/Dict.h"
#include "core/data/SerializeFieldContractResolver.h"
#include "engine/math/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneCodecs.h"
#include "tests/support/EngineFixture.h"

namespace DictTests {
// The explicit numbers are part of the expected text, because records store this enum by value,
// while scene files store it by name.
enum class EffectKind { None = 0, CheckPoint = 3, Dust = 4 };
}
ENGINE_ENUM_NAMES(DictTests::EffectKind, "EffectKind", {DictTests::EffectKind::None, "None"},
                  {DictTests::EffectKind::CheckPoint, "CheckPoint"}, {DictTests::EffectKind::Dust, "Dust"})

namespace {

using DictTests::EffectKind;
using Engine::LogType;
using Vankit::Core::Dict;
using IntDict = Dict<int, std::string>;

struct EffectData {
    std::string pool;
    // This default shows up in loaded data when an entry leaves scale out, as the Dust entry of
    // the scene test does.
    float scale = 1;
    bool operator==(const EffectData&) const = default;
    static void DeclareFields(Engine::Serial::TableBuilder<EffectData>& t) {
        t.Field("pool", &EffectData::pool).Field("scale", &EffectData::scale);
    }
};

// A component holding a Dict the way the game's components do.
struct Effects : Engine::Component {
    static constexpr const char* kTypeName = "DictEffects";
    Dict<EffectKind, EffectData> effectDatas;
    // Holds object references as dictionary values, so the scene test can check that they are
    // resolved on load and redirected on copy.
    Dict<int, Engine::Ref<Engine::GameObject>> shownAt;
    static void DeclareFields(Engine::Serial::TableBuilder<Effects>& t) {
        // The stored name differs from the C++ member name; scene text and error paths use the
        // stored one.
        t.Private("_effectDatas", &Effects::effectDatas).Field("shownAt", &Effects::shownAt);
    }
};

// A saved record holding a Dict.
struct Progress {
    int version = 1;
    Dict<int, EffectKind> unlocked;
    static void DeclareFields(Engine::Serial::TableBuilder<Progress>& t) {
        t.Field("version", &Progress::version).Field("unlocked", &Progress::unlocked);
    }
};

// The stored list as (key, value) pairs.
template <class K, class V>
std::vector<std::pair<K, V>> Stored(const Dict<K, V>& d) {
    std::vector<std::pair<K, V>> out;
    // Reads the stored list, not the live pairs. Each entry is dereferenced, so the list must hold
    // no null when this is called.
    for (const auto& e : d.SerializedEntries()) out.emplace_back(e->key, e->value);
    return out;
}
template <class K, class V>
std::vector<std::pair<K, V>> Pairs(const Dict<K, V>& d) {
    // Walks the live pairs in enumeration order, without looking at the stored list.
    return {d.begin(), d.end()};
}

// Imitates a read from storage: the list is filled first, and only then does OnAfterDeserialize
// build the live pairs from it. Without that call the dictionary would still be empty.
IntDict FromStored(std::vector<std::pair<int, std::string>> entries) {
    IntDict d;
    for (auto& [k, v] : entries) d.SerializedEntries().push_back(std::make_shared<IntDict::Entry>(k, v));
    d.OnAfterDeserialize();
    return d;
}

class DictTest : public TestSupport::EngineTest {};

TEST_F(DictTest, AfterReadKeepsTheFirstEntryOfEachKeyAndBeforeWriteDropsTheRest) {
    // Key 1 is stored twice; "A" comes first and wins, so "C" never becomes a live pair.
    IntDict d = FromStored({{1, "A"}, {2, "B"}, {1, "C"}});
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(Pairs(d), (std::vector<std::pair<int, std::string>>{{1, "A"}, {2, "B"}}));
    EXPECT_EQ(d.SerializedEntries().size(), 3u) << "the list is not touched by reading";

    d.OnBeforeSerialize();
    EXPECT_EQ(Stored(d), (std::vector<std::pair<int, std::string>>{{1, "A"}, {2, "B"}}));
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u) << "repeated stored keys are skipped silently";

    EXPECT_EQ(FromStored({}).Count(), 0);
}

TEST_F(DictTest, BeforeWriteReusesEntryObjectsFillsHolesAndTrims) {
    IntDict d = FromStored({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}});
    // Holding the shared pointers allows a check after the write that the same entry objects are
    // still in the list, not just equal ones.
    const auto first = d.SerializedEntries()[0], second = d.SerializedEntries()[1];
    for (int k = 3; k <= 6; ++k) d.Remove(k);
    d.Item(1, "x");
    // Two live pairs meet six stored entries: the first two objects are updated in place, so key 1
    // takes the value "x", and the last four are dropped.
    d.OnBeforeSerialize();
    ASSERT_EQ(d.SerializedEntries().size(), 2u);
    EXPECT_EQ(d.SerializedEntries()[0], first);
    EXPECT_EQ(d.SerializedEntries()[1], second);
    EXPECT_EQ(Stored(d), (std::vector<std::pair<int, std::string>>{{1, "x"}, {2, "b"}}));

    // A position without an entry object gets a new one; one past the end is appended.
    d.SerializedEntries()[1] = nullptr;
    d.Add(7, "g");
    d.OnBeforeSerialize();
    EXPECT_EQ(Stored(d), (std::vector<std::pair<int, std::string>>{{1, "x"}, {2, "b"}, {7, "g"}}));

    // Reading skips entries that are missing.
    d.SerializedEntries()[0] = nullptr;
    // Key 1 was stored in the entry just set to null. It disappears although it was live a moment
    // ago, because reading replaces the pairs instead of merging into them.
    d.OnAfterDeserialize();
    EXPECT_EQ(Pairs(d), (std::vector<std::pair<int, std::string>>{{2, "b"}, {7, "g"}}));
}

TEST_F(DictTest, ClearEmptiesTheDictionaryAndTheListOnlyAtTheNextWrite) {
    IntDict d = FromStored({{1, "A"}, {2, "B"}});
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.ContainsKey(1));
    EXPECT_EQ(d.SerializedEntries().size(), 2u);
    d.OnBeforeSerialize();
    EXPECT_TRUE(d.SerializedEntries().empty());
}

TEST_F(DictTest, AddOfAPresentKeyKeepsTheValueAndLogsTheKeyText) {
    IntDict d;
    d.Add(1, "A");
    d.Add(1, "B");
    // The pair form makes the same check as the two-argument form, so together they log the
    // message twice.
    d.Add(std::pair<int, std::string>(1, "C"));
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(1), "A");
    EXPECT_EQ(log->Count(LogType::Error, "The dictionary already contains the key 1"), 2u);

    Dict<EffectKind, int> byKind;
    byKind.Add(EffectKind::CheckPoint, 1);
    byKind.Add(EffectKind::CheckPoint, 2);
    // No member of the enum has the value 9, so the log falls back to the number where CheckPoint
    // is shown by name.
    byKind.Add(static_cast<EffectKind>(9), 1);
    byKind.Add(static_cast<EffectKind>(9), 2);
    EXPECT_TRUE(log->Has(LogType::Error, "The dictionary already contains the key CheckPoint"));
    EXPECT_TRUE(log->Has(LogType::Error, "The dictionary already contains the key 9"));
    EXPECT_EQ(byKind.Item(EffectKind::CheckPoint), 1);
}

TEST_F(DictTest, ItemReadsReplacesAndFailsForAnAbsentKey) {
    IntDict d;
    d.Item(1, "A");
    d.Item(1, "B");
    d.SetElementAtKey(2, "C");
    EXPECT_EQ(d.Item(1), "B");
    EXPECT_EQ(d.GetElementAtKey(2), "C");
    EXPECT_EQ(log->Lines().size(), 0u) << "setting a present key is silent";
    // Item with one argument returns a reference, so the stored value is edited in place.
    d.Item(2) += "!";
    EXPECT_EQ(d.Item(2), "C!");
    EXPECT_THROW(d.Item(3), Vankit::Core::KeyNotFoundException);
    EXPECT_THROW(d.GetElementAtKey(3), std::out_of_range);

    // Starts with other text to show that a failed lookup resets the output to a default value
    // instead of leaving it alone.
    std::string value = "stale";
    EXPECT_FALSE(d.TryGetValue(3, value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(d.TryGetValue(1, value));
    EXPECT_EQ(value, "B");
    EXPECT_FALSE(d.IsReadOnly());
}

TEST_F(DictTest, RemoveAndContainsOfPairsAndValues) {
    IntDict d;
    d.Add(1, "A");
    d.Add(2, "B");
    EXPECT_TRUE(d.Contains(std::pair<int, std::string>(1, "A")));
    // A pair is contained only if both key and value match, whereas a lone string is searched for
    // among the values.
    EXPECT_FALSE(d.Contains(std::pair<int, std::string>(1, "B")));
    EXPECT_TRUE(d.Contains(std::string("B")));
    EXPECT_FALSE(d.Contains(std::string("C")));

    // Removing a pair goes by its key alone; the value is not compared.
    EXPECT_TRUE(d.Remove(std::pair<int, std::string>(1, "not the stored value")));
    EXPECT_FALSE(d.ContainsKey(1));
    EXPECT_FALSE(d.Remove(1));
    EXPECT_TRUE(d.Remove(2));
    EXPECT_EQ(d.Count(), 0);
}

TEST_F(DictTest, EnumerationFollowsInsertionAndReusesFreedPlaces) {
    IntDict d;
    // Both collections are taken while the dictionary is empty and are not fetched again, so what
    // they show later must come from the dictionary itself.
    const auto keys = d.Keys();
    const auto values = d.Values();
    for (int k : {5, 1, 9}) d.Add(k, std::to_string(k));
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{5, 1, 9})) << "live key collection";
    // Removing 1 frees the middle place. The next key added, 4, takes that place, and 7 goes to
    // the end, which gives 5, 4, 9, 7. Insertion order therefore holds only until something is
    // removed.
    d.Remove(1);
    d.Add(4, "4");
    d.Add(7, "7");
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{5, 4, 9, 7}));
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), (std::vector<std::string>{"5", "4", "9", "7"}));
    EXPECT_EQ(keys.Count(), 4);

    // Changes during a walk never leave the table.
    int visited = 0;
    for (auto it = d.begin(); it != d.end(); ++it) {
        // Clearing during the first step leaves the iterator on a pair that is gone; the next
        // increment must then compare equal to end(), which the loop asks for anew each time.
        if (++visited == 1) d.Clear();
    }
    EXPECT_EQ(visited, 1);
}

TEST_F(DictTest, CopyToWritesPairsInOrderAndChecksItsArguments) {
    IntDict d;
    d.Add(1, "A");
    d.Add(2, "B");
    std::array<IntDict::KeyValuePair, 4> target{};
    // Writing starts at index 1 of the target, so the two pairs fill 1 and 2 and index 3 keeps its
    // default.
    d.CopyTo(target, 1);
    EXPECT_EQ(target[1], (IntDict::KeyValuePair{1, "A"}));
    EXPECT_EQ(target[2], (IntDict::KeyValuePair{2, "B"}));
    EXPECT_EQ(target[3], IntDict::KeyValuePair{});
    // The start must lie between 0 and the length, 4, so -1 and 5 are out of range. A start of 3
    // is valid but leaves one place for two pairs, which is a different exception.
    EXPECT_THROW(d.CopyTo(target, -1), Vankit::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(d.CopyTo(target, 5), Vankit::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(d.CopyTo(target, 3), Vankit::Core::ArgumentException);
    // The last two places are exactly enough for two pairs, so this must not throw.
    d.CopyTo(std::span(target).subspan(2), 0);
}

TEST_F(DictTest, RandomElementDrawsAnEnumerationPositionFromTheEngineSource) {
    IntDict one;
    one.Add(8, "only");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(one.GetRandomElement(), (IntDict::KeyValuePair{8, "only"}));

    Engine::SeedGlobalRandom(77);
    Engine::Random expected(77);
    IntDict d;
    for (int k : {30, 10, 20}) d.Add(k, "v");
    // The drawn number is a position in enumeration order, not in key order: a draw of 0 gives 30.
    const int order[] = {30, 10, 20};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d.GetRandomElement().first, order[expected.Range(0, 3)]);
    EXPECT_THROW(IntDict().GetRandomElement(), std::out_of_range);
}

TEST_F(DictTest, AMovedFromDictStartsEmptyAgain) {
    IntDict d;
    d.Add(1, "A");
    // Moving takes the pairs away, yet the source must still answer queries and accept new pairs.
    IntDict taken = std::move(d);
    EXPECT_EQ(taken.Item(1), "A");
    EXPECT_EQ(d.Count(), 0);  // NOLINT(bugprone-use-after-move): a Dict without its dictionary
    EXPECT_FALSE(d.ContainsKey(1));
    d.Add(2, "B");
    EXPECT_EQ(d.Item(2), "B");

    IntDict copy = taken;
    copy.Item(1, "changed");
    copy.OnBeforeSerialize();
    EXPECT_EQ(taken.Item(1), "A") << "copies share nothing";
}

TEST_F(DictTest, RecordProfileStoresTheEntryListAndRebuildsOnRead) {
    using Vankit::Core::SerializeFieldContractResolver;
    Progress p;
    // Key 2 goes in before key 1 to show that the written list follows insertion order and is not
    // sorted by key.
    p.unlocked.Add(2, EffectKind::Dust);
    p.unlocked.Add(1, EffectKind::CheckPoint);
    EXPECT_EQ(SerializeFieldContractResolver::Serialize(p),
              R"({"version":1,"unlocked":{"list":[{"key":2,"value":4},{"key":1,"value":3}]}})");

    // Member names match regardless of case, as "Unlocked" and "LIST" show. Of the four list
    // items, the second repeats key 1 and is ignored, the null is skipped, and the last has no
    // value and gets the enum's zero value, None.
    auto read = SerializeFieldContractResolver::Deserialize<Progress>(
        R"({"version":2,"Unlocked":{"LIST":[{"key":1,"value":3},{"key":1,"value":4},null,{"key":5}]}})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(Pairs((*read)->unlocked),
              (std::vector<std::pair<int, EffectKind>>{{1, EffectKind::CheckPoint}, {5, EffectKind::None}}));
    // Writing the record back stores only the two live pairs, with the missing value now spelled
    // out as 0.
    EXPECT_EQ(SerializeFieldContractResolver::Serialize(**read),
              R"({"version":2,"unlocked":{"list":[{"key":1,"value":3},{"key":5,"value":0}]}})");

    // The error gives the path to the failing member, including its position in the list.
    auto bad = SerializeFieldContractResolver::Deserialize<Progress>(R"({"unlocked":{"list":[{"key":"one"}]}})");
    EXPECT_EQ(bad.error(), "unlocked.list[0].key: expected an integer, found a text");
}

class DictSceneTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The type must be registered before a scene that names DictEffects is loaded.
        Engine::RegisterComponent<Effects>(Engine::TypeRegistry::Main());
    }
    // The argument is pasted in unchanged, so it must be a complete JSON object. The object id "u"
    // is what a "ref" in those fields can point to.
    static std::string SceneWith(const std::string& fields) {
        return R"({"objects": [{"id": "u", "name": "Unit", "components": [{"type": "DictEffects", "fields": )" + fields +
               "}]}]}";
    }
};

TEST_F(DictSceneTest, SceneFilesFillTheDictAndCopiesRewriteTheList) {
    Engine::Scene& scene = world().BeginScene("Level");
    const Engine::Result<void> loaded = Engine::SceneFile::LoadText(scene,
                                            SceneWith(R"({"_effectDatas": {"list": [
                                                {"key": "CheckPoint", "value": {"pool": "burst", "scale": 2}},
                                                {"key": "Dust", "value": {"pool": "dust"}},
                                                {"key": "CheckPoint", "value": {"pool": "ignored"}}]},
                                                "shownAt": {"list": [{"key": 2, "value": {"ref": "u"}}]}})"),
                                            "scenes/Level.json");
    ASSERT_TRUE(loaded) << loaded.error();
    world().ActivateScene(scene, Engine::LoadMode::Single);
    Effects* fx = scene.GetRootGameObjects().front()->GetComponent<Effects>();
    ASSERT_NE(fx, nullptr);
    // Three entries are stored, but the second CheckPoint repeats a key and is ignored.
    ASSERT_EQ(fx->effectDatas.Count(), 2);
    EXPECT_EQ(fx->effectDatas.Item(EffectKind::CheckPoint), (EffectData{"burst", 2}));
    EXPECT_EQ(fx->effectDatas.Item(EffectKind::Dust), (EffectData{"dust", 1}));
    EXPECT_EQ(fx->effectDatas.SerializedEntries().size(), 3u);
    // The reference "u" names the very object that carries this component.
    EXPECT_EQ(fx->shownAt.Item(2).get(), &fx->gameObject());

    // This pair exists only in the live form until something writes the component, which
    // Instantiate does in order to copy it.
    fx->effectDatas.Add(EffectKind::None, EffectData{"none", 0.5f});
    Effects* copy = Engine::Instantiate(*fx);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Pairs(copy->effectDatas), Pairs(fx->effectDatas));
    EXPECT_EQ(Stored(fx->effectDatas).size(), 3u) << "writing the source rewrote its list from the dictionary";
    // The size is 3 both before and after the write, so the last entry is what tells them apart:
    // the repeated CheckPoint has given way to the new None pair.
    EXPECT_EQ(Stored(fx->effectDatas).back().second, (EffectData{"none", 0.5f}));
    EXPECT_EQ(copy->shownAt.Item(2).get(), &copy->gameObject()) << "references inside the copy point into it";

    // Only the copy is written. Its reference to itself comes out as "1" instead of the "u" of the
    // loaded text, and the enum keys are written as names.
    const auto written = Engine::SceneFile::Write({&copy->gameObject()});
    EXPECT_EQ(Engine::Serial::DumpCompact(written["objects"][0]["components"][0]["fields"]),
              R"({"_effectDatas":{"list":[{"key":"CheckPoint","value":{"pool":"burst","scale":2.0}},)"
              R"({"key":"Dust","value":{"pool":"dust","scale":1.0}},{"key":"None","value":{"pool":"none","scale":0.5}}]},)"
              R"("shownAt":{"list":[{"key":2,"value":{"ref":"1"}}]}})");
}

TEST_F(DictSceneTest, BrokenEntriesNameTheMember) {
    // The cases fail at different depths: an unknown enum name, a misspelled entry member, a
    // misspelled list member, and an array where the dictionary's object belongs.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"_effectDatas": {"list": [{"key": "Smoke"}]}})", "_effectDatas.list[0].key: 'Smoke' is not a member of EffectKind"},
        {R"({"_effectDatas": {"list": [{"kee": "Dust"}]}})", "_effectDatas.list[0]: unknown member 'kee' of SerialKVPair"},
        {R"({"_effectDatas": {"entries": []}})", "_effectDatas: unknown member 'entries' of Dict"},
        {R"({"_effectDatas": [{"key": "Dust"}]})", "_effectDatas: expected an object, found an array"},
    };
    for (const auto& [fields, message] : cases) {
        Engine::Scene& s = world().BeginScene("Bad");
        const Engine::Result<void> loaded = Engine::SceneFile::LoadText(s, SceneWith(fields), "scenes/Bad.json");
        EXPECT_FALSE(loaded) << fields;
        // The file, object and component come before the member path, so the whole text must match
        // and not just the end.
        EXPECT_EQ(loaded.error(), "scenes/Bad.json: object 'Unit', component 'DictEffects': " + message);
        // A scene that failed to load is never activated; it is discarded here before the next
        // round begins another with the same name.
        world().DiscardScene(s);
    }
}

}  // namespace
