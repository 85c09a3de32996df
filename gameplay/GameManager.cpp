/*
 * Drives one level run through its states and keeps the saved level record in step with it.
 * Victory, Lose, PauseGame and ResumeGame events arrive on the bus, listeners forward them to
 * virtual operations, and those set gameplayStatus, schedule a popup by name and send the
 * tracking. GameTreeManager adds per-check-point counts on top, reaching the current entry through
 * CurrentEntry and writing changes back through SaveLevelPlayData. SetUpStart has to load
 * levelPlayData before play begins. The selected mode and the new-record flag are static, so they
 * outlive a scene.
 */
#include "gameplay/GameManager.h"

#include "analytics/TrackingManager.h"
#include "core/services/IAdWrapperPort.h"
#include "core/audio/AudioServer.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/services/ILevelTracking.h"
#include "core/ui/UISystem.h"
#include "engine/core/EnumNames.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/SceneCodecs.h"
#include "gameplay/LevelController.h"
#include "gameplay/ui/MenuInGame.h"
#include "shell/PopupVictory.h"

namespace Vantor::Manager {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;
using Vankit::Core::GameLevelData;
using Vankit::Core::LevelTracking;

GameManager::GameModeName GameManager::gameMode = GameManager::GameModeName::none;

namespace {
// Runs during static initialisation and only registers the inner lambda, which puts both statics
// back to their starting values when the process state is reset. Without it a mode or record flag
// from an earlier session in the same process would carry over.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::ProcessState::Register("Palewick.GameManager.statics", [] {
        GameManager::gameMode = GameManager::GameModeName::none;
        Palewick::GamePlay::GameTreeManager::isNewRecordTime = false;
    });
    return true;
}();
}  // namespace

// States such as none, pause and revive pass, which is why CheckRevive can still call Lose after
// it has set the revive state.
bool GameManager::CanCheckGameplay() const {
    return gameplayStatus != eGamePlayState::victory && gameplayStatus != eGamePlayState::lose;
}

// Writes the static as well as the field, so a manager in the next scene whose gameModeName is
// none picks the mode up in SetUpStart.
void GameManager::SetGameMode(GameModeName value) {
    gameModeName = value;
    gameMode = value;
}

// Subscribes before SetUpStart, because that may start play at once and events raised from then on
// must find their listeners.
void GameManager::OnStart() {
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventConstants::Victory, this, &GameManager::VictoryEventRegisterListener);
    bus.AddListener(EventConstants::Lose, this, &GameManager::LoseEventRegisterListener);
    bus.AddListener(EventConstants::PauseGame, this, &GameManager::PauseGameEventRegisterListener);
    bus.AddListener(EventConstants::ResumeGame, this, &GameManager::ResumeGameEventRegisterListener);
    SetUpStart();
}

void GameManager::OnDestroyed() {
    // A duplicate leaves the bus alone. For the real instance the removals mirror the additions in
    // OnStart, so that the bus keeps no pointer to a destroyed object.
    if (IsDuplicate()) return;
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventConstants::Victory, this, &GameManager::VictoryEventRegisterListener);
    bus.RemoveListener(EventConstants::Lose, this, &GameManager::LoseEventRegisterListener);
    bus.RemoveListener(EventConstants::PauseGame, this, &GameManager::PauseGameEventRegisterListener);
    bus.RemoveListener(EventConstants::ResumeGame, this, &GameManager::ResumeGameEventRegisterListener);
}

// These four take the bus call and pass it to a virtual operation, so a derived manager changes
// the reaction by overriding Victory or Lose and needs no subscription of its own.
void GameManager::VictoryEventRegisterListener() { Victory(); }
void GameManager::LoseEventRegisterListener() { Lose(); }
void GameManager::PauseGameEventRegisterListener() { PauseGame(); }
void GameManager::ResumeGameEventRegisterListener() { ResumeGame(); }

void GameManager::SetUpStart() {
    // A mode set on this component wins and is copied to the static; with none on the component,
    // the static chosen earlier is copied in instead. Afterwards both hold the same value.
    if (gameModeName != GameModeName::none) gameMode = gameModeName;
    else gameModeName = gameMode;
    auto& record = GameLevelData::Instance();
    // The saved record decides the level, so a value of currentLevel set in the scene is
    // overwritten here.
    currentLevel = record.CurrentLevel();
    levelPlayData = record.GetLevelPlayInfoData(currentLevel, true);
    auto& tracking = Vankit::Analytics::TrackingManager::I();
    tracking.Level = currentLevel;
    tracking.PlayMode = Engine::EnumToString(gameMode);
    // Comes last because PlayGame sends the level start and counts the play, which need the mode,
    // level and levelPlayData set above.
    if (playOnStart) PlayGame();
}

