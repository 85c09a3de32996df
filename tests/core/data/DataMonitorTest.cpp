/*
 * Starts scenes that hold a DataMonitor and checks how it sets up the record store, seeds missing
 * records and shares its objects with Data<T>. LoadMonitorScene builds the component and applies
 * its JSON settings while the scene is being made, so the settings are in place before the
 * monitor's creation step uses them. Tests then read through Data<T>::Instance(), and call Restart
 * where the stored state has to be told from the cached one.
 */
#include <gtest/gtest.h>

#include "core/data/DataMonitor.h"
#include "engine/io/Preferences.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

// Reads a record in its own creation step, as the game's components do.
struct AudioReader : Component {
    static constexpr const char* kTypeName = "AudioReader";
    // Static, so the value can be read without holding the component. The -1 means that the
    // creation step has not run, as no volume is negative.
    static inline float seen = -1;
    void OnCreate() override { seen = Data<AudioData>::Instance().MasterVolume(); }
};

class DataMonitorTest : public DataTests::DataStoreTest {
protected:
    // Loads a scene holding one DataMonitor with the given scene settings.
    DataMonitor& LoadMonitorScene(const std::string& name, const std::string& settings,
                                  LoadMode mode = LoadMode::Single, bool readerFirst = false) {
        DataMonitor* made = nullptr;
        LoadScene(
            name,
            [&](Scene& s) {
                // Made ahead of the monitor on purpose: if creation order alone decided, the
                // reader would run first.
                if (readerFirst) s.CreateObject("Reader").AddComponent<AudioReader>();
                auto& monitor = s.CreateObject("DataMonitor").AddComponent<DataMonitor>();
                // Settings are read under the Scene profile, as component data, and not under the
                // Record profile used for saved records.
                Serial::ReadContext ctx(Serial::Profile::Scene);
                auto json = Serial::ParseJson(settings);
                ASSERT_TRUE(json);
                ASSERT_TRUE(Serial::ReadObject(monitor, *json, ctx)) << ctx.error();
                made = &monitor;
            },
            mode);
        return *made;
    }
    // Counts by the wording of the log line, so a change to that message has to be repeated here.
    std::size_t SetupLines() const { return log->CountContaining(LogType::Log, "[FileDataHandler] [Info] Setup: "); }
};

// The values differ from the fresh ones, for example a volume of 0.5 against 1 and level 3 against
// 1, so a read tells a seed from a default. The empty resource object still has to produce a
// stored record.
const char* const kSeeds = R"({"_getDefaultFromMonitor":true,"_saveType":"File",
    "_gameLevelData":{"_currentLevel":3,"_levelUnlocked":3},"_timeBasedResourceGameData":{},
    "_gameData":{"isRated":true},"_skinCharacterData":{"curentIdHair":2},"_audioData":{"masterVolume":0.5},
    "_vibrationData":{"vibrate":false}})";

TEST_F(DataMonitorTest, FirstStartSeedsEveryMissingRecordWithTheSceneValues) {
    DataMonitor& monitor = LoadMonitorScene("S", kSeeds);
    for (const char* key : {"GameLevelData", "TimeBasedResourceGameData", "GameData", "SkinCharacterData", "AudioData",
                            "VibrationData"})
        EXPECT_TRUE(Exists(BinPath(key))) << key;
    EXPECT_EQ(Data<GameLevelData>::Instance().CurrentLevel(), 3);
    // Compares addresses: the monitor and Data<T> must hold one object, or a change through one
    // would be missing from the other.
    EXPECT_EQ(monitor.GameLevel().get(), &Data<GameLevelData>::Instance()) << "the seed is the cached record";
    EXPECT_EQ(monitor.Audio().get(), &Data<AudioData>::Instance());
    EXPECT_TRUE(DataMonitor::AllDataLoaded());
    EXPECT_EQ(DataMonitor::Instance().get(), &monitor);
    EXPECT_EQ(monitor.MonitorInfo, &DataMonitorInfo::Instance());

    // No scene is loaded after this, so the values below can only come from storage.
    Restart();
    EXPECT_TRUE(Data<GameData>::Instance().IsRated());
    EXPECT_EQ(Data<SkinCharacterData>::Instance().CurentIdHair(), 2);
    EXPECT_FALSE(Data<VibrationData>::Instance().Vibrate());
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 0.5f);
}

