/*
 * Pins down the level record: its exact stored text, when reading or changing it creates a level's
 * entry, and how many saves each action costs. Tests reach the record through Level() and count
 * with Saves(). Some getters create an entry and save, so a test that measures one step first lets
 * the entry come into being and notes the count. Restart separates what was stored from what was
 * only cached.
 */
#include <gtest/gtest.h>

#include "core/data/GameLevelData.h"
#include "tests/support/DataTestFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

// Describes level 1 as the game creates it. The check point index of -1 means none reached,
// whereas an entry read from text without that member gets 0.
const std::string kFreshEntry =
    R"({"levelId":1,"playCount":0,"victoryCount":0,"loseCount":0,"deadCount":0,"reviveCount":0,"skipCount":0,)"
    R"("replayCount":0,"score":0,"bestScore":0,"star":0,"checkPointIndex":-1,"completeTime":0.0,)"
    R"("currentPlayingTime":0.0,"checkPointInfoList":[],"collectedPickupIds":[]})";

// Counts the saves of the level record (debug mode tracks each one).
class GameLevelDataTest : public DataTests::DebugFileStoreTest {
protected:
    using DebugFileStoreTest::Saves;
    // Needs the using line above it: an overload declared here would otherwise hide the base's
    // Saves(key).
    static int Saves() { return Saves("GameLevelData"); }
    // Looked up again on every call, so it also gives the right object after a restart has dropped
    // the earlier one.
    GameLevelData& Level() { return Data<GameLevelData>::Instance(); }
};

TEST_F(GameLevelDataTest, FreshRecordIsStoredWithAllSeventeenMembersInOneSave) {
    Level().Save();
    EXPECT_EQ(StoredText("GameLevelData"),
              R"({"LastSavedTime":639028548000000000,"IsDirty":false,"LoseStreak":0,"WinStreak":0,"CurrentLevel":1,)"
              R"("LevelUnlocked":1,"DictLevelPlayInfoData":{"1":)" + kFreshEntry +
                  R"(},"CheckPointIndex":-1,"CompleteTime":0.0,"CurrentPlayingTime":0.0,"DeadCount":0,)"
                  R"("Key":"GameLevelData","_currentLevel":1,"_levelUnlocked":1,"_loseStreak":0,"_winStreak":0,)"
                  R"("_dictLevelPlayInfoData":{"1":)" + kFreshEntry + "}}");
    // Those members are CheckPointIndex, CompleteTime, CurrentPlayingTime and DeadCount, which
    // belong to the current level's entry. The map is member 7 and already shows entry 1, so the
    // entry has to exist before the map is written.
    EXPECT_EQ(Saves(), 1) << "writing members 8 to 11 must not save again from inside the save";
    EXPECT_TRUE(Level().IsHasLevelPlayInfoData(1));
}

TEST_F(GameLevelDataTest, ReadingTheCheckPointOfANewLevelMakesItsEntryAndSaves) {
    EXPECT_EQ(Level().CheckPointIndex(), -1);
    EXPECT_EQ(Saves(), 1);
    // With false the lookup does not create an entry, so a result here proves that the getter
    // above made it.
    auto entry = Level().GetLevelPlayInfoData(1, false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->levelId, 1);
    // The second check confirms that the failed lookup left nothing behind for level 7.
    EXPECT_EQ(Level().GetLevelPlayInfoData(7, false), nullptr);
    EXPECT_FALSE(Level().IsHasLevelPlayInfoData(7));
}

TEST_F(GameLevelDataTest, CurrentLevelRaisesTheUnlockedLevelButNeverLowersIt) {
    Level().SetLevelUnlocked(3);
    Level().SetCurrentLevel(5);
    EXPECT_EQ(Level().LevelUnlocked(), 5);
    // Going back to an earlier level, as in a replay, keeps the unlocked level at 5.
    Level().SetCurrentLevel(2);
    EXPECT_EQ(Level().LevelUnlocked(), 5);
    Level().SetLevelUnlocked(1);
    EXPECT_EQ(Level().LevelUnlocked(), 1) << "its own setter may lower it";
}

TEST_F(GameLevelDataTest, PickupsAreListedOnceAndOnlyChangesSave) {
    Level().MarkPickupCollected("gem_1");
    // Noted after the first pickup, because that call also creates the level's entry. The repeated
    // and the empty id must then add no save.
    const int afterFirst = Saves();
    Level().MarkPickupCollected("gem_1");
    Level().MarkPickupCollected("");
    EXPECT_EQ(Saves(), afterFirst);
    EXPECT_EQ(Level().GetCollectedPickupIds(), std::vector<std::string>{"gem_1"});
    EXPECT_TRUE(Level().IsPickupCollected("gem_1"));
    // Ids are compared with case, unlike the member names of a stored record.
    EXPECT_FALSE(Level().IsPickupCollected("GEM_1"));
    EXPECT_FALSE(Level().IsPickupCollected(""));

    Level().ClearCollectedPickups();
    EXPECT_EQ(Saves(), afterFirst + 1);
    Level().ClearCollectedPickups();
    EXPECT_EQ(Saves(), afterFirst + 1) << "clearing an empty list does not save";
}

