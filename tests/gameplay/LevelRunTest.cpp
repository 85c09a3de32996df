// The level run on the course: the steps on "Dead", "Revive" and "Victory" in their order, the
// saved play information, the mended faults, and time scale 0.
#include <gtest/gtest.h>

#include "core/data/GameLevelData.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/ui/UISystem.h"
#include "engine/core/Application.h"
#include "engine/time/Time.h"
#include "gameplay/CheckPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/ui/MenuInGame.h"
#include "shell/PopupVictory.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;
using Vankit::Core::GameLevelData;

// Records, at each level end, what the saved record and the level controller held at that moment.
class SnapshotTracking : public TestSupport::RecordingLevelTracking {
public:
    std::vector<std::string> snapshots;
    void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success, int playIndex,
                              int loseIndex, float durationPlay, const std::string& loseBy) override {
        // The base class records its line first, so the tests can compare both the reported text
        // and the snapshot of one level end.
        RecordingLevelTracking::TrackingLevelEndGame(level, mode, reason, success, playIndex, loseIndex, durationPlay,
                                                     loseBy);
        // Read inside the report, because later steps of the same event may change the record; a
        // look after the dispatch could not show the order.
        auto& r = GameLevelData::Instance();
        snapshots.push_back(Engine::Format("dead {0} loseStreak {1} checkPointIndex {2}", r.DeadCount(), r.LoseStreak(),
                                           r.CheckPointIndex()));
    }
};

class LevelRunTest : public TestSupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Reports now go to snap, which is why Lines() reads from it and not from the tracking of
        // the base fixture. The address stays valid as long as the fixture object lives.
        Vankit::Core::LevelTracking::SetLevelTracking(&snap);
    }
    Player::PlayerController& ThePlayer() { return *world().FindFirstOfType<Player::PlayerController>(); }
    // Searching backwards from position 0 can match just the start of a line. The lines keep the
    // order in which they were recorded, so back() is the latest report.
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : snap.lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    SnapshotTracking snap;
};

TEST_F(LevelRunTest, FirstStartSavesTheEntryAndReportsLevelOne) {
    // Set before the course loads, since the manager takes over the mode when it starts.
    GameTreeManager::gameMode = TrackingParamCustom::GameModeName::mode_1;
    LoadCourse();
    Frames(2);
    ASSERT_EQ(Lines("level_start_game").size(), 1u);
    EXPECT_EQ(Lines("level_start_game")[0], "level_start_game 1 mode_1 1 0");
    EXPECT_EQ(snap.LocationStart(), TrackingParamCustom::LocationStartType::gameplay);
    auto entry = GameLevelData::Instance().GetLevelPlayInfoData(1, false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->playCount, 1);
    // The index is -1 until a check point is reached; the first one has index 0.
    EXPECT_EQ(entry->checkPointIndex, -1);
    EXPECT_EQ(GameTreeManager::I()->gameModeName, TrackingParamCustom::GameModeName::mode_1);
}