void GameManager::PlayGame() {
    // A second call while playing would otherwise count and report the same run twice.
    if (gameplayStatus == eGamePlayState::playing) return;
    gameplayStatus = eGamePlayState::playing;
    TrackingPlaygame();
}

void GameManager::SaveLevelPlayData() {
    if (levelPlayData) GameLevelData::Instance().SetLevelPlayInfoData(currentLevel, levelPlayData);
}

void GameManager::AdvanceLevel() {
    auto& record = GameLevelData::Instance();
    record.SetCurrentLevel(record.CurrentLevel() + 1);  // raises LevelUnlocked too, and saves
}

// The status is set first, so a repeated Victory or a late Lose is dropped by the guard.
// AdvanceLevel moves only the saved record: after winning level 4 the record says 5, while
// currentLevel is still 4 and TrackingVictory stores its counts under 4.
void GameManager::Victory() {
    if (!CanCheckGameplay()) return;
    gameplayStatus = eGamePlayState::victory;
    AdvanceLevel();
    Invoke("ShowVictoryPopup", delayTimeShowVictory);
    TrackingVictory();
}

void GameManager::Lose() {
    if (!CanCheckGameplay()) return;
    gameplayStatus = eGamePlayState::lose;
    Invoke("ShowLosePopup", delayTimeShowLose);
    TrackingLose();
}

void GameManager::PauseGame() {
    if (CanCheckGameplay()) gameplayStatus = eGamePlayState::pause;
}

// Goes to playing from any state but victory and lose. It does not pass through PlayGame, so
// resuming neither counts a new play nor reports a level start.
void GameManager::ResumeGame() {
    if (CanCheckGameplay()) gameplayStatus = eGamePlayState::playing;
}

// With limitRevive on and maxCountShowRevive at 1, the first call raises the count from 0 to 1 and
// schedules the popup. After Revive has set playing again, the next call finds 1 >= 1 and loses
// the run. Calls made while the state is still revive are ignored, so one death cannot use up two
// offers.
void GameManager::CheckRevive() {
    if (gameplayStatus == eGamePlayState::revive) return;
    gameplayStatus = eGamePlayState::revive;
    if (limitRevive) {
        if (currentCountShowRevive >= maxCountShowRevive) {
            Lose();
            return;
        }
        ++currentCountShowRevive;
    }
    Invoke("ShowRevivePopup", delayTimeShowRevive);
}

// The state is playing before the event goes out, so listeners that look at gameplayStatus already
// see a running level.
void GameManager::Revive() {
    gameplayStatus = eGamePlayState::playing;
    EventDispatcher::Instance().Dispatch(EventConstants::Revive);
}

// gameplayStatus is left as it is. As in Victory, currentLevel still names the skipped level, so
// skipCount is stored under that one.
void GameManager::SkipLevel() {
    AdvanceLevel();
    TrackingSkip();
}

void GameManager::ReplayLevel() { TrackingReplay(); }

// Adds to the run's totals, while SetCollectedResources replaces them: with 5 coins held, a value
// of 3 gives 8 here and 3 there. Types other than diamond and coin are ignored by both.
void GameManager::CollectResources(ItemResourceType type, int value) {
    if (type == ItemResourceType::diamond) diamondCollected_ += value;
    else if (type == ItemResourceType::coin) coinCollected_ += value;
}

void GameManager::SetCollectedResources(ItemResourceType type, int value) {
    if (type == ItemResourceType::diamond) diamondCollected_ = value;
    else if (type == ItemResourceType::coin) coinCollected_ = value;
}

void GameManager::TrackingPlaygame() {
    LevelTracking::SetLocationStart(TrackingParamCustom::LocationStartType::gameplay);
    LevelTracking::TrackingLevelStart(gameMode);
    if (levelPlayData) ++levelPlayData->playCount;
    SaveLevelPlayData();
}

void GameManager::TrackingVictory() {
    LevelTracking::TrackingLevelEnd(gameMode, true, LevelFailedReason::none);
    if (levelPlayData) ++levelPlayData->victoryCount;
    SaveLevelPlayData();
}

void GameManager::TrackingLose() {
    LevelTracking::TrackingLevelEnd(gameMode, false, levelFailedReason);
    if (levelPlayData) ++levelPlayData->loseCount;
    SaveLevelPlayData();
}

