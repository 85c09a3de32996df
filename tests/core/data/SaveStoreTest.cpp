/*
 * Exercises the record store on real files and preferences: where a record is written, how its
 * bytes look, and what happens when reading or writing fails. Records reach the store through the
 * setters of Data<T>::Instance(). In File mode they become JSON text XOR-ed with the device
 * identifier, in Preferences mode plain text under the record's full path. Restart() drops the
 * cached records, so the next Instance() reads from the store again. Most failures are seen
 * through the log, so the exact wording and the number of log lines are part of what is checked.
 */
#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

#include "core/data/AudioData.h"
#include "core/data/FileDataHandler.h"
#include "core/data/GameData.h"
#include "core/data/VibrationData.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/UnsavedChanges.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;
using DataTests::kStartTicks;

namespace {

class SaveStoreTest : public DataTests::DataStoreTest {
protected:
    FileDataHandler& Store() { return FileDataHandler::Instance(); }
    // Changes the mode or the debug setting while keeping the profile and folder, so a test can
    // switch in the middle with records already cached.
    void Use(DataSaveType mode, bool debug = false) { Store().Setup("main", dir, debug, mode); }
    // The one error line that starts with `prefix`.
    std::string ErrorStartingWith(const std::string& prefix) const {
        // Stays empty when no error matches, which callers use as "not reported". A second match
        // fails the test, so the text returned is unambiguous in a passing one.
        std::string found;
        for (const auto& line : log->Lines())
            if (line.type == LogType::Error && line.text.rfind(prefix, 0) == 0) {
                EXPECT_TRUE(found.empty()) << "two errors start with " << prefix;
                found = line.text;
            }
        return found;
    }
};

// The text of a GameData record right after SetFirstOpen(true) at the unmoved start time:
// FirstOpen is true and the other members have their defaults.
const char* const kFreshGameData =
    R"({"LastSavedTime":639028548000000000,"IsDirty":false,"Key":"GameData","FirstOpen":true,)"
    R"("FirstPlay":false,"ActiveDayN":0,"LastActiveDay":"","IsRated":false})";

TEST_F(SaveStoreTest, FreshInstallReadsDefaultsAndTheFirstSetterWritesTheScrambledFile) {
    GameData& data = Data<GameData>::Instance();
    EXPECT_FALSE(data.FirstOpen());
    EXPECT_EQ(&Data<GameData>::I(), &data);
    EXPECT_FALSE(Exists(dir + "/main")) << "reading never writes";

    data.SetFirstOpen(true);
    ASSERT_TRUE(Exists(BinPath("GameData")));
    const std::string bytes = ReadBytes(BinPath("GameData"));
    // XOR with the same identifier undoes itself, so the same helper builds the expected bytes
    // here and unscrambles files in later tests.
    EXPECT_EQ(bytes, Xor(kFreshGameData, Id())) << "UTF-8 JSON XOR-ed with the identifier, nothing else";
    EXPECT_EQ(data.LastSavedTime, kStartTicks);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);

    Restart();
    EXPECT_TRUE(Data<GameData>::Instance().FirstOpen());
}

TEST_F(SaveStoreTest, TicksFollowTheLocalWallClock) {
    clock->SetLocalOffsetMinutes(120);
    clock->Advance(1.5);
    GameData& data = Data<GameData>::Instance();
    data.SetIsRated(true);
    // The offset adds 120 * 60 * 10,000,000 = 72,000,000,000 ticks and the 1.5 seconds add
    // 15,000,000. The LL suffix makes the whole product 64 bits wide; it would not fit in a 32-bit
    // int.
    EXPECT_EQ(data.LastSavedTime, kStartTicks + 120LL * 60 * 10'000'000 + 15'000'000);
}