TEST_F(LevelRunTest, DeathStepsRunInBusOrderAndTheReviveFollowsOneSecondLater) {
    GameTreeManager::gameMode = TrackingParamCustom::GameModeName::mode_1;
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    auto level = LevelController::Instance();
    // A known play time of 5 makes the order visible: the level end has to report 5, and the value
    // has to be 0 afterwards.
    level->SetPlayTimeCheckPoint(5);
    EXPECT_FLOAT_EQ(player.TakeDamage(30), 30);
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 70);
    // The damage is cut to what is left: 100 - 30 leaves 70, so a hit of 500 applies 70.
    EXPECT_FLOAT_EQ(player.TakeDamage(500), 70);
    EXPECT_TRUE(player.IsDead());
    EXPECT_FLOAT_EQ(player.TakeDamage(10), 0) << "a second hit on a dead player applies nothing";
    // The level controller ran first: the death count and streaks were saved before the manager's level end.
    ASSERT_EQ(snap.snapshots.size(), 1u);
    EXPECT_EQ(snap.snapshots[0], "dead 1 loseStreak 1 checkPointIndex -1");
    // Reported before the player zeroes the check point's play time (after its dispatch returns).
    EXPECT_EQ(Lines("level_end_game").back(), "level_end_game 1 mode_1 lose False 1 1 5 null");
    EXPECT_EQ(level->DeadCount(), 1);
    EXPECT_FLOAT_EQ(level->PlayTimeCheckPoint(), 0);
    // The tag is dropped on death, so triggers that look for "Player" pass over the body until the
    // revive restores it.
    EXPECT_EQ(player.gameObject().tag(), "Untagged");
    EXPECT_TRUE(player.IsInvoking("Revive"));
    // At 60 frames a second the revive is due after 60. The player must still be dead at 59 and
    // alive at 61, which leaves room for rounding in the summed time.
    Frames(59);
    EXPECT_TRUE(player.IsDead());
    Frames(2);
    EXPECT_FALSE(player.IsDead());
    EXPECT_EQ(player.gameObject().tag(), "Player");
    EXPECT_EQ(Lines("level_start_game").back(), "level_start_game 1 mode_1 2 1");
    // Starts made before any check point are kept under index -1. The first start and the one
    // after the revive make 2.
    EXPECT_EQ(GameLevelData::Instance().GetLevelPlayInfoData(1, false)->GetCheckPointInfo(-1, false)->replayCount, 2);
}

TEST_F(LevelRunTest, NoReviveWhileTimeStandsStill) {
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    player.TakeDamage(1000);
    // The revive delay runs on scaled time, so 180 frames at scale 0 do not use up any of it. Once
    // time runs again the full second is still to come.
    Engine::Time::SetTimeScale(0);
    Frames(180);
    EXPECT_TRUE(player.IsDead());
    Engine::Time::SetTimeScale(1);
    Frames(61);
    EXPECT_FALSE(player.IsDead());
}

TEST_F(LevelRunTest, NegativeDamageAppliesNothing) {
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    int raised = 0;
    // The event is raised for both calls although the health stays at 100, so a listener must not
    // take it as proof of a change.
    player.OnHealthChanged.Add([&](float current, float max) {
        ++raised;
        EXPECT_FLOAT_EQ(current, 100);
        EXPECT_FLOAT_EQ(max, 100);
    });
    // Negative damage does not act as healing, and the amount reported as applied is 0.
    EXPECT_FLOAT_EQ(player.TakeDamage(-50), 0);
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(player.TakeDamage(0), 0);
    EXPECT_EQ(raised, 2);
}

