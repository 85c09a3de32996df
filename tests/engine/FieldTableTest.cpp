/*
 * Checks how types that declare their fields in a table are written to JSON and read back under
 * the Record, Scene and RemoteValue profiles. A type lists its members in DeclareFields, and
 * WriteObject and ReadObject follow that table with a context that carries the profile and, when
 * reading, the error. The profile decides which members take part, how names are matched and how
 * enums appear. The last test holds the direct text reader and writer to the same results as the
 * ones that go through a JSON document.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/serial/FieldTable.h"

using namespace Engine::Serial;

enum class Kind { None = 0, Heart = 1 };
// These names serve as map keys in the output, and the type's name appears in the error for an
// unknown key.
ENGINE_ENUM_NAMES(Kind, "Kind", {Kind::None, "None"}, {Kind::Heart, "Heart"})

namespace {

struct Entry {
    int id = 0;
    int count = 7;
    float time = 0;
    // CtorParam changes what a missing member means: id and time become 0, while count keeps its
    // initial 7.
    static void DeclareFields(TableBuilder<Entry>& t) {
        t.Field("id", &Entry::id).CtorParam().Field("count", &Entry::count).Field("time", &Entry::time).CtorParam();
    }
};

struct BaseRecord {
    long long LastSavedTime = 0;
    bool IsDirty = false;
    static void DeclareFields(TableBuilder<BaseRecord>& t) {
        t.Field("LastSavedTime", &BaseRecord::LastSavedTime).Field("IsDirty", &BaseRecord::IsDirty);
    }
};

struct Keyed : BaseRecord {
    // Adds a computed member that is written as "Key". There is no field behind it, so reading
    // passes over it.
    static void DeclareFields(TableBuilder<Keyed>& t) {
        t.Base<BaseRecord>().KeyProperty([](const Keyed&) { return std::string("Sample"); });
    }
};

// Twins (flag/Flag), a non-twin (_level/Level), a map with enum keys and shared entries.
struct Sample : Keyed {
    bool flag = false;
    int _level = 1;
    std::map<Kind, std::shared_ptr<Entry>> items;
    std::vector<std::string> names;
    float ratio = 1;
    int Level() const { return _level; }
    static void DeclareFields(TableBuilder<Sample>& t) {
        // Flag differs from flag in case alone, so the pair is written once; Level and _level
        // differ by more and are both written.
        t.Base<Keyed>()
            .Private("flag", &Sample::flag)
            .Private("_level", &Sample::_level)
            .Private("items", &Sample::items)
            .Private("names", &Sample::names)
            .Private("ratio", &Sample::ratio)
            .Property("Flag", [](const Sample& s) { return s.flag; })
            .Property("Level", [](const Sample& s) { return s.Level(); });
    }
};

TEST(FieldTableTest, RecordProfileOrderTwinsAndFloats) {
    Sample s;
    s.items[Kind::Heart] = std::make_shared<Entry>();
    WriteContext w(Profile::Record);
    // The order is fixed: inherited public fields, then Level, the inherited Key, and the private
    // fields as declared. The twin appears under the property's name in the private field's place.
    EXPECT_EQ(DumpCompact(WriteObject(s, w)),
              "{\"LastSavedTime\":0,\"IsDirty\":false,\"Level\":1,\"Key\":\"Sample\",\"Flag\":false,\"_level\":1,"
              "\"items\":{\"Heart\":{\"id\":0,\"count\":7,\"time\":0.0}},\"names\":[],\"ratio\":1.0}");
    s.ratio = 0.1f;
    // A float is written with the digits that a float needs, 0.1 and not the longer expansion it
    // has as a double. The closing brace in the pattern shows that ratio comes last.
    EXPECT_NE(DumpCompact(WriteObject(s, w)).find("\"ratio\":0.1}"), std::string::npos);
}

TEST(FieldTableTest, RecordReadingRules) {
    // Case-insensitive names, unknown members ignored, properties not read, lists and maps built new,
    // constructor parameters missing -> 0, other members keep defaults.
    auto j = ParseJson(R"({"flag":true,"LEVEL":9,"_LEVEL":4,"bogus":1,"Key":"x",
                          "items":{"heart":{"count":2}},"names":["a"]})");
    ASSERT_TRUE(j);
    Sample s;
    s.names = {"old", "older"};
    ReadContext r(Profile::Record);
    ASSERT_TRUE(ReadObject(s, *j, r)) << r.error();
    EXPECT_TRUE(s.flag);
    // LEVEL names the property and is dropped, so 9 goes nowhere; _LEVEL matches the field and
    // gives 4.
    EXPECT_EQ(s._level, 4);
    EXPECT_EQ(s.names, std::vector<std::string>{"a"});
    ASSERT_TRUE(s.items.count(Kind::Heart));
    EXPECT_EQ(s.items[Kind::Heart]->count, 2);
    EXPECT_EQ(s.items[Kind::Heart]->id, 0);
}

TEST(FieldTableTest, RangeAndTypeErrorsNameTheMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Paths join members with dots and put list positions in brackets. 2147483648 is one above the
    // largest 32-bit int, and 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38.
    const Case cases[] = {
        {R"({"_level":2147483648})", "_level: integer 2147483648 is out of range"},
        {R"({"_level":"3"})", "_level: expected an integer, found a text"},
        {R"({"ratio":1e39})", "ratio: number 1e+39 is outside the float range"},
        {R"({"items":{"Heart":{"count":1.5}}})", "items.Heart.count: expected an integer, found 1.5"},
        {R"({"items":{"Dragon":{}}})", "items.Dragon: map key 'Dragon' is not a member of Kind"},
        {R"({"names":[1]})", "names[0]: expected a text, found a number"},
    };
    for (const Case& c : cases) {
        Sample s;
        ReadContext r(Profile::Record);
        EXPECT_FALSE(ReadObject(s, *ParseJson(c.text), r)) << c.text;
        EXPECT_EQ(r.error(), c.error);
    }
}

TEST(FieldTableTest, SceneProfileIsStrictAndRemoteFlattensBaseFields) {
    Sample s;
    ReadContext strict(Profile::Scene);
    // Record writes this value as "Flag", but Scene does not accept the name and fails instead of
    // skipping it.
    EXPECT_FALSE(ReadObject(s, *ParseJson(R"({"Flag":true})"), strict));
    EXPECT_EQ(strict.error(), "unknown member 'Flag' of Sample");
    WriteContext remote(Profile::RemoteValue);
    // Private fields and properties are left out here, and the inherited fields stand directly in
    // the object, not nested under their base.
    EXPECT_EQ(DumpCompact(WriteObject(s, remote)), "{\"LastSavedTime\":0,\"IsDirty\":false}");
}

struct RemoteBase {
    int version = 0;
    static void DeclareFields(TableBuilder<RemoteBase>& t) { t.Field("version", &RemoteBase::version); }
};
struct RemoteValues : RemoteBase {
    Kind kind = Kind::None;
    std::vector<int> ids = {1, 2};
    static void DeclareFields(TableBuilder<RemoteValues>& t) {
        t.Base<RemoteBase>().Field("kind", &RemoteValues::kind).Field("ids", &RemoteValues::ids);
    }
};

TEST(FieldTableTest, RemoteValuesTakeEnumsByNumberOrNameAndNullArraysAsEmpty) {
    // Both texts must give the same object. The null and the empty list alike replace the initial
    // {1, 2}.
    for (const char* text : {R"({"version":3,"kind":"heart","ids":null})", R"({"version":3,"kind":1,"ids":[]})"}) {
        RemoteValues v;
        ReadContext r(Profile::RemoteValue);
        ASSERT_TRUE(ReadObject(v, *ParseJson(text), r)) << r.error();
        EXPECT_EQ(v.version, 3);
        EXPECT_EQ(v.kind, Kind::Heart);
        EXPECT_TRUE(v.ids.empty());
    }
    WriteContext w(Profile::RemoteValue);
    // Reading takes an enum's name or number, but writing gives the number.
    EXPECT_EQ(DumpCompact(WriteObject(RemoteValues{}, w)), "{\"version\":0,\"kind\":0,\"ids\":[1,2]}");
}

}  // namespace


// One value under two names: properties returning fields (before and after them), one returning
// a copy, and one returning a member of a field (same address, another type).
struct Inner {
    std::vector<int> values;
    static void DeclareFields(TableBuilder<Inner>& t) { t.Field("values", &Inner::values); }
};
struct TwoNames {
    std::vector<int> list;
    Inner _wrapped;
    std::map<int, std::shared_ptr<Entry>> _map;
    // The return types written out on Map, List and Values make those lambdas return references,
    // so they share an address with stored data; Copy has none and returns a new map. Values has
    // the same address as _wrapped because it is that struct's first member, so address alone
    // cannot show that two entries are one value.
    static void DeclareFields(TableBuilder<TwoNames>& t) {
        t.Field("list", &TwoNames::list)
            .Private("_wrapped", &TwoNames::_wrapped)
            .Private("_map", &TwoNames::_map)
            .Property("Map", [](const TwoNames& s) -> const std::map<int, std::shared_ptr<Entry>>& { return s._map; })
            .Property("List", [](const TwoNames& s) -> const std::vector<int>& { return s.list; })
            .Property("Copy", [](const TwoNames& s) { return s._map; })
            .Property("Values", [](const TwoNames& s) -> const std::vector<int>& { return s._wrapped.values; });
    }
};

TEST(FieldTableTest, AValueUnderTwoNamesIsWrittenAndReadAsTheDocumentDoes) {
    TwoNames s;
    s.list = {1, 2};
    s._wrapped.values = {3};
    s._map[4] = std::make_shared<Entry>();
    // A null pointer in the map is written as null and has to survive the round trip.
    s._map[5] = nullptr;
    WriteContext w(Profile::Record);
    const std::string document = DumpCompact(WriteObject(s, w));
    std::string text;
    // This writer appends text directly without building a document, and its output must match
    // byte for byte.
    WriteObjectText(s, w, text);
    EXPECT_EQ(text, document);
    const std::string map = "{\"4\":{\"id\":0,\"count\":7,\"time\":0.0},\"5\":null}";
    ASSERT_NE(document.find("\"Map\":" + map + ",\"List\":[1,2],\"Copy\":" + map), std::string::npos) << document;

    // Reads one text by both routes and returns the result written out again. The two objects are
    // compared through their JSON, since TwoNames has no equality of its own. AtEnd makes sure the
    // text reader consumed the whole input.
    auto readBoth = [](const std::string& in) {
        TwoNames viaText, viaDocument;
        ReadContext textCtx(Profile::Record), documentCtx(Profile::Record);
        TextReader reader(in);
        EXPECT_TRUE(ReadObjectText(viaText, reader, textCtx) && reader.AtEnd()) << in;
        auto json = ParseJson(in);
        EXPECT_TRUE(json && ReadObject(viaDocument, *json, documentCtx)) << in;
        WriteContext out(Profile::Record);
        EXPECT_EQ(DumpCompact(WriteObject(viaText, out)), DumpCompact(WriteObject(viaDocument, out))) << in;
        return DumpCompact(WriteObject(viaText, out));
    };
    const std::string other = "{\"6\":{\"id\":6,\"count\":1,\"time\":2.5}}";
    // Works on a copy of the document and changes the first match. The pattern must occur in it,
    // as replace throws when given the position npos. The opening quote keeps "Map" from matching
    // inside "_map".
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = document;
        return t.replace(t.find(from), from.size(), to);
    };
    EXPECT_EQ(readBoth(document), document);
    // The property's copy differs: the field's own text decides.
    EXPECT_EQ(readBoth(replaced("\"Map\":" + map, "\"Map\":" + other)), document);
    // The field's copy differs, or is missing: the property is never read.
    EXPECT_NE(readBoth(replaced("\"_map\":" + map, "\"_map\":" + other)).find("\"_map\":" + other), std::string::npos);
    // The comma before the member goes with it, so the text stays valid JSON. The map then stays
    // empty although "Map" still holds entries.
    EXPECT_NE(readBoth(replaced(",\"_map\":" + map, "")).find("\"_map\":{}"), std::string::npos);
    // A property's copy that is not of the field's type is read past.
    EXPECT_EQ(readBoth(replaced("\"Map\":" + map, "\"Map\":[1,{\"a\":null}]")), document);
}
