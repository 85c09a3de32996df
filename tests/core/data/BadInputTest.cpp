/*
 * Feeds damaged, odd and out-of-range stored texts to the game's records and checks what a player
 * would be left with: the loaded record, the log lines and the bytes in storage. Cases() supplies
 * the table, and the parameterized test walks it once per storage mode. Each round resets the
 * store, plants one text, takes a snapshot and only then touches the record, because the first
 * access is what loads it. The round ends with a restart that reads an unrelated record back from
 * storage.
 */
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/data/AudioData.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "core/data/VibrationData.h"
#include "engine/io/Preferences.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

// The first Instance() call after a restart performs the load, so calling this is the action under
// test. The result is text, which lets two records be compared without an equality operator.
template <class T>
std::string LoadedText() {
    return SerializeFieldContractResolver::Serialize(Data<T>::Instance());
}
// Goes through the same serializer as LoadedText, so a difference between the two texts comes from
// the record and not from the way it is written.
template <class T>
std::string FreshText() {
    T fresh;
    return SerializeFieldContractResolver::Serialize(fresh);
}

// Filled by position in Cases(), so the order of the fields matters. The last three have defaults
// and can be left out of a row.
struct Case {
    const char* name;
    // Has to be a name that LoadedOf and FreshOf tell apart; other names are treated as
    // TimeBasedResourceGameData.
    const char* key;
    // Held as a std::string since some rows contain bytes that are not valid UTF-8.
    std::string text;
    // Empty: the record loads without an error; else the description after the path line.
    std::string error;
    // True when the loaded record equals a fresh one.
    bool fresh;
    // The default is an empty lambda and not an empty std::function, because the test calls it for
    // every row and an empty function would throw std::bad_function_call.
    std::function<void()> check = [] {};
    bool fileOnly = false;  // the stored bytes only exist as a file
    // Empty: no warning; else the one warning line, after "Record <key> (<path>): ".
    std::string warning = "";
};

// Maps the key to a type by hand. A row for another record type needs a new branch here and in
// FreshOf, or the last line loads the wrong record.
std::string LoadedOf(const std::string& key) {
    if (key == "GameLevelData") return LoadedText<GameLevelData>();
    if (key == "GameData") return LoadedText<GameData>();
    if (key == "AudioData") return LoadedText<AudioData>();
    return LoadedText<TimeBasedResourceGameData>();
}
std::string FreshOf(const std::string& key) {
    if (key == "GameLevelData") return FreshText<GameLevelData>();
    if (key == "GameData") return FreshText<GameData>();
    if (key == "AudioData") return FreshText<AudioData>();
    return FreshText<TimeBasedResourceGameData>();
}

// Its first 40 characters end inside a member name, at "_cur, so the truncated row expects the
// parser to stop at column 41 with a missing closing quote.
const std::string kValidLevel = R"({"LastSavedTime":5,"IsDirty":false,"_currentLevel":2,"_levelUnlocked":4})";

