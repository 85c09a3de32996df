#include <gtest/gtest.h>

#include <limits>

#include "engine/serial/FieldTable.h"

using namespace Engine::Serial;

enum class Kind { None = 0, Heart = 1 };
ENGINE_ENUM_NAMES(Kind, "Kind", {Kind::None, "None"}, {Kind::Heart, "Heart"})

namespace {

struct Entry {
    int id = 0;
    int count = 7;
    float time = 0;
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
    EXPECT_EQ(DumpCompact(WriteObject(s, w)),
              "{\"LastSavedTime\":0,\"IsDirty\":false,\"Level\":1,\"Key\":\"Sample\",\"Flag\":false,\"_level\":1,"
              "\"items\":{\"Heart\":{\"id\":0,\"count\":7,\"time\":0.0}},\"names\":[],\"ratio\":1.0}");
    s.ratio = 0.1f;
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
    EXPECT_FALSE(ReadObject(s, *ParseJson(R"({"Flag":true})"), strict));
    EXPECT_EQ(strict.error(), "unknown member 'Flag' of Sample");
    WriteContext remote(Profile::RemoteValue);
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
    for (const char* text : {R"({"version":3,"kind":"heart","ids":null})", R"({"version":3,"kind":1,"ids":[]})"}) {
        RemoteValues v;
        ReadContext r(Profile::RemoteValue);
        ASSERT_TRUE(ReadObject(v, *ParseJson(text), r)) << r.error();
        EXPECT_EQ(v.version, 3);
        EXPECT_EQ(v.kind, Kind::Heart);
        EXPECT_TRUE(v.ids.empty());
    }
    WriteContext w(Profile::RemoteValue);
    EXPECT_EQ(DumpCompact(WriteObject(RemoteValues{}, w)), "{\"version\":0,\"kind\":0,\"ids\":[1,2]}");
}

}  // namespace

