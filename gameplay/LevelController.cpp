/*
 * Keeps the live figures of a level run: death count, play time, current check point and the place
 * of revival. They are restored from the saved record on creation, advanced by Tick and by the
 * Dead and Revive events, and passed on to GameTreeManager, which saves and reports them.
 * SetCheckPoint is the turning point, where one check point's tracking ends and the next begins,
 * so its order of steps matters. The distance measured at death later selects the music played on
 * revival.
 */
#include "gameplay/LevelController.h"

#include <cmath>

#include "core/audio/AudioServer.h"
#include "core/audio/eAudio.h"
#include "core/data/GameLevelData.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/formatting/AbbrevationUtility.h"
#include "core/ui/UIEvents.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Random.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/CheckPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;
using Vankit::Core::GameLevelData;
using Vantor::Manager::eGamePlayState;

void ShowObjectWithDeadCount::DeclareFields(Engine::Serial::TableBuilder<ShowObjectWithDeadCount>& t) {
    t.Field("deadCount", &ShowObjectWithDeadCount::deadCount).Field("objects", &ShowObjectWithDeadCount::objects);
}

void ShowObjectWithCheckpointAndDeadCountConfig::DeclareFields(
    Engine::Serial::TableBuilder<ShowObjectWithCheckpointAndDeadCountConfig>& t) {
    t.Field("showObjectWithDeadCounts", &ShowObjectWithCheckpointAndDeadCountConfig::showObjectWithDeadCounts);
}

// Returns null when no player is assigned, so callers test the result. The flag keeps the error to
// one log entry, however many events ask for the player.
Player::PlayerController* LevelController::RequirePlayer() {
    if (auto* p = playerController.get()) return p;
    if (!missingPlayerLogged_) {
        missingPlayerLogged_ = true;
        Engine::Log::Error("[LevelController] No player is assigned: the revive position stays at zero and the "
                           "player is neither measured nor placed.");
    }
    return nullptr;
}

void LevelController::OnCreate() {
    SingletonComponent::OnCreate();
    // A duplicate stops before reading the record or the player.
    if (IsDuplicate()) return;
    auto& record = GameLevelData::Instance();
    _checkPointIndex = record.CheckPointIndex();
    _deadCount = record.DeadCount();
    _playTime = record.CurrentPlayingTime();
    // The player's position in the scene serves as the revive position until a check point is set.
    if (auto* player = RequirePlayer()) playerRevivePos_ = player->transform().position();
}

void LevelController::OnActivated() {
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventConstants::Dead, this, &LevelController::DeadEventRegisterListener);
    bus.AddListener(EventConstants::Revive, this, &LevelController::ReviveEventRegisterListener);
    bus.AddListener(EventConstants::Victory, this, &LevelController::VictoryEventRegisterListener);
}

// Mirrors OnActivated entry for entry, so a disabled controller counts no deaths and enabling it
// again does not subscribe twice.
void LevelController::OnDeactivated() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventConstants::Dead, this, &LevelController::DeadEventRegisterListener);
    bus.RemoveListener(EventConstants::Revive, this, &LevelController::ReviveEventRegisterListener);
    bus.RemoveListener(EventConstants::Victory, this, &LevelController::VictoryEventRegisterListener);
}

void LevelController::OnStart() {
    PlayMusicByDistance();
    // Applies the configs of all check points, whereas a revival refreshes only the one for the
    // current index.
    for (const auto& [key, config] : showObjectWithCheckpointAndDeadCountConfigs) ApplyShownObjects(config);
}

void LevelController::Tick() {
    if (Vantor::Manager::GameManager::IsInstanceValid()) {
        const auto state = Vantor::Manager::GameManager::Instance()->gameplayStatus;
        // Time stands still on victory and pause. It runs on in the other states, including lose
        // and revive, and also when there is no manager.
        if (state == eGamePlayState::victory || state == eGamePlayState::pause) return;
    }
    const float dt = Engine::Time::delta();
    _playTime += dt;
    _playTimeCheckPoint += dt;
    EventDispatcher::Instance().Dispatch(Engine::EnumToString(Vankit::UISystem::GameMenuEvents::UpdateTimePlay),
                                         PlayTimeText());
}

std::string LevelController::PlayTimeText() const {
    return Vankit::Core::AbbrevationUtility::FormatTimeAutoHourMinuteSecondMillisecond(_playTime);
}

bool LevelController::IsNewRecordTime() const {
    const float best = GameLevelData::Instance().CompleteTime();
    // A best of 0 or less counts as no time yet, so the first finish is a record. An equal time is
    // not: with a best of 90, 89.5 passes and 90 does not.
    return best <= 0 || best > _playTime;
}

Engine::Vector3 LevelController::GetCheckPointPosition() const {
    if (auto* cp = currentCheckPoint.get()) return cp->transform().position();
    return playerRevivePos_;
}