std::vector<Case> Cases() {
    const std::string otherDevice = "0000ffff0000ffff0000ffff0000ffff";
    // A row's error is looked for as a substring, so a fragment such as "surrogate" is enough.
    // Problems fall into two groups: those that refuse the whole record, such as a wrong type or
    // an integer out of range, and those that cost one value and a warning, such as an unknown
    // member or a volume outside 0 to 1.
    std::vector<Case> cases = {
        {"zero bytes", "GameLevelData", "", "", true},
        {"null", "GameLevelData", "null", "", true},
        {"blank", "GameLevelData", " \r\n\t", "", true},
        {"truncated", "GameLevelData", kValidLevel.substr(0, 40),
         "parse error at line 1, column 41: syntax error while parsing object key - invalid string: missing "
         "closing quote",
         true},
        {"garbage", "GameLevelData", "\x93\x01\xfe{{\x7f", "", true},
        {"an array", "GameLevelData", "[1,2]", "expected an object, found an array", true},
        {"a text member", "GameLevelData", R"({"_currentLevel":"3"})",
         "_currentLevel: expected an integer, found a text", true},
        {"unknown and missing members", "GameLevelData", R"({"bogus":{"x":[1]},"_winStreak":2,"_CURRENTLEVEL":4})", "",
         false,
         [] {
             EXPECT_EQ(Data<GameLevelData>::Instance().WinStreak(), 2);
             EXPECT_EQ(Data<GameLevelData>::Instance().CurrentLevel(), 4) << "names match ignoring case";
             // Loading fills the fields directly: a stored current level of 4 does not raise the
             // unlocked level, as SetCurrentLevel would.
             EXPECT_EQ(Data<GameLevelData>::Instance().LevelUnlocked(), 1);
         },
         false, "unknown member 'bogus' of GameLevelData (read past)"},
        {"a flipped byte in a member name", "GameLevelData", R"({"_winStreak":2,"_loseStreaj":4})", "", false,
         [] {
             EXPECT_EQ(Data<GameLevelData>::Instance().WinStreak(), 2);
             // The misspelled member's 4 is dropped, not matched to the nearest name, while the
             // intact member beside it still loads.
             EXPECT_EQ(Data<GameLevelData>::Instance().LoseStreak(), 0);
         },
         false, "unknown member '_loseStreaj' of GameLevelData (read past)"},
        {"an unknown member in an entry", "GameLevelData", R"({"_dictLevelPlayInfoData":{"3":{"deadCounT":1,"levlId":3}}})",
         "", false, [] { EXPECT_TRUE(Data<GameLevelData>::Instance().IsHasLevelPlayInfoData(3)); }, false,
         "_dictLevelPlayInfoData.3: unknown member 'levlId' of LevelPlayInfoData (read past)"},
        {"an unknown member of the resources", "TimeBasedResourceGameData", R"({"listItemDatb":{}})", "", true, [] {},
         false, "unknown member 'listItemDatb' of TimeBasedResourceGameData (read past)"},
        {"a huge level", "GameLevelData", R"({"_currentLevel":99999999999})",
         "_currentLevel: integer 99999999999 is out of range", true},
        {"huge ticks", "GameLevelData", R"({"LastSavedTime":1e30})", "LastSavedTime: integer 1e+30 is out of range",
         true},
        {"a number past double", "GameLevelData", R"({"LastSavedTime":1e400})", "number overflow", true},
        {"a float past float", "GameLevelData", R"({"_dictLevelPlayInfoData":{"1":{"completeTime":1e39}}})",
         "_dictLevelPlayInfoData.1.completeTime: number 1e+39 is outside the float range", true},
        {"the largest float as written", "GameLevelData",
         R"({"_dictLevelPlayInfoData":{"2":{"completeTime":3.4028235e+38,"currentPlayingTime":-3.4028235e+38}}})", "",
         false,
         [] {
             // The stored 3.4028235e+38 is rounded and lies slightly above the exact largest
             // float. A plain comparison in double would refuse a value the game itself had
             // written, whereas 1e39 and -3.5e38 must be refused.
             auto entry = Data<GameLevelData>::Instance().GetLevelPlayInfoData(2, false);
             EXPECT_EQ(entry->completeTime, std::numeric_limits<float>::max());
             EXPECT_EQ(entry->currentPlayingTime, -std::numeric_limits<float>::max());
         }},
        {"a volume past float", "AudioData", R"({"soundVolume":-3.5e38})",
         "SoundVolume: number -3.5e+38 is outside the float range", true},
        {"a null entry", "GameLevelData", R"({"_dictLevelPlayInfoData":{"3":null,"2":{"deadCount":7}}})", "", false,
         [] {
             // A null map entry costs only that level. A null inside checkPointInfoList, in the
             // next row, refuses the whole record.
             auto& level = Data<GameLevelData>::Instance();
             EXPECT_FALSE(level.IsHasLevelPlayInfoData(3));
             EXPECT_EQ(level.GetLevelPlayInfoData(2, false)->deadCount, 7) << "the other levels load";
         },
         false, "_dictLevelPlayInfoData.3: a null entry, skipped"},
        {"a null check point", "GameLevelData", R"({"_dictLevelPlayInfoData":{"1":{"checkPointInfoList":[null]}}})",
         "_dictLevelPlayInfoData.1.checkPointInfoList[0]: expected an object, found null", true},
        {"a level id that is no number", "GameLevelData", R"({"_dictLevelPlayInfoData":{"one":{}}})",
         "_dictLevelPlayInfoData.one: map key 'one' is not an integer", true},
        {"a null item", "TimeBasedResourceGameData", R"({"listItemData":{"Heart":null}})", "", true, [] {}, false,
         "listItemData.Heart: a null entry, skipped"},
        {"a volume that is not a number", "AudioData", R"({"masterVolume":"NaN","musicVolume":0.25})", "", false,
         [] {
             // The text "NaN" is accepted as a float and then replaced by 1 in the volume check.
             // The valid 0.25 beside it survives, which is why this row does not expect a fresh
             // record.
             EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 1.0f);
             EXPECT_EQ(Data<AudioData>::Instance().MusicVolume(), 0.25f);
         },
         false, "masterVolume: the volume NaN is not a number from 0 to 1; read as 1"},
        {"an infinite volume", "AudioData", R"({"soundVolume":"Infinity"})", "", true, [] {}, false,
         "soundVolume: the volume Infinity is not a number from 0 to 1; read as 1"},
        {"a negative volume", "AudioData", R"({"musicVolume":-5})", "", true, [] {}, false,
         "musicVolume: the volume -5 is not a number from 0 to 1; read as 1"},
        {"a huge volume", "AudioData", R"({"masterVolume":1e30})", "", true, [] {}, false,
         "masterVolume: the volume 1E+30 is not a number from 0 to 1; read as 1"},
        {"an unknown item kind", "TimeBasedResourceGameData", R"({"listItemData":{"Dragon":{}}})",
         "listItemData.Dragon: map key 'Dragon' is not a member of ItemType", true},
        {"invalid UTF-8 in a text", "GameData", "{\"lastActiveDay\":\"a\xff" "b\"}", "", false,
         [] { EXPECT_EQ(Data<GameData>::Instance().LastActiveDay(), "a\xEF\xBF\xBD" "b"); }},
        {"a lone surrogate", "GameData", R"({"lastActiveDay":"\ud800"})", "surrogate", true},
        {"null lists and texts", "GameLevelData",
         R"({"_dictLevelPlayInfoData":{"1":{"collectedPickupIds":null,"checkPointInfoList":null}},"_levelUnlocked":3})",
         "", false, [] { EXPECT_EQ(Data<GameLevelData>::Instance().LevelUnlocked(), 3); }},
    };
    // Index 4 is the garbage row, whose error is left empty in the table. A row inserted above it
    // would shift the index and give this message to another case.
    cases[4].error = "parse error at line 1, column 2: syntax error while parsing value";
    Case foreign{"another device's file", "GameLevelData", "", kAnotherDeviceHint, true};
    // In Preferences mode Store writes the text as it is, with no device identifier involved, so
    // this case has no counterpart there.
    foreign.fileOnly = true;
    foreign.text = otherDevice;  // marker: scrambled with another identifier below
    cases.push_back(foreign);
    return cases;
}

