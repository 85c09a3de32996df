// No stored record is lost: copies moved aside are never replaced, records that cannot be read or
// moved aside are never overwritten, what is written reads back, and only our temporaries go.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/AudioData.h"
#include "core/data/FileDataHandler.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "engine/io/Files.h"
#include "engine/io/UnsavedChanges.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

const std::string kDeviceA = "aaaa1111bbbb2222cccc3333dddd4444";
// The identifier a fresh profile starts with. The tests need it to differ from kDeviceA, so that
// one cannot unscramble what the other saved.
const std::string kDefaultId = DeviceProfile{}.uniqueIdentifier;

// A record that its reader refuses when `count` is negative.
class GuardedRecord : public Data<GuardedRecord> {
public:
    // Also the record's key: the tests find its file with BinPath("GuardedRecord").
    static constexpr const char* kTypeName = "GuardedRecord";
    int count = 0;
    // The base members are declared first, then the record's own field under the name used in the
    // text.
    static void DeclareFields(Serial::TableBuilder<GuardedRecord>& t) {
        t.Base<Data<GuardedRecord>>().Field("count", &GuardedRecord::count);
    }
    // Runs after the fields are filled. A failure makes the whole record unreadable, and its
    // message turns up in the store's error text.
    static bool CheckRead(GuardedRecord& r, Serial::ReadContext& ctx) {
        return r.count >= 0 || ctx.Fail("count: must not be negative");
    }
};

class SavedBytesTest : public DataTests::DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
    }
    void TearDown() override {
        // The hook is set through a free function and may hold pointers into the running test, so
        // it is removed before the base tears down and before another test can meet it.
        SetIoFaultHookForTests(nullptr);
        DataStoreTest::TearDown();
    }
    void RunAs(const std::string& id) {
        // The restart comes first: it drops the cached records, so the next access reads the files
        // with the new identifier. Setup follows because the restart discards the store's earlier
        // settings along with the rest.
        Restart();
        Device::MutableProfile().uniqueIdentifier = id;
        FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
    }
    std::string Aside(const std::string& key, int n) const { return BinPath(key) + ".unreadable-" + std::to_string(n); }
    // Makes one operation on one exact path fail; an empty answer lets the call go ahead. The
    // lambda copies both arguments because it is used long after this function has returned.
    static void FailOn(IoOperation failing, const std::string& path) {
        SetIoFaultHookForTests([failing, path](IoOperation op, const std::string& p) {
            return op == failing && p == path ? std::string("Permission denied") : std::string();
        });
    }
    std::size_t ErrorsContaining(const std::string& text) const { return log->CountContaining(LogType::Error, text); }
};

TEST_F(SavedBytesTest, AMistypedDeviceNeverCostsTheOriginalBytes) {
    RunAs(kDeviceA);
    Data<AudioData>::Instance().SetMasterVolume(0.3f);
    // The scrambled bytes themselves, since the promise is that the file is kept as it was, not
    // merely its values.
    const std::string original = ReadBytes(BinPath("AudioData"));

    RunAs(kDefaultId);  // the wrong device: the record is moved aside, a new one saved
    Data<AudioData>::Instance().SetMasterVolume(0.9f);
    EXPECT_EQ(ReadBytes(Aside("AudioData", 1)), original);

    RunAs(kDeviceA);  // the right device again: the other device's record goes aside as well
    // The default and not 0.3: the copy set aside earlier is kept but is not brought back on its
    // own.
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 1.0f);
    EXPECT_EQ(ReadBytes(Aside("AudioData", 1)), original) << "never replaced";
    EXPECT_TRUE(Exists(Aside("AudioData", 2)));
}

TEST_F(SavedBytesTest, TheNewestCopyThisDeviceCanReadOutlivesTheBound) {
    RunAs(kDeviceA);
    Data<GameData>::Instance().SetIsRated(true);
    const std::string good = ReadBytes(BinPath("GameData"));
    RunAs(kDefaultId);
    Data<GameData>::Instance();  // moved aside as copy 1: a record of device A
    // Together with copy 1 this makes kAsideKept + 3 copies, more than the bound allows. If the
    // bound were 3, five broken files would follow as copies 2 to 6, and copies 1, 5 and 6 would
    // remain.
    const int more = static_cast<int>(FileDataHandler::kAsideKept) + 2;
    RunAs(kDeviceA);
    for (int i = 0; i < more; ++i) {
        // Different text in every round, so that no two copies have the same content.
        StoreText("GameData", "{broken " + std::to_string(i));
        // The restart keeps the identifier, so the store settings are all that has to be given
        // again.
        Restart();
        FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
        Data<GameData>::Instance();
    }
    int kept = 0;
    for (int n = 1; n <= more + 1; ++n) kept += Exists(Aside("GameData", n)) ? 1 : 0;
    EXPECT_EQ(kept, static_cast<int>(FileDataHandler::kAsideKept));
    EXPECT_EQ(ReadBytes(Aside("GameData", 1)), good) << "the last copy this device reads is kept";
    EXPECT_FALSE(Exists(Aside("GameData", 2))) << "the oldest others go first";
    // Numbers go on counting upwards and are not reused for the copies removed, so the newest one
    // is more + 1.
    EXPECT_TRUE(Exists(Aside("GameData", more + 1)));
}