void GameManager::TrackingSkip() {
    LevelTracking::TrackingLevelEnd(gameMode, true, LevelFailedReason::none);
    if (levelPlayData) ++levelPlayData->skipCount;
    SaveLevelPlayData();
}

// A replay closes the attempt as unsuccessful, with whatever levelFailedReason holds at that
// moment.
void GameManager::TrackingReplay() {
    LevelTracking::TrackingLevelEnd(gameMode, false, levelFailedReason);
    if (levelPlayData) ++levelPlayData->replayCount;
    SaveLevelPlayData();
}

void GameManager::DeclareFields(Engine::Serial::TableBuilder<GameManager>& t) {
    t.Field("playOnStart", &GameManager::playOnStart)
        .Field("delayTimeShowRevive", &GameManager::delayTimeShowRevive)
        .Field("delayTimeShowLose", &GameManager::delayTimeShowLose)
        .Field("delayTimeShowVictory", &GameManager::delayTimeShowVictory)
        .Field("gameModeName", &GameManager::gameModeName)
        .Field("currentLevel", &GameManager::currentLevel)
        .Field("limitRevive", &GameManager::limitRevive)
        .Field("maxCountShowRevive", &GameManager::maxCountShowRevive);
}

// Invoke finds these by string, so each name must match the one used in Victory, Lose or
// CheckRevive exactly.
void GameManager::RegisterOperations() {
    using Op = void (GameManager::*)();
    // The pointers refer to virtual functions, so calling one on a GameTreeManager runs its
    // override, such as its ShowVictoryPopup. The op = op capture copies the pointer into the
    // stored lambda, which outlives the loop variable.
    for (auto [name, op] : {std::pair<const char*, Op>{"ShowVictoryPopup", &GameManager::ShowVictoryPopup},
                            {"ShowLosePopup", &GameManager::ShowLosePopup},
                            {"ShowRevivePopup", &GameManager::ShowRevivePopup}})
        Engine::RecordOf<GameManager>().operations[name] = {
            Engine::OperationArgKind::None,
            [op = op](Engine::Component& c, const Engine::OperationArg&) { (static_cast<GameManager&>(c).*op)(); }};
}

}  // namespace Vantor::Manager

namespace Palewick::GamePlay {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;
using Vankit::Core::GameLevelData;
using Vankit::Core::LevelTracking;
using UserProperties = TrackingParamCustom::UserProperties;

bool GameTreeManager::isNewRecordTime = false;

// s refers to the shared stored slot, so assigning it caches the result for later calls. A found
// object is cached only if it is alive; otherwise the returned reference is not usable, so callers
// test it first.
Engine::Ref<GameTreeManager> GameTreeManager::I() {
    using Store = Vankit::Core::detail::ComponentStore<GameTreeManager, Vankit::Core::detail::SingletonComponentKind>;
    auto& s = Store::Stored();
    if (s.alive()) return s;
    GameTreeManager* found = Store::FindOrCreate();
    if (found && found->alive()) s = Engine::Ref<GameTreeManager>(found);
    return s;
}

void GameTreeManager::ShowImmersiveCanvas() {
    if (auto* canvas = ImmersiveCanvas.get()) canvas->SetActive(true);
}

void GameTreeManager::HideImmersiveCanvas() {
    if (auto* canvas = ImmersiveCanvas.get()) canvas->SetActive(false);
}

void GameTreeManager::OnStart() {
    // The base runs first and loads levelPlayData. With playOnStart set, the level start is also
    // reported inside this call, before the Revive and Dead listeners exist.
    GameManager::OnStart();
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventConstants::Revive, this, &GameTreeManager::ReviveEventRegisterListener);
    bus.AddListener(EventConstants::Dead, this, &GameTreeManager::DeadEventRegisterListener);
}

void GameTreeManager::OnDestroyed() {
    GameManager::OnDestroyed();
    if (IsDuplicate()) return;
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventConstants::Revive, this, &GameTreeManager::ReviveEventRegisterListener);
    bus.RemoveListener(EventConstants::Dead, this, &GameTreeManager::DeadEventRegisterListener);
}

// Reads the saved record and not the component, so the moment at which the saved index changes
// decides which level a tracking event names. Index 0 gives 2.
int GameTreeManager::CheckPointLevel() const { return GameLevelData::Instance().CheckPointIndex() + 2; }