TEST_F(SaveStoreTest, ResetForTestsDropsTheCachedRecord) {
    Data<AudioData>::Instance().SetMasterVolume(0.25f);
    // Kept for its address alone, to show below that a different object is served after the reset.
    const AudioData* before = &Data<AudioData>::Instance();
    ProcessState::ResetForTests();
    // The folder is set again before the first access, so that the record is looked for where it
    // was saved.
    DataPath::SetPersistentDataPath(dir);
    EXPECT_FALSE(Data<AudioData>::IsCached());
    const AudioData& after = Data<AudioData>::Instance();
    EXPECT_NE(&after, before);
    EXPECT_EQ(after.MasterVolume(), 0.25f) << "read again from the store";
}

TEST_F(SaveStoreTest, PreferencesModeStoresPlainTextUnderTheFullPath) {
    Use(DataSaveType::Preferences);
    Data<GameData>::Instance().SetFirstOpen(true);
    // Here the text is compared without XOR: this mode does not scramble.
    EXPECT_EQ(Preferences::GetString(RecordPath("GameData")), kFreshGameData);
    EXPECT_FALSE(Exists(BinPath("GameData")));
    // Reads the preferences file from disk, so an entry that was held in memory alone would not
    // pass.
    EXPECT_NE(ReadBytes(Preferences::FilePath()).find("main/GameData"), std::string::npos) << "flushed";
    EXPECT_TRUE(Store().IsExist("GameData"));

    // Another installation's data folder names other entries.
    Restart();
    FileDataHandler::Instance().Setup("main", dir + "/elsewhere", false, DataSaveType::Preferences);
    EXPECT_FALSE(Data<GameData>::Instance().FirstOpen());
}

TEST_F(SaveStoreTest, DebugModeWritesThePlainCopyAfterEverySaveAlsoAFailedOne) {
    Use(DataSaveType::File, true);
    GameData& data = Data<GameData>::Instance();
    data.SetFirstOpen(true);
    EXPECT_EQ(ReadBytes(RecordPath("GameData") + ".json"), kFreshGameData);
    EXPECT_TRUE(log->Has(LogType::Log, "[FileDataHandler] [Info] Save: " + RecordPath("GameData")));
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] TrackSave: typeName: GameData-lastSavedTicks: " +
                                           std::to_string(kStartTicks)));

    // With an empty identifier the scrambled save cannot succeed, yet the plain copy below must
    // show the new value.
    Device::MutableProfile().uniqueIdentifier = "";
    data.SetIsRated(true);
    EXPECT_NE(ReadBytes(RecordPath("GameData") + ".json").find("\"IsRated\":true"), std::string::npos);
    // The failed save is counted too: one for SetFirstOpen, one for SetIsRated.
    EXPECT_EQ(DataMonitorInfo::Instance().StatsMap.at("GameData").SaveCount, 2);

    Use(DataSaveType::Preferences, true);
    data.SetFirstPlay(true);
    EXPECT_NE(ReadBytes(RecordPath("GameData") + ".json").find("\"FirstPlay\":true"), std::string::npos);
}

TEST_F(SaveStoreTest, DeleteRemovesOneRecordAndDeleteProfileEverything) {
    Data<GameData>::Instance().SetFirstOpen(true);
    Data<AudioData>::Instance().SetIsMute(true);
    // An entry that belongs to no record, to show below that deleting the profile clears the
    // preferences as well as the files.
    Preferences::SetInt("color_reward_unlocked_3", 1);
    Data<GameData>::Instance().Delete();
    EXPECT_FALSE(Exists(BinPath("GameData")));
    EXPECT_TRUE(Exists(BinPath("AudioData")));
    // The record is already gone, so this second call ends in a warning and not in an error.
    Data<GameData>::Instance().Delete();
    EXPECT_TRUE(log->Has(LogType::Warning, "Tried to delete profile data, but data was not found at path: " +
                                               BinPath("GameData")));

    Store().DeleteProfile("main");
    EXPECT_FALSE(Exists(dir + "/main"));
    EXPECT_FALSE(Preferences::HasKey("color_reward_unlocked_3"));
    EXPECT_TRUE(log->Has(LogType::Log, "Deleted All Data File: " + dir + "/main"));
    Store().DeleteProfile("main");
    EXPECT_TRUE(log->Has(LogType::Warning, "Data file not found at path: " + dir + "/main"));
}

