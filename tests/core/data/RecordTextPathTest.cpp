// The record codecs' text path (written and read without a document) against the document path:
// the same bytes written, and the same record, error and warnings read, for plain and unusual
// texts alike.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/support/LevelRecords.h"
#include "core/data/GameLevelData.h"
#include "core/data/SerializeFieldContractResolver.h"
#include "engine/serial/Codecs.h"
#include "tests/support/DataTestFixture.h"

using namespace Vankit::Core;
namespace S = Engine::Serial;

namespace {

using RecordTextPathTest = DataTests::DebugFileStoreTest;

std::string ThroughDocument(GameLevelData& record) {
    S::WriteContext ctx(S::Profile::Record);
    return S::DumpCompact(S::WriteObject<GameLevelData>(record, ctx));
}

struct Outcome {
    bool record = false;
    std::string text, error;
    std::vector<std::string> warnings;
    bool notJson = false;
};

Outcome Read(const std::string& text) {
    Outcome o;
    const auto r = SerializeFieldContractResolver::Deserialize<GameLevelData>(text, &o.warnings);
    o.record = r && *r;
    if (o.record) o.text = ThroughDocument(**r);
    o.error = r.error();
    o.notJson = r.code() == SerializeFieldContractResolver::kNotJson;
    return o;
}

// The reading rules through the document alone.
Outcome ReadThroughDocument(const std::string& text) {
    Outcome o;
    auto json = S::ParseJson(text);
    if (!json) {
        o.notJson = true;
        o.error = "not JSON";
        return o;
    }
    if (json->is_null()) return o;
    auto record = std::make_shared<GameLevelData>();
    S::ReadContext ctx(S::Profile::Record);
    bool ok = S::ReadObject<GameLevelData>(*record, *json, ctx);
    ok = ok && GameLevelData::CheckRead(*record, ctx);
    o.warnings = ctx.warnings();
    if (!ok) {
        o.error = ctx.error();
        return o;
    }
    o.record = true;
    o.text = ThroughDocument(*record);
    return o;
}

TEST_F(RecordTextPathTest, WritesTheDocumentsBytes) {
    auto plain = BenchSupport::LevelRecord(3);
    auto odd = BenchSupport::LevelRecord(2);
    auto& entry = *odd->DictLevelPlayInfoData()[1];
    entry.collectedPickupIds = {"quote\"back\\slash", "tab\tnew\nline", "caf\xC3\xA9", "bad\xFF" "byte", "", "\x7F"};
    entry.completeTime = std::numeric_limits<float>::quiet_NaN();
    entry.currentPlayingTime = -std::numeric_limits<float>::infinity();
    auto& second = *odd->DictLevelPlayInfoData()[2];
    second.completeTime = std::numeric_limits<float>::max();
    second.currentPlayingTime = -0.0f;
    second.score = std::numeric_limits<std::int32_t>::min();
    second.bestScore = std::numeric_limits<std::int32_t>::max();
    odd->DictLevelPlayInfoData()[-7] = std::make_shared<LevelPlayInfoData>(-7);
    odd->DictLevelPlayInfoData()[-7]->completeTime = 1e-7f;
    odd->DictLevelPlayInfoData()[-7]->currentPlayingTime = 1e20f;
    odd->DictLevelPlayInfoData()[5] = nullptr;
    odd->LastSavedTime = std::numeric_limits<std::int64_t>::min();
    odd->IsDirty = true;
    for (auto* record : {plain.get(), odd.get()})
        EXPECT_EQ(SerializeFieldContractResolver::Serialize(*record), ThroughDocument(*record));
}

TEST_F(RecordTextPathTest, ReadsAsTheDocumentDoes) {
    auto record = BenchSupport::LevelRecord(2);
    const std::string plain = SerializeFieldContractResolver::Serialize(*record);
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = plain;
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // The map is stored twice ("DictLevelPlayInfoData", then "_dictLevelPlayInfoData"): one copy
    // changed alone.
    auto replaceIn = [&](bool first, const std::string& from, const std::string& to) {
        std::string text = plain;
        const std::size_t at = first ? text.find(from) : text.rfind(from);
        return text.replace(at, from.size(), to);
    };
    const std::string field = ",\"_dictLevelPlayInfoData\":";
    const std::size_t fieldAt = plain.find(field);
    const std::string fieldValue = plain.substr(fieldAt + field.size(), plain.size() - 1 - fieldAt - field.size());
    auto withProperty = [&](const std::string& value) {
        const std::string property = "\"DictLevelPlayInfoData\":";
        const std::size_t from = plain.find(property) + property.size();
        return plain.substr(0, from) + value + plain.substr(plain.find(",\"CheckPointIndex\""));
    };
    const std::vector<std::string> texts = {
        plain,
        replace(",", " ,\n\t"),                                         // white space
        replace("\"coin_a\"", "\"co\\u0069n_\\\"a\""),                  // escapes
        replace("\"coin_a\"", "\"caf\xC3\xA9\""),                       // non-ASCII text
        replace("\"coin_b\"", "null"),                                  // a null text
        replace("\"_winStreak\"", "\"_WINSTREAK\""),                    // a name ignoring case
        replace("\"_winStreak\"", "\"_winStreakX\""),                   // an unknown member
        replace("\"DeadCount\"", "\"deadcount\""),                      // a property ignoring case
        replace("\"_loseStreak\":0", "\"_loseStreak\":3,\"_loseStreak\":9"),  // the later one wins
        replace("\"1\":{\"levelId\":1", "\"1\":null,\"9\":{\"levelId\":1"),   // a null entry
        replace("\"score\":1200", "\"score\":1200.0"),                  // an integral float
        replace("\"score\":1200", "\"score\":1.5"),                     // not an integer
        replace("\"score\":1200", "\"score\":3000000000"),              // out of range
        replace("\"score\":1200", "\"score\":-01"),                     // not JSON
        replace("\"completeTime\":93.25", "\"completeTime\":1e400"),    // out of the float range
        replace("\"completeTime\":93.25", "\"completeTime\":\"NaN\""),  // non-finite as text
        replace("\"completeTime\":93.25", "\"completeTime\":9325e-2"),  // an exponent
        replace("\"star\":2", "\"star\":\"2\""),                        // a wrong type
        replace("\"IsDirty\":false", "\"IsDirty\":0"),                  // a wrong type
        replace("\"1\":{", "\"x1\":{"),                                 // a key that is no integer
        replace("\"1\":{", "\" 1\":{"),                                 // a key read as the integer
        replace("\"gem_1\"", "\"gem_\x01\""),                           // a control byte: not JSON
        replace("{\"checkPointIndex\":-1", "{\"replayCount\":4"),       // a missing member passes 0
        replaceIn(true, "\"score\":1200", "\"score\":7"),             // the copies differ
        replaceIn(false, "\"score\":1200", "\"score\":7"),
        replaceIn(true, "\"coin_a\"", "\"co\\u0069n_a\""),            // an escape in one copy
        replaceIn(false, "\"coin_a\"", "\"co\\u0069n_a\""),
        replaceIn(true, "\"1\":{\"levelId\":1", "\"1\":null,\"9\":{\"levelId\":1"),  // a null entry in one copy
        replaceIn(true, "\"score\":1200", "\"score\":1.5"),          // one copy not of the field's type
        withProperty("[" + fieldValue + "]"),                          // one copy of another type
        withProperty("[1,2]"),
        replaceIn(true, "\"score\":1200", "\"score\":-01"),          // one copy not JSON
        plain.substr(0, fieldAt) + "}",                                 // the field left out
        "{\"_dictLevelPlayInfoData\":" + fieldValue + ",\"DictLevelPlayInfoData\":" + fieldValue + "}",  // reversed
        "{\"DictLevelPlayInfoData\":" + fieldValue + ",\"_dictLevelPlayInfoData\":" + fieldValue +
            ",\"_dictLevelPlayInfoData\":{}}",                          // the field twice
        "{\"DictLevelPlayInfoData\":" + fieldValue + ",\"_dictLevelPlayInfoData\": \n" + fieldValue + "}",
        plain + " x",                                                   // text after the value
        plain.substr(0, plain.size() / 2),                              // cut short
        "[]",
        "null",
        "{}",
        std::string(300, '[') + std::string(300, ']'),
        "{\"Nope\":" + std::string(300, '[') + std::string(300, ']') + "}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 160));
        const Outcome got = Read(text);
        const Outcome want = ReadThroughDocument(text);
        EXPECT_EQ(got.record, want.record);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.error.empty(), want.error.empty());
        if (!want.notJson) {
            EXPECT_EQ(got.error, want.error);
        }
        EXPECT_EQ(got.warnings, want.warnings);
        EXPECT_EQ(got.notJson, want.notJson);
    }
}