class BadInputTest : public DataTests::DataStoreTest,
                     public ::testing::WithParamInterface<DataSaveType> {
protected:
    // All rows run inside one test body, so the fixture's own set-up does not separate them and
    // each round has to start clean here.
    void Begin(DataSaveType mode) {
        Restart();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileDataHandler::Instance().Setup("main", dir, false, mode);
        // This record and the preference below are bystanders: the end of each round checks that
        // handling the bad record left them alone.
        Data<VibrationData>::Instance().SetVibrate(false);
        Preferences::SetString("SavedMediaSource", "organic");
        Preferences::Save();
        // Comes last, so that lines logged by the steps above do not enter the exact counts of
        // warnings and errors.
        log->Clear();
    }
    void Store(DataSaveType mode, const Case& c) {
        if (mode == DataSaveType::Preferences) {
            Preferences::SetString(RecordPath(c.key), c.text);
            return;
        }
        // For a file-only case the roles change: the content is the valid level text, and the
        // case's text is the identifier used for scrambling.
        if (c.fileOnly) StoreText(c.key, kValidLevel, c.text);
        else StoreText(c.key, c.text);
    }
};

TEST_P(BadInputTest, EachStoredFormGivesItsLogTextAndAUsableRecord) {
    const DataSaveType mode = GetParam();
    for (const Case& c : Cases()) {
        if (c.fileOnly && mode != DataSaveType::File) continue;
        SCOPED_TRACE(c.name);
        Begin(mode);
        Store(mode, c);
        // Taken after the bad text is stored and before it is loaded, so later differences come
        // from the load. The record's own file is left out because an unreadable one gets moved.
        std::map<std::string, std::string> others = Snapshot();
        others.erase(BinPath(c.key));
        // In this mode the bad entry lives inside the preferences file, so moving it changes that
        // file. The bystander preference is checked by value further down instead.
        if (mode == DataSaveType::Preferences) others.erase(Preferences::FilePath());

        const std::string loaded = LoadedOf(c.key);
        if (c.fresh) {
            EXPECT_EQ(loaded, FreshOf(c.key));
        }
        // Runs before the log is examined, so a warning or error caused by these reads would count
        // too.
        c.check();

        const auto lines = log->Lines();
        const std::string head = "Error occured when trying to load file at path: " + RecordPath(c.key) + "\n";
        if (c.warning.empty()) {
            EXPECT_EQ(log->CountOfType(LogType::Warning), 0u);
        } else {
            EXPECT_EQ(log->CountOfType(LogType::Warning), 1u);
            EXPECT_TRUE(log->Has(LogType::Warning, "Record " + std::string(c.key) + " (" + RecordPath(c.key) +
                                                       "): " + c.warning));
        }
        if (c.error.empty()) {
            EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
            EXPECT_EQ(FileDataHandler::Instance().IsExist(c.key), true) << "a readable record stays";
        } else {
            // Must be an ASSERT, since lines.back() below needs at least one line. A failure here
            // also ends the remaining rows for this mode.
            ASSERT_EQ(log->CountOfType(LogType::Error), 1u);
            const std::string& text = lines.back().text;
            // Searching backwards from position 0 can only match at the start, so this means
            // "begins with head".
            EXPECT_EQ(text.rfind(head, 0), 0u) << text;
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
            // Several rows share a key, yet each expects the suffix -1, so Begin must leave no
            // moved copy from an earlier round.
            const std::string moved = mode == DataSaveType::File ? BinPath(c.key) + ".unreadable-1"
                                                                 : RecordPath(c.key) + ".unreadable-1";
            EXPECT_EQ(text.substr(text.rfind('\n')), "\nThe unreadable " +
                                                        std::string(mode == DataSaveType::File ? "file" : "entry") +
                                                        " was moved to " + moved);
            // With the bad text moved away, the key counts as missing at the next start, while its
            // bytes remain under the new name.
            EXPECT_FALSE(FileDataHandler::Instance().IsExist(c.key));
        }

        // Nothing else stored was touched.
        auto after = Snapshot();
        // A path that vanished yields an empty string from operator[] and so differs from its old
        // bytes. New files, such as the moved copy, are not compared.
        for (const auto& [path, bytes] : others) EXPECT_EQ(after[path], bytes) << path;
        EXPECT_EQ(Preferences::GetString("SavedMediaSource"), "organic");
        // Without this restart the vibration check would read the cached object and say nothing
        // about storage.
        Restart();
        FileDataHandler::Instance().Setup("main", dir, false, mode);
        EXPECT_FALSE(Data<VibrationData>::Instance().Vibrate());
    }
}

// The mode's name becomes part of the test name, so it has to be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(BothModes, BadInputTest, ::testing::Values(DataSaveType::File, DataSaveType::Preferences),
                         [](const auto& param) { return EnumToString(param.param); });

}  // namespace