TEST_F(SaveStoreTest, ConvertDataMovesARecordBetweenTheTwoForms) {
    Data<VibrationData>::Instance().SetVibrate(false);
    // Taken unscrambled, so the same text can be compared with the preferences entry and, later,
    // with the file written again.
    const std::string text = StoredText("VibrationData");
    Store().ConvertData(DataSaveType::File, DataSaveType::Preferences, "VibrationData", "main");
    EXPECT_EQ(Preferences::GetString(RecordPath("VibrationData")), text);
    // With the file gone, the check at the end can pass only if the second conversion writes it
    // anew from the preferences entry.
    std::filesystem::remove(BinPath("VibrationData"));
    Store().ConvertData(DataSaveType::Preferences, DataSaveType::File, "VibrationData", "main");
    EXPECT_EQ(StoredText("VibrationData"), text);
}

// An interrupted write (the file-size limit cuts the write short) keeps the previous record whole.
TEST_F(SaveStoreTest, InterruptedSaveKeepsThePreviousRecord) {
    GameData& data = Data<GameData>::Instance();
    data.SetFirstOpen(true);
    const std::string before = ReadBytes(BinPath("GameData"));

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write goes past the limit. Ignored, it lets
    // the write fail with an error the store can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // The limit holds for every file the process writes, which is why it is lifted straight after
    // the one setter under test.
    tight.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    data.SetLastActiveDay("a day long enough to need more than the first forty bytes");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(ReadBytes(BinPath("GameData")), before);
    EXPECT_FALSE(ErrorStartingWith("Error occured when trying to save data to file: " + RecordPath("GameData") + "\n")
                     .empty());
    // The failed write must also clean up its own temporary file, not just spare the record.
    for (const auto& [path, bytes] : Snapshot()) EXPECT_EQ(path.find(".tmp-"), std::string::npos) << path;

    // Another member's setter is enough, because a save writes the whole record, including the day
    // text that did not reach the disk before.
    data.SetIsRated(true);  // the next save writes the values kept in memory
    Restart();
    EXPECT_EQ(Data<GameData>::Instance().LastActiveDay(),
              "a day long enough to need more than the first forty bytes");
}

TEST_F(SaveStoreTest, UnreadableFileIsMovedAsideAndTheNextSaveWritesAFreshOne) {
    // JSON cut off in the middle of `true`, scrambled as a real record would be, so the
    // unscrambling works and the parsing fails.
    StoreText("GameData", "{\"FirstOpen\":tru");
    // At this point the store reports the file as existing although it cannot be parsed; after the
    // load has moved it aside, the same call answers false.
    EXPECT_TRUE(Store().IsExist("GameData"));
    GameData& data = Data<GameData>::Instance();
    EXPECT_FALSE(data.FirstOpen());

    const std::string error = ErrorStartingWith("Error occured when trying to load file at path: " +
                                                RecordPath("GameData") + "\n");
    const std::string moved = BinPath("GameData") + ".unreadable-1";
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find("\nThe unreadable file was moved to " + moved), std::string::npos) << error;
    // The start of the notice plus its length plus the length of the path equals the size of the
    // error, so nothing follows the path.
    EXPECT_EQ(error.size(), error.find("\nThe unreadable file was moved to ") +
                                std::string("\nThe unreadable file was moved to ").size() + moved.size());
    EXPECT_EQ(Xor(ReadBytes(moved), Id()), "{\"FirstOpen\":tru");
    EXPECT_FALSE(Store().IsExist("GameData"));

    data.SetIsRated(true);
    EXPECT_NE(StoredText("GameData").find("\"IsRated\":true"), std::string::npos);

    // A newer unreadable file never replaces a copy kept.
    Restart();
    // Valid JSON, but a list where a record must be an object, so it is refused like broken text.
    StoreText("GameData", "[]");
    Data<GameData>::Instance();
    EXPECT_EQ(Xor(ReadBytes(moved), Id()), "{\"FirstOpen\":tru");
    // The name ending in 1 is taken, so the new copy gets the next number, 2.
    EXPECT_EQ(Xor(ReadBytes(BinPath("GameData") + ".unreadable-2"), Id()), "[]");
}