TEST_F(SavedBytesTest, AFileThatCannotBeReadIsHandledAsOneThatCannotBeParsed) {
    Data<AudioData>::Instance().SetMasterVolume(0.4f);
    const std::string stored = ReadBytes(BinPath("AudioData"));
    struct Case {
        const char* name;
        bool moveFails;
    } cases[] = {{"moved aside", false}, {"cannot be moved aside", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Clears the copy that the first case moved aside, so both cases start from the same
        // single file.
        std::filesystem::remove_all(dir);
        WriteBytes(BinPath("AudioData"), stored);
        FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
        // Reading fails for this record alone, while in the second case moving fails for any path.
        // The captured case and fixture both outlive the hook, which is removed before the checks
        // on the files.
        SetIoFaultHookForTests([&c, this](IoOperation op, const std::string& p) {
            if (op == IoOperation::Read && p == BinPath("AudioData")) return std::string("Input/output error");
            if (c.moveFails && op == IoOperation::Move) return std::string("Read-only file system");
            return std::string();
        });
        log->Clear();
        EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 1.0f);
        EXPECT_EQ(ErrorsContaining("Error occured when trying to load file at path: " + RecordPath("AudioData") +
                                   "\ncannot read '" + BinPath("AudioData") + "': Input/output error"),
                  1u);
        // The decisive step: the defaults are in memory and the old file may still be in place, so
        // this save must either follow a successful move or be refused.
        Data<AudioData>::Instance().SetIsMute(true);
        SetIoFaultHookForTests(nullptr);
        if (c.moveFails) {
            EXPECT_EQ(ReadBytes(BinPath("AudioData")), stored) << "never overwritten";
            // Two separate errors: this one names the record, the next one belongs to the save
            // that was refused.
            EXPECT_EQ(ErrorsContaining("Saves of AudioData are refused for this session"), 1u);
            EXPECT_EQ(ErrorsContaining("saves of this record are refused for this session"), 1u);
            EXPECT_EQ(UnsavedChanges::Names(), std::vector<std::string>{"AudioData"});
        } else {
            // The file could not be read, but it could still be moved, so its bytes are intact
            // under the new name.
            EXPECT_EQ(ReadBytes(Aside("AudioData", 1)), stored);
            EXPECT_NE(StoredText("AudioData").find("\"IsMute\":true"), std::string::npos);
            EXPECT_TRUE(UnsavedChanges::Names().empty());
        }
    }
}

TEST_F(SavedBytesTest, AnUnparsableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    StoreText("GameData", "{\"FirstOpen\":tru");
    const std::string stored = ReadBytes(BinPath("GameData"));
    // Only the move of this one file fails, so the AudioData save further down works normally.
    FailOn(IoOperation::Move, BinPath("GameData"));
    Data<GameData>::Instance().SetIsRated(true);
    Data<GameData>::Instance().SetFirstOpen(true);
    EXPECT_EQ(ReadBytes(BinPath("GameData")), stored);
    // The record is loaded and its move attempted once, whereas the save error below appears for
    // each of the two setters.
    EXPECT_EQ(ErrorsContaining("The unreadable file could not be moved aside"), 1u);
    EXPECT_EQ(ErrorsContaining("Error occured when trying to save data to file: " + RecordPath("GameData") +
                               "\nsaves of this record are refused for this session"),
              2u);
    // Other records save as usual.
    Data<AudioData>::Instance().SetIsMute(true);
    EXPECT_TRUE(Exists(BinPath("AudioData")));
    EXPECT_EQ(UnsavedChanges::Names(), std::vector<std::string>{"GameData"});
}

TEST_F(SavedBytesTest, ARecordThatWouldNotReadBackIsNotWritten) {
    auto& store = FileDataHandler::Instance();
    // A local record handed to the store directly, so its field can take a bad value without any
    // setter in between.
    GuardedRecord record;
    record.count = 3;
    store.Save(&record, "main");
    const std::string good = ReadBytes(BinPath("GuardedRecord"));
    // A value the writer could store but CheckRead refuses. The store finds this out before it
    // touches the file, so the good bytes with count 3 remain.
    record.count = -1;
    store.Save(&record, "main");
    EXPECT_EQ(ReadBytes(BinPath("GuardedRecord")), good);
    EXPECT_EQ(ErrorsContaining("Error occured when trying to save data to file: " + RecordPath("GuardedRecord") +
                               "\nthe record would not read back (count: must not be negative), so it was not written"),
              1u);
    EXPECT_EQ(UnsavedChanges::Names(), std::vector<std::string>{"GuardedRecord"});
    record.count = 4;
    store.Save(&record, "main");
    EXPECT_TRUE(UnsavedChanges::Names().empty()) << "a later save that works clears it";
}