// A setter that makes the current level's entry saves the record once.
TEST_F(RecordTextPathTest, ASetterSavesOnce) {
    struct Case {
        const char* name;
        void (*change)(GameLevelData&);
    };
    const Case cases[] = {
        {"SetCheckPointIndex", [](GameLevelData& d) { d.SetCheckPointIndex(2); }},
        {"SetCompleteTime", [](GameLevelData& d) { d.SetCompleteTime(4.5f); }},
        {"SetCurrentPlayingTime", [](GameLevelData& d) { d.SetCurrentPlayingTime(1.5f); }},
        {"SetDeadCount", [](GameLevelData& d) { d.SetDeadCount(3); }},
        {"MarkPickupCollected", [](GameLevelData& d) { d.MarkPickupCollected("gem"); }},
        {"AddCheckPointReplayCount", [](GameLevelData& d) { d.AddCheckPointReplayCount(1); }},
        {"AddCheckPointLoseCount", [](GameLevelData& d) { d.AddCheckPointLoseCount(1); }},
    };
    int levelId = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loaded record whose current level has no entry yet.
        auto loaded = SerializeFieldContractResolver::Deserialize<GameLevelData>(
            "{\"_currentLevel\":" + std::to_string(++levelId) + "}");
        ASSERT_TRUE(loaded && *loaded);
        Data<GameLevelData>::SetInstance(*loaded);
        auto& level = Data<GameLevelData>::Instance();
        ASSERT_FALSE(level.IsHasLevelPlayInfoData(levelId));
        const int before = Saves("GameLevelData");
        c.change(level);
        EXPECT_EQ(Saves("GameLevelData"), before + 1);
        EXPECT_TRUE(level.IsHasLevelPlayInfoData(levelId));
        auto stored = FileDataHandler::Instance().Load<GameLevelData>("GameLevelData", "main");
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->IsHasLevelPlayInfoData(levelId)) << "the new entry is in the saved record";
    }
}

}  // namespace