TEST_F(SaveStoreTest, UnreadableEntryIsKeptUnderItsNameWithTheSuffix) {
    Use(DataSaveType::Preferences);
    const std::string entry = RecordPath("AudioData");
    // The name starts with a small letter, yet the error below speaks of MasterVolume: the member
    // is matched all the same, and it is its text value that gets refused.
    Preferences::SetString(entry, "{\"masterVolume\":\"loud\"}");
    // An unrelated entry that must come through the move unchanged.
    Preferences::SetString("SavedMediaSource", "organic");
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 1.0f);
    EXPECT_EQ(ErrorStartingWith("Error occured when trying to load file at path: "),
              "Error occured when trying to load file at path: " + entry +
                  "\nMasterVolume: expected a number, found a text\nThe unreadable entry was moved to " + entry +
                  ".unreadable-1");
    EXPECT_FALSE(Preferences::HasKey(entry));
    EXPECT_EQ(Preferences::GetString(entry + ".unreadable-1"), "{\"masterVolume\":\"loud\"}");
    EXPECT_EQ(Preferences::GetString("SavedMediaSource"), "organic");
    // Reload drops what is in memory and reads the file again, so the moved entry must have
    // reached the disk.
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey(entry + ".unreadable-1")) << "flushed";
}

TEST_F(SaveStoreTest, ZeroByteFileLoadsFreshWithoutAnyError) {
    // An empty file counts as no data rather than as broken data: defaults, no error, and it stays
    // in place instead of being moved aside.
    WriteBytes(BinPath("GameData"), "");
    EXPECT_FALSE(Data<GameData>::Instance().FirstOpen());
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
    EXPECT_TRUE(Exists(BinPath("GameData")));
}

TEST_F(SaveStoreTest, EmptyIdentifierIsReportedOnceAndNothingIsReadOrSaved) {
    Data<GameData>::Instance().SetFirstOpen(true);
    const std::string stored = ReadBytes(BinPath("GameData"));
    // Drops the cached record, so that the access below really tries to read the file without an
    // identifier.
    Restart();
    Device::MutableProfile().uniqueIdentifier = "";
    const std::string failure =
        "The device's unique identifier is empty, so the data cannot be scrambled or unscrambled.";

    EXPECT_FALSE(Data<GameData>::Instance().FirstOpen());
    EXPECT_EQ(ReadBytes(BinPath("GameData")), stored) << "the file is not the fault: it stays";
    Data<AudioData>::Instance().SetIsMute(true);
    Data<VibrationData>::Instance().SetVibrate(false);
    Data<GameData>::Instance().SetIsRated(true);
    // One load and three setters run into the same failure, and the log holds a single line for
    // all of them.
    EXPECT_EQ(log->CountContaining(LogType::Error, "unique identifier is empty"), 1u) << "once per session";
    EXPECT_TRUE(log->Has(LogType::Error, failure + " First met by GameData; no record is read or saved this "
                                                   "session (reported once)."));
    EXPECT_FALSE(Exists(BinPath("AudioData")));
    EXPECT_EQ(ReadBytes(BinPath("GameData")), stored);
    // GameData met the failure first, by being read, but is listed last: names are added by failed
    // saves, in the order of the setter calls.
    EXPECT_EQ(UnsavedChanges::Names(), (std::vector<std::string>{"AudioData", "VibrationData", "GameData"}))
        << "the records left unsaved are named at the end";

    // The public scramble calls still answer each time.
    log->Clear();
    EXPECT_EQ(Store().SimpleDecrypt("abc"), "");
    EXPECT_TRUE(log->Has(LogType::Error, failure));
    std::string bytes = "abc";
    // On failure the call returns false and leaves the caller's bytes as they were.
    EXPECT_FALSE(Store().SimpleEncrypt(bytes));
    EXPECT_EQ(bytes, "abc");
}