TEST_F(SavedBytesTest, NullEntriesAreRefusedBySettersAndSkippedByTheReader) {
    auto& level = Data<GameLevelData>::Instance();
    level.SetLevelPlayInfoData(2, std::make_shared<LevelPlayInfoData>());
    const std::string stored = ReadBytes(BinPath("GameLevelData"));
    // One good entry beside the null one: the map has to be refused as a whole, not stored in
    // part.
    GameLevelData::LevelMap withNull{{1, std::make_shared<LevelPlayInfoData>()}, {2, nullptr}};
    TimeBasedResourceGameData::ItemMap itemsWithNull{{ItemConfig::ItemType::Heart, nullptr}};
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"one entry", [&] { level.SetLevelPlayInfoData(3, nullptr); },
         "[GameLevelData] SetLevelPlayInfoData: the entry of level 3 is null; nothing stored"},
        {"a whole map", [&] { level.SetDictLevelPlayInfoData(withNull); },
         "[GameLevelData] SetDictLevelPlayInfoData: the entry of level 2 is null; nothing stored"},
        {"the items", [&] { Data<TimeBasedResourceGameData>::Instance().SetListTimeResourceData(itemsWithNull); },
         "[TimeBasedResourceGameData] SetListTimeResourceData: the item Heart is null; nothing stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        c.call();
        EXPECT_TRUE(log->Has(LogType::Error, c.error));
    }
    EXPECT_FALSE(level.IsHasLevelPlayInfoData(3));
    // Level 2 was stored at the start and was null in the refused map, so it shows that the old
    // entry was not replaced.
    EXPECT_TRUE(level.IsHasLevelPlayInfoData(2));
    EXPECT_EQ(ReadBytes(BinPath("GameLevelData")), stored);
    // The refused call saved nothing, and no earlier step stored this record, so there is no file
    // at all.
    EXPECT_FALSE(Exists(BinPath("TimeBasedResourceGameData")));

    // A seed that holds a null entry is saved, loads with a warning, and is not moved aside.
    auto seed = std::make_shared<TimeBasedResourceGameData>();
    // Goes past the setters through the map reference, which is how a null entry can still get
    // into a record.
    seed->ListTimeResourceData()[ItemConfig::ItemType::Heart] = nullptr;
    seed->Save();
    Restart();
    FileDataHandler::Instance().Setup("main", dir, false, DataSaveType::File);
    log->Clear();
    // The entry is dropped and the rest of the record is accepted; this is milder than a failed
    // read, which would move the file aside.
    EXPECT_TRUE(Data<TimeBasedResourceGameData>::Instance().ListTimeResourceData().empty());
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
    EXPECT_EQ(log->CountContaining(LogType::Warning, "listItemData.Heart: a null entry, skipped"), 1u);
    EXPECT_FALSE(Exists(Aside("TimeBasedResourceGameData", 1)));
}

TEST_F(SavedBytesTest, OnlyTheTemporariesOfRecordFilesInTheRecordsFolderAreRemoved) {
    // What marks a file for removal: a record's file name, then ".tmp-" and two numbers, directly
    // inside a profile folder. A debug copy's ".bin.json" name counts as well.
    const std::vector<std::string> ours = {"main/GameData.bin.tmp-12-34", "main/AudioData.bin.json.tmp-1-0"};
    // Each name misses one condition: not a record file, too deep in other folders, in a subfolder
    // of the profile, a space in the record name, or outside any profile folder.
    const std::vector<std::string> theirs = {"main/photo.jpg.tmp-12-34", "other/deep/photo.jpg.tmp-12-34",
                                             "main/sub/GameData.bin.tmp-1-2", "main/My Notes.bin.tmp-1-2",
                                             "GameData.bin.tmp-5-6"};
    for (const auto& name : ours) WriteBytes(dir + "/" + name, "t");
    for (const auto& name : theirs) WriteBytes(dir + "/" + name, "t");
    EXPECT_EQ(FileDataHandler::RemoveStaleTemporaries(dir), ours.size());
    for (const auto& name : ours) EXPECT_FALSE(Exists(dir + "/" + name)) << name;
    for (const auto& name : theirs) EXPECT_TRUE(Exists(dir + "/" + name)) << name;
}

TEST_F(SavedBytesTest, LevelRecordKeepsItsStoredFormByteForByte) {
    // A stored level record with entries out of key order in the map's text form, members in
    // the writer's order: read and written again, it is the same text.
    const std::string fixture = ReadBytes(TestSupport::CoreFixturesRoot() + "/records/LevelRecord.json");
    ASSERT_FALSE(fixture.empty());
    // The fixture file may end with line breaks that the writer does not produce, so they are cut
    // off before the comparison.
    std::string text = fixture;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> warnings;
    auto read = SerializeFieldContractResolver::Deserialize<GameLevelData>(text, &warnings);
    // Two checks for two levels: first that the read gave a result and not an error, then that the
    // pointer inside is not null.
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(*read);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(SerializeFieldContractResolver::Serialize(**read), text);

    // A member given twice: the later one wins, as before.
    auto twice = SerializeFieldContractResolver::Deserialize<GameLevelData>(R"({"_winStreak":1,"_winStreak":5})");
    ASSERT_TRUE(twice && *twice);
    EXPECT_EQ((*twice)->WinStreak(), 5);
}

}  // namespace