// Scales a random point to length 1, giving a spot one unit from the check point and half a unit
// up. For (0.3, 0.4) the length is 0.5 and the offset (0.6, 0.5, 0.8). Near the centre the
// division is avoided and the spot is straight above. currentCheckPoint must be alive, which both
// callers ensure.
Engine::Vector3 LevelController::RandomPointAroundCheckPoint() const {
    const Engine::Vector2 p = Engine::GlobalRandom().InsideUnitCircle();
    const float length = std::sqrt(p.x * p.x + p.y * p.y);
    const Engine::Vector2 d = length > 1e-5f ? Engine::Vector2(p.x / length, p.y / length) : Engine::Vector2(0, 0);
    return currentCheckPoint->transform().position() + Engine::Vector3(d.x, 0.5f, d.y);
}

void LevelController::SetCheckPoint(CheckPointController* checkPoint) {
    if (!checkPoint) return;
    if (auto* previous = currentCheckPoint.get(); previous && previous != checkPoint) previous->ResetCheckPoint();
    currentCheckPoint = Engine::Ref<CheckPointController>(checkPoint);
    _checkPointIndex = checkPoint->Index();
    playerRevivePos_ = RandomPointAroundCheckPoint();
    auto& record = GameLevelData::Instance();
    // Setting the check point that is already saved refreshes the reference and revive position
    // but sends no tracking and keeps the timer running.
    if (_checkPointIndex == record.CheckPointIndex()) return;
    auto manager = GameTreeManager::I();
    // The end must be reported before the index is saved, because the manager derives the level
    // from the saved index. Going from 0 to 1 reports the end of level 2, then the start of level
    // 3.
    if (manager) manager->TrackingLevelEndCheckPoint(true, TrackingParamCustom::LevelFailedReason::none, "null");
    record.SetCheckPointIndex(_checkPointIndex);
    if (manager) {
        manager->ResetCurrentCheckPointLoseCount();
        manager->TrackingLeveStartCheckPoint();
    }
    // Cleared last, as the end event above reads this timer for its duration.
    _playTimeCheckPoint = 0;
}

void LevelController::CheckStartCheckPointAndSetPlayerPosition() {
    if (!currentCheckPoint.get()) return;
    // One random point is used for both the player and playerRevivePos_; a second draw would give
    // a different place.
    const Engine::Vector3 at = RandomPointAroundCheckPoint();
    if (auto* player = RequirePlayer()) {
        player->transform().SetPosition(at);
        distancePlayerWithCheckPoint = 0;
        playerRevivePos_ = at;
    }
}

void LevelController::RevivePlayer() {
    if (auto* player = RequirePlayer()) player->Revive();
}

void LevelController::DeadEventRegisterListener() {
    ++_deadCount;
    if (auto manager = GameTreeManager::I()) manager->UpdateDataPlayerDead(_deadCount);
    // Measured now, while the player is still where it died; PlayMusicByDistance uses the value on
    // revival.
    if (auto* player = RequirePlayer())
        distancePlayerWithCheckPoint = Engine::Vector3::Distance(player->transform().position(), GetCheckPointPosition());
    Vankit::Audio::AudioServer::Instance()->Fade(Vankit::Audio::AudioServer::kMusicChannel, 0.0f, 1.0f);
    EventDispatcher::Instance().Dispatch(Engine::EnumToString(Vankit::UISystem::GameMenuEvents::UpdateDeadCount),
                                         _deadCount);
}

void LevelController::ReviveEventRegisterListener() {
    PlayMusicByDistance();
    ShowObjectWithCheckpointAndDeadCountConfig config;
    // An index without a config leaves the objects as they are.
    if (showObjectWithCheckpointAndDeadCountConfigs.TryGetValue(_checkPointIndex, config)) ApplyShownObjects(config);
}

void LevelController::PlayMusicByDistance() {
    auto audio = Vankit::Audio::AudioServer::Instance();
    if (!audio) return;
    // A distance equal to the threshold already selects clip 1.
    const int clip = distancePlayerWithCheckPoint < distanceToPlayMusicAudio ? 0 : 1;
    audio->PlayMusic(Vankit::Audio::AudioId(Vankit::Audio::eAudio::BGM), clip, true, 1.0f, 1.0f, true, false);
    audio->Fade(Vankit::Audio::AudioServer::kMusicChannel, 1.0f, 1.0f);
}

void LevelController::ApplyShownObjects(const ShowObjectWithCheckpointAndDeadCountConfig& config) const {
    // Works in both directions: an entry with deadCount 3 hides its objects at 2 deaths and shows
    // them from 3 on. References whose object is gone are skipped.
    for (const auto& entry : config.showObjectWithDeadCounts)
        for (const auto& object : entry.objects)
            if (auto* go = object.get()) go->SetActive(_deadCount >= entry.deadCount);
}

// Only scene settings are declared; the counters and times come from the saved record in OnCreate.
void LevelController::DeclareFields(Engine::Serial::TableBuilder<LevelController>& t) {
    t.Field("distanceToPlayMusicAudio", &LevelController::distanceToPlayMusicAudio)
        .Field("playerController", &LevelController::playerController)
        .Field("showObjectWithCheckpointAndDeadCountConfigs",
               &LevelController::showObjectWithCheckpointAndDeadCountConfigs);
}

}  // namespace Palewick::GamePlay