TEST_F(LevelRunTest, VictoryStepsResetThePlayInformationAndShowThePopupAfterTheInterstitial) {
    GameTreeManager::gameMode = TrackingParamCustom::GameModeName::mode_1;
    LoadCourse();
    // Thirty frames give half a second of play, the 0.5 expected below in the level end report and
    // in the completion time.
    Frames(30);
    auto& player = ThePlayer();
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Victory);
    auto manager = GameTreeManager::I();
    EXPECT_EQ(manager->gameplayStatus, Vantor::Manager::eGamePlayState::victory);
    EXPECT_TRUE(player.IsVictory());
    EXPECT_TRUE(player.Rigidbody()->isKinematic());
    EXPECT_TRUE(GameTreeManager::isNewRecordTime);
    EXPECT_EQ(Lines("level_end_game").back().rfind("level_end_game 1 mode_1 none True 1 0 0.5", 0), 0u);
    // The progress of the run is cleared (check point, deaths, check point list), while the win
    // count and the completion time stay.
    auto entry = GameLevelData::Instance().GetLevelPlayInfoData(1, false);
    EXPECT_EQ(entry->checkPointIndex, -1);
    EXPECT_EQ(entry->deadCount, 0);
    EXPECT_EQ(entry->victoryCount, 1);
    EXPECT_TRUE(entry->checkPointInfoList.empty());
    EXPECT_NEAR(entry->completeTime, 0.5f, 1e-5f);
    EXPECT_EQ(GameLevelData::Instance().CurrentLevel(), 1) << "the same mode starts again";
    // A second victory is ignored.
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Victory);
    EXPECT_EQ(GameLevelData::Instance().GetLevelPlayInfoData(1, false)->victoryCount, 1);
    EXPECT_TRUE(ads.lines.empty());
    // The interstitial is requested about a second after the victory, not during the dispatch, so
    // the list was still empty just before this.
    Frames(61);
    ASSERT_EQ(ads.lines.size(), 1u);
    EXPECT_EQ(ads.lines[0], "interstitial none True");
    auto ui = Vankit::UISystem::UISystem::Instance();
    // The menu stays up until the interstitial answers, so the switch to the popup hangs on that
    // callback.
    EXPECT_TRUE(ui->IsShowing<Palewick::UI::MenuInGame>());
    // The popup has to follow an answer of false as well, or the player would be left without a
    // way on from the victory.
    ads.Answer(false);
    Frames(60);  // the menu's hide animation
    EXPECT_FALSE(ui->IsShowing<Palewick::UI::MenuInGame>());
    EXPECT_TRUE(ui->IsShowing<Palewick::PopupVictory>());
    EXPECT_TRUE(manager->ImmersiveCanvas->activeSelf());
}

TEST_F(LevelRunTest, QuitAfterVictoryStillAddsALoseToTheLevelStart) {
    GameTreeManager::gameMode = TrackingParamCustom::GameModeName::mode_1;
    LoadCourse();
    Frames(2);
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Victory);
    world().Quit();
    // Quitting reports a second level end after the one for the victory. The duration is that of
    // the two frames played, 2/60 of a second as a float.
    EXPECT_EQ(Lines("level_end_game").back(), "level_end_game 1 mode_1 quit False 1 1 0.033333335 null");
    EXPECT_EQ(GameLevelData::Instance().GetLevelPlayInfoData(1, false)->GetCheckPointInfo(-1, false)->loseCount, 1);
}

TEST_F(LevelRunTest, ADeadPlayerIsRefusedByTheVictoryZoneAndCountsAfterTheRevive) {
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    auto* zone = world().FindFirstOfType<VictoryZone>();
    ASSERT_NE(zone, nullptr);
    player.TakeDamage(1000);
    // Puts back the tag that death removed, so that the zone's tag test passes and the health test
    // is what decides.
    player.gameObject().SetTag("Player");  // even a collider that still had the tag: the health test refuses
    zone->OnTriggerEnter(*player.GetComponent<Engine::Collider>());
    // The refused entry must not use up the zone, since it has to react to the same player after
    // the revive.
    EXPECT_FALSE(zone->_triggered);
    // Returns to the state that death left, so the "Player" tag needed below comes from the revive
    // and not from the test.
    player.gameObject().SetTag("Untagged");
    Frames(61);
    zone->OnTriggerEnter(*player.GetComponent<Engine::Collider>());
    EXPECT_TRUE(zone->_triggered);
    EXPECT_EQ(GameTreeManager::I()->gameplayStatus, Vantor::Manager::eGamePlayState::victory);
}

// No course is loaded, so there is no player to find. Both calls below need one, yet together they
// may log the error just once.
TEST_F(LevelRunTest, ALevelControllerWithoutAPlayerLogsOnceAndPlacesNothing) {
    auto level = LevelController::Instance();  // made on a new object, as a death or a popup would
    ASSERT_TRUE(level);
    EXPECT_EQ(level->PlayerRevivePos(), Engine::Vector3::zero);
    level->DeadEventRegisterListener();
    level->RevivePlayer();
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "[LevelController] No player is assigned"), 1u);
    // Still zero after both calls: no revive place was made up from a player that is not there.
    EXPECT_EQ(level->PlayerRevivePos(), Engine::Vector3::zero);
}

}  // namespace