TEST_F(SaveStoreTest, SetupLogsItsSettingsAndWarnsAboutWhatItCannotChange) {
    Store().Setup("main", dir, true, DataSaveType::Preferences);
    EXPECT_TRUE(log->Has(LogType::Log, "[FileDataHandler] [Info] Setup: main, " + dir + ", True, Preferences"));
    EXPECT_EQ(log->CountOfType(LogType::Warning), 0u);

    // Both records are read before the second Setup, which then names them in the order they were
    // read.
    Data<GameData>::Instance();
    Data<AudioData>::Instance();
    Store().Setup("p2", dir, false, DataSaveType::File);
    EXPECT_EQ(log->CountContaining(LogType::Warning,
                                   "[FileDataHandler] [Warning] Setup: profile 'p2' is used to probe and delete records "
                                   "only; records are always saved under 'main'"),
              1u);
    EXPECT_TRUE(log->Has(LogType::Warning,
                         "[FileDataHandler] [Warning] Setup: the store mode changes from Preferences to File after "
                         "these records were read: GameData, AudioData. They stay as they were read until they are "
                         "loaded again."));
    // The settings do take the new profile, although the warning says that saves still go under
    // 'main'.
    EXPECT_EQ(Store().Current().profileId, "p2");
    EXPECT_EQ(FileDataHandler::StaticSettings().saveType, DataSaveType::File);
}

TEST_F(SaveStoreTest, LoadStaticUsesTheStaticSettings) {
    Data<GameData>::Instance().SetFirstOpen(true);
    auto loaded = Data<GameData>::LoadData("main");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->FirstOpen());
    // LoadData returns an object of its own and does not replace the cached record.
    EXPECT_NE(loaded.get(), &Data<GameData>::Instance());
    // An empty key still gives a usable record with default values: FirstOpen is false here
    // although the stored one is true.
    auto fresh = FileDataHandler::LoadStatic<GameData>("", "main");
    EXPECT_TRUE(log->Has(LogType::Error, "LoadStatic: key is null or empty"));
    EXPECT_FALSE(fresh->FirstOpen());
}

TEST_F(SaveStoreTest, ReplacedInstancesStayValidForHoldersOfTheOldOne) {
    Data<GameData>::Instance().SetFirstOpen(true);
    GameData& held = Data<GameData>::Instance();
    Data<GameData>::Instance().Load();  // replaces the cached record with the stored one
    // The two addresses can differ only if the old object is still alive beside the new one, so a
    // reference taken before Load() does not dangle.
    EXPECT_NE(&held, &Data<GameData>::Instance());
    EXPECT_TRUE(held.FirstOpen());
    EXPECT_TRUE(log->Has(LogType::Log, std::string("[default] [Debug] Load data GameData from ") + kFreshGameData));
}

TEST_F(SaveStoreTest, InvalidUtf8BecomesReplacementCharacters) {
    // Valid two-byte text passes unchanged. The 'z' ends the hex escape; a letter from a to f
    // there would be read as part of it.
    EXPECT_EQ(FileDataHandler::ToValidUtf8("a\xC3\xA9z"), "a\xC3\xA9z");
    EXPECT_EQ(FileDataHandler::ToValidUtf8("\xFF"), "\xEF\xBF\xBD");
    EXPECT_EQ(FileDataHandler::ToValidUtf8("\xE2\x82"), "\xEF\xBF\xBD") << "a cut sequence is one replacement";
    // A surrogate is not allowed in UTF-8: after ED the next byte may go up to 9F, so A0 does not
    // continue it and the three bytes are replaced one by one. The cut sequence above is a correct
    // beginning, so it counts as one.
    EXPECT_EQ(FileDataHandler::ToValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "surrogate";
    // C0 cannot start any sequence, and AF alone is a continuation byte without a start, hence two
    // replacements.
    EXPECT_EQ(FileDataHandler::ToValidUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "overlong";
    EXPECT_EQ(FileDataHandler::ToValidUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}

}  // namespace