TEST_F(GameLevelDataTest, CheckPointCountersStartAtOneReplayAndNoLoss) {
    Level().CheckPointIndex();  // the level entry exists
    const int saves = Saves();
    // Replays count from 1 and losses from 0, so one added replay gives 2 and one added loss gives
    // 1.
    EXPECT_EQ(Level().GetCheckPointReplayCount(4), 1);
    EXPECT_EQ(Saves(), saves) << "a check-point entry made by a getter is not saved";
    // The getter did add an entry in memory; it reaches storage with the next save.
    EXPECT_EQ(Level().GetLevelPlayInfoData(1, false)->checkPointInfoList.size(), 1u);

    Level().AddCheckPointLoseCount(6);
    EXPECT_EQ(Level().GetCheckPointLoseCount(6), 1);
    Level().AddCheckPointReplayCount(6);
    EXPECT_EQ(Level().GetCheckPointReplayCount(6), 2);
    // Only the two Add calls save, one each. The first also creates the entry for check point 6,
    // and the getters between them add nothing.
    EXPECT_EQ(Saves(), saves + 2);

    // The current check point (-1 until one is reached) is an entry of its own.
    Level().AddCurrentCheckPointLoseCount();
    EXPECT_EQ(Level().GetCheckPointLoseCount(-1), 1);
    // Moves the current check point to 6, so the next line reads the replay count of 2 built up
    // above.
    Level().SetCheckPointIndex(6);
    EXPECT_EQ(Level().GetCurrentCheckPointReplayCount(), 2);
}

TEST_F(GameLevelDataTest, StoredRecordWithoutTheCurrentLevelsEntryGetsItOnFirstRead) {
    StoreText("GameLevelData", R"({"_currentLevel":2,"_levelUnlocked":2,"_dictLevelPlayInfoData":{}})");
    // Loading takes the empty map as it is; the DeadCount getter below then adds the entry and
    // accounts for the single save.
    EXPECT_FALSE(Level().IsHasLevelPlayInfoData(2));
    EXPECT_EQ(Level().DeadCount(), 0);
    EXPECT_TRUE(Level().IsHasLevelPlayInfoData(2));
    EXPECT_EQ(Saves(), 1);
}

TEST_F(GameLevelDataTest, TheLaterMembersDecideAndEntriesAreReadThroughTheirConstructor) {
    // The text names each value twice, as a property and as an underscored field. The fields come
    // later and win, so the level is 3, and the maps are not merged: level 9 is gone.
    StoreText("GameLevelData",
              R"({"CurrentLevel":9,"DictLevelPlayInfoData":{"9":{}},"_currentLevel":3,)"
              R"("_dictLevelPlayInfoData":{"3":{"levelId":3,"deadCount":2,"checkPointInfoList":[{"loseCount":4}]}}})");
    EXPECT_EQ(Level().CurrentLevel(), 3);
    EXPECT_FALSE(Level().IsHasLevelPlayInfoData(9));
    auto entry = Level().GetLevelPlayInfoData(3, false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->deadCount, 2);
    // This differs from the -1 of an entry the game creates, so a stored text lacking the member
    // does not mean that no check point was reached.
    EXPECT_EQ(entry->checkPointIndex, 0) << "a missing constructor member passes 0";
    ASSERT_EQ(entry->checkPointInfoList.size(), 1u);
    EXPECT_EQ(entry->checkPointInfoList[0].checkPointIndex, 0);
    EXPECT_EQ(entry->checkPointInfoList[0].replayCount, 1) << "not a constructor member: its default stays";
    EXPECT_EQ(entry->checkPointInfoList[0].loseCount, 4);
}

TEST_F(GameLevelDataTest, HeldEntriesStayValidAcrossInsertsAndAReplacedMap) {
    // Moves the current level away from 1. The current level's entry is re-created when it is
    // missing, so with level 1 current, entry 1 could return after the map is emptied.
    Level().SetCurrentLevel(100);
    auto held = Level().GetLevelPlayInfoData(1, true);
    // Adds 38 more entries, enough to disturb a container that kept its values in place.
    for (int level = 2; level < 40; ++level) Level().GetLevelPlayInfoData(level, true);
    Level().SetDictLevelPlayInfoData({});
    held->victoryCount = 3;  // still a live object, no longer in the record
    EXPECT_EQ(held->victoryCount, 3);
    EXPECT_FALSE(Level().IsHasLevelPlayInfoData(1));
    Level().SetLevelPlayInfoData(1, held);
    // Compares pointers: the record takes the held object itself, with its victory count, and
    // makes no copy.
    EXPECT_EQ(Level().GetLevelPlayInfoData(1, false), held);
    Level().RemoveLevelPlayInfoData(1);
    const int saves = Saves();
    Level().RemoveLevelPlayInfoData(1);
    EXPECT_EQ(Saves(), saves) << "removing a missing entry does not save";
}

TEST_F(GameLevelDataTest, ProgressSurvivesARestart) {
    Level().SetCurrentLevel(2);
    Level().SetWinStreak(4);
    // The quotes have to be escaped in the stored text and restored on reading.
    Level().MarkPickupCollected("coin \"7\"");
    Level().AddCheckPointReplayCount(3);
    Level().SetCompleteTime(12.5f);
    Level().SetCurrentPlayingTime(0.1f);
    const std::string text = StoredText("GameLevelData");
    // The float is written in its short form and not as the double nearest to it, 0.10000000149,
    // and it still reads back as exactly 0.1f below.
    EXPECT_NE(text.find("\"currentPlayingTime\":0.1,"), std::string::npos) << text;

    Restart();
    GameLevelData& level = Data<GameLevelData>::Instance();
    EXPECT_EQ(level.CurrentLevel(), 2);
    EXPECT_EQ(level.WinStreak(), 4);
    EXPECT_TRUE(level.IsPickupCollected("coin \"7\""));
    EXPECT_EQ(level.GetCheckPointReplayCount(3), 2);
    EXPECT_EQ(level.CompleteTime(), 12.5f);
    EXPECT_EQ(level.CurrentPlayingTime(), 0.1f);
    // Loading and writing again gives the same bytes, so the round trip neither loses a member nor
    // alters the saved time.
    EXPECT_EQ(SerializeFieldContractResolver::Serialize(level), text);
}

}  // namespace