// Loads levelPlayData if it is not there yet, so after this call members may use the pointer
// without testing it. The entry is chosen by levelPlayData->checkPointIndex at the time of the
// call.
Vankit::Core::CheckPointInfoData& GameTreeManager::CurrentEntry() {
    if (!levelPlayData) levelPlayData = GameLevelData::Instance().GetLevelPlayInfoData(currentLevel, true);
    return *levelPlayData->GetCheckPointInfo(levelPlayData->checkPointIndex, true);
}

void GameTreeManager::TrackingPlaygame() {
    LevelTracking::SetLocationStart(TrackingParamCustom::LocationStartType::gameplay);
    // Must precede the playCount increment below, since CurrentEntry is what guarantees that
    // levelPlayData is set.
    const auto& entry = CurrentEntry();
    LevelTracking::TrackingLevelStartGame(CheckPointLevel(), gameMode, entry.replayCount, entry.loseCount);
    ++levelPlayData->playCount;
    SaveLevelPlayData();
    TrackingUserProperties();
}

void GameTreeManager::TrackingUserProperties() {
    auto& record = GameLevelData::Instance();
    LevelTracking::SetUserProperties(UserProperties::current_level, record.CheckPointIndex());
    LevelTracking::SetUserProperties(UserProperties::current_play_mode, gameModeName);
    LevelTracking::SetUserProperties(UserProperties::active_day_n, Vankit::Core::GameData::Instance().ActiveDayN());
    LevelTracking::SetUserProperties(UserProperties::win_streak_n, record.WinStreak());
    LevelTracking::SetUserProperties(UserProperties::lose_streak_n, record.LoseStreak());
    using Connection = TrackingParamCustom::TypeConnection;
    const std::string& reach = Engine::Device::Profile().reachability;
    // Reachability texts other than these three are reported as unknown.
    const Connection connection = reach == "none"      ? Connection::offline
                                  : reach == "carrier" ? Connection::mobile_data
                                  : reach == "wifi"    ? Connection::wifi
                                                       : Connection::unknown;
    LevelTracking::SetUserProperties(UserProperties::connection_type, connection);
}

// Counts the death against the current check point and closes the attempt. The counts are copied
// before saving, so the event carries the updated numbers whatever the save does with the entry.
// Without a level controller the duration is 0 and the obstacle is the text "null".
void GameTreeManager::DeadEventRegisterListener() {
    auto& entry = CurrentEntry();
    ++entry.loseCount;
    const int replay = entry.replayCount, lose = entry.loseCount;
    SaveLevelPlayData();
    auto level = LevelController::Instance();
    LevelTracking::TrackingLevelEndGame(CheckPointLevel(), gameMode, LevelFailedReason::lose, false, replay, lose,
                                        level ? level->PlayTimeCheckPoint() : 0.0f,
                                        level ? level->deadWithObstacleName : std::string("null"));
}

// Opens the next attempt at the same check point, pairing with the end event sent on death: a
// first death and revival report loseCount 1, then replayCount 1.
void GameTreeManager::ReviveEventRegisterListener() {
    auto& entry = CurrentEntry();
    ++entry.replayCount;
    const int replay = entry.replayCount, lose = entry.loseCount;
    SaveLevelPlayData();
    LevelTracking::TrackingLevelStartGame(CheckPointLevel(), gameMode, replay, lose);
}

// Called by the level controller with its own total, so deadCount is replaced, not added to. A
// death also extends the lose streak and ends the win streak: streaks of 2 losses and 3 wins
// become 3 and 0.
void GameTreeManager::UpdateDataPlayerDead(int deadCount) {
    if (!levelPlayData) levelPlayData = GameLevelData::Instance().GetLevelPlayInfoData(currentLevel, true);
    levelPlayData->deadCount = deadCount;
    SaveLevelPlayData();
    auto& record = GameLevelData::Instance();
    record.SetLoseStreak(record.LoseStreak() + 1);
    record.SetWinStreak(0);
}

// Clears loseCount alone; replayCount of the same entry is kept.
void GameTreeManager::ResetCurrentCheckPointLoseCount() {
    CurrentEntry().loseCount = 0;
    SaveLevelPlayData();
}

void GameTreeManager::TrackingLeveStartCheckPoint() {
    const auto& entry = CurrentEntry();
    LevelTracking::TrackingLevelStartGame(CheckPointLevel(), gameMode, entry.replayCount, entry.loseCount);
    TrackingUserProperties();
}