// The settings carry a volume of 0.5 but leave out _getDefaultFromMonitor, so the value is ignored
// and the getter returns the fresh 1.
TEST_F(DataMonitorTest, WithoutSeedingNothingIsWrittenUntilASetterRuns) {
    LoadMonitorScene("S", R"({"_saveType":"File","_audioData":{"masterVolume":0.5}})");
    EXPECT_FALSE(Exists(dir + "/main"));
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 1.0f);
}

TEST_F(DataMonitorTest, StoredRecordsAreNeverOverwrittenBySeeds) {
    // The setter saves at once, so the record is already stored when the scene brings its seed of
    // 0.5.
    Data<AudioData>::Instance().SetMasterVolume(0.8f);
    Restart();
    LoadMonitorScene("S", kSeeds);
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 0.8f);
    EXPECT_TRUE(Data<GameData>::Instance().IsRated()) << "the missing ones are seeded";
}

// The store probes another profile than the one records are saved under; seeding must not
// take the player's records for missing at every start.
TEST_F(DataMonitorTest, AnotherProfileDoesNotReseedThePlayersRecords) {
    const std::string settings = R"({"_getDefaultFromMonitor":true,"_profileId":"p2","_saveType":"File",
                                     "_audioData":{"masterVolume":0.5}})";
    LoadMonitorScene("S", settings);
    EXPECT_TRUE(Exists(BinPath("AudioData")));
    EXPECT_EQ(log->CountContaining(LogType::Warning, "records are always saved under 'main'"), 1u);
    // If the second start took the record for missing, the seed would turn this 0.8 back into 0.5.
    Data<AudioData>::Instance().SetMasterVolume(0.8f);

    Restart();
    LoadMonitorScene("S", settings);
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 0.8f);
    // The earlier check could be met by the cache alone; this one, without a scene, shows that
    // storage still holds 0.8.
    Restart();
    EXPECT_EQ(Data<AudioData>::Instance().MasterVolume(), 0.8f);
}

TEST_F(DataMonitorTest, ASecondMonitorDestroysItselfWithoutASecondSetup) {
    DataMonitor& first = LoadMonitorScene("A", R"({"_saveType":"File"})");
    // Loaded additively so that the first monitor stays alive. Its save type differs, which makes
    // a second setup visible in the store's current settings as well as in the log count.
    DataMonitor& second = LoadMonitorScene("B", R"({"_saveType":"Preferences","_debug":true})", LoadMode::Additive);
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(DataMonitor::Instance().get(), &first);
    EXPECT_EQ(SetupLines(), 1u);
    EXPECT_EQ(FileDataHandler::Instance().Current().saveType, DataSaveType::File);
    // Runs a frame with the destroyed monitor still around, to exercise its removal.
    Frames(1);
}

TEST_F(DataMonitorTest, TheStoreIsSetUpBeforeOtherComponentsReadRecords) {
    // Stored before the scene loads. The reader gets 0.25 only if the store is ready by the time
    // its creation step runs.
    Preferences::SetString(RecordPath("AudioData"), R"({"masterVolume":0.25})");
    AudioReader::seen = -1;
    LoadMonitorScene("S", R"({})", LoadMode::Single, /*readerFirst=*/true);  // default mode: Preferences
    EXPECT_EQ(AudioReader::seen, 0.25f);
    EXPECT_EQ(log->CountOfType(LogType::Warning), 0u);
    // The negative order is what puts the monitor ahead of components created before it.
    EXPECT_EQ(RecordOf<DataMonitor>().executionOrder, -1000);
}

TEST_F(DataMonitorTest, DeleteAllDataRemovesTheConfiguredProfile) {
    DataMonitor& monitor = LoadMonitorScene("S", kSeeds);
    monitor.DeleteAllData();
    EXPECT_FALSE(Exists(dir + "/main"));
    // Deleting clears storage but not the records in memory, so saving writes them back. That is
    // why the seeded isRated is still true at the end.
    monitor.SaveAllData();
    EXPECT_TRUE(Exists(BinPath("GameData")));
    monitor.LoadAllData();
    EXPECT_EQ(monitor.Game().get(), &Data<GameData>::Instance());
    EXPECT_TRUE(Data<GameData>::Instance().IsRated());
}

}  // namespace