void GameTreeManager::TrackingLevelEndCheckPoint(bool success, LevelFailedReason reason, const std::string& lose_by) {
    const auto& entry = CurrentEntry();
    auto level = LevelController::Instance();
    LevelTracking::TrackingLevelEndGame(CheckPointLevel(), gameMode, reason, success, entry.replayCount,
                                        entry.loseCount, level ? level->PlayTimeCheckPoint() : 0.0f, lose_by);
    TrackingUserProperties();
}

// Replaces the base flow and does not call AdvanceLevel, so a win leaves the saved level number
// unchanged.
void GameTreeManager::Victory() {
    if (!CanCheckGameplay()) return;
    gameplayStatus = Vantor::Manager::eGamePlayState::victory;
    isNewRecordTime = false;
    auto level = LevelController::Instance();
    // IsNewRecordTime compares with the saved best, so it has to be asked before completeTime is
    // overwritten. With a best of 95 s and a run of 90 s, 90 is stored and the flag is set for the
    // popup.
    if (level && level->IsNewRecordTime()) {
        levelPlayData->completeTime = level->PlayTime();
        isNewRecordTime = true;
    }
    Vankit::Audio::AudioServer::Instance()->Fade(Vankit::Audio::AudioServer::kMusicChannel, 0.3f, 1.0f);
    Invoke("ShowVictoryPopup", delayTimeShowVictory);
    // Has to run before the resets below: it reads the current entry's counts, and these are gone
    // once checkPointIndex is -1 and the list is cleared. The resets make the next run begin at
    // the level start with no deaths and no time.
    TrackingVictory();
    levelPlayData->deadCount = 0;
    levelPlayData->checkPointIndex = -1;
    ++levelPlayData->victoryCount;
    levelPlayData->currentPlayingTime = 0;
    levelPlayData->checkPointInfoList.clear();
    SaveLevelPlayData();
}

void GameTreeManager::TrackingVictory() {
    const auto& entry = CurrentEntry();
    auto level = LevelController::Instance();
    LevelTracking::TrackingLevelEndGame(CheckPointLevel(), gameMode, LevelFailedReason::none, true, entry.replayCount,
                                        entry.loseCount, level ? level->PlayTimeCheckPoint() : 0.0f, "null");
    TrackingUserProperties();
}

void GameTreeManager::ShowVictoryPopup() {
    // The callback holds a reference, not a bare this, because it may run after the manager is
    // gone; get() then yields null and nothing happens. The same callable fills both callback
    // arguments, so either one leads to the popup.
    Engine::Ref<GameTreeManager> self(this);
    auto after = [self] {
        if (auto* manager = self.get()) manager->AfterInterstitial();
    };
    Vankit::Core::AdWrapperPort::ShowInterstitial(after, after, TrackingParamCustom::Location::none, true);
}

// The UI system may have gone by the time the callback runs, so it is checked before use. The
// in-game menu is hidden before the popup is shown.
void GameTreeManager::AfterInterstitial() {
    if (!Vankit::UISystem::UISystem::IsInstanceValid()) return;
    auto ui = Vankit::UISystem::UISystem::Instance();
    ui->HidePanel<Palewick::UI::MenuInGame>();
    if (auto* popup = ui->ShowPanel<Palewick::PopupVictory>()) popup->SetShowCanvas(true);
}

void GameTreeManager::OnAppFocus(bool focused) {
    // Saves on losing focus only. A finished run is skipped, as Victory has set currentPlayingTime
    // to 0 and writing the controller's time would make the next run start with it.
    if (focused || !CanCheckGameplay() || !levelPlayData) return;
    auto level = LevelController::Instance();
    if (!level) return;
    levelPlayData->currentPlayingTime = level->PlayTime();
    SaveLevelPlayData();
}

void GameTreeManager::OnAppQuit() {
    if (!levelPlayData) return;
    auto& entry = *levelPlayData->GetCheckPointInfo(-1, true);
    ++entry.loseCount;
    const int replay = entry.replayCount, lose = entry.loseCount;
    SaveLevelPlayData();
    float duration = 0;
    // Without a live level controller the duration stays 0.
    if (LevelController::IsInstanceValid()) duration = LevelController::Instance()->PlayTimeCheckPoint();
    LevelTracking::TrackingLevelEndGame(CheckPointLevel(), gameMode, LevelFailedReason::quit, false, replay, lose,
                                        duration, "null");
}

// Lists just the field this class adds; the inherited ones are declared by GameManager, which the
// registration names as the base.
void GameTreeManager::DeclareFields(Engine::Serial::TableBuilder<GameTreeManager>& t) {
    t.Field("ImmersiveCanvas", &GameTreeManager::ImmersiveCanvas);
}

}  // namespace Palewick::GamePlay
