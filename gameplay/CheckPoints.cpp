/*
 * Handles the player reaching check points and the victory zone. At level start the check point
 * matching the saved index is restored with its flag already placed; later, touching one animates
 * the flag, passes it to the level controller and updates the streaks in the level record. The
 * victory zone filters entries by tag, game state and health before it dispatches the victory
 * event and schedules the fireworks.
 */
#include "gameplay/CheckPoints.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "core/audio/AudioServer.h"
#include "core/audio/eAudio.h"
#include "core/data/GameLevelData.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/math/Ease.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay {

using Vankit::Core::GameLevelData;

namespace {
// The live check points: the duplicate-index check compares check points only, not every object.
std::vector<CheckPointController*>& LiveCheckPoints() {
    // Holds plain pointers and owns nothing: the constructor adds an entry and the destructor
    // removes it.
    static std::vector<CheckPointController*> live;
    return live;
}
}  // namespace

CheckPointController::CheckPointController() {
    auto& live = LiveCheckPoints();
    // Each check point knows its own position, so live[p->registrySlot_] == p holds for every
    // entry and removal needs no search.
    registrySlot_ = live.size();
    live.push_back(this);
}

CheckPointController::~CheckPointController() {
    auto& live = LiveCheckPoints();
    // Fills the gap with the last entry. With A, B, C in slots 0 to 2, destroying A moves C to
    // slot 0, updates C's slot and drops the tail. The list order is therefore not creation order.
    // Destroying the last entry just writes it over itself before the pop.
    live[registrySlot_] = live.back();
    live[registrySlot_]->registrySlot_ = registrySlot_;
    live.pop_back();
}

void CheckPointController::CheckStartCheckPoint() {
    // Two check points with one index: the later one in the scene names both. By position: a log
    // sink that makes or frees a check point changes the list under the walk.
    const auto& live = LiveCheckPoints();
    // Comparing instance ids reports a pair once: if ids 5 and 9 share an index, only the check
    // point with id 9 logs it.
    for (std::size_t i = 0; i < live.size(); ++i)
        if (const CheckPointController* other = live[i];
            other != this && other->alive() && other->_index == _index && other->InstanceId() < InstanceId())
            Engine::Log::Error(Engine::Format("[CheckPointController] Check points '{0}' and '{1}' share the index {2}; "
                                              "either one makes index {2} current.",
                                              other->name(), name(), _index));
    const bool saved = _index == GameLevelData::Instance().CheckPointIndex();
    if (saved) {
        auto level = LevelController::Instance();
        if (level) {
            level->SetCheckPoint(this);
            level->CheckStartCheckPointAndSetPlayerPosition();
        }
    }
    if (auto* flag = _flagTrans.get()) flag->SetLocalPosition({-0.05f, saved ? kFlagRaised : kFlagLowered, 0});
    // A restored check point counts as active, so walking into it again returns early in
    // TriggerCheckPoint and does not raise the win streak a second time.
    _isActive = saved;
}

void CheckPointController::TweenFlag(float height) {
    auto* flag = _flagTrans.get();
    if (!flag) return;
    // The running tween is stopped before the position is read, so two tweens never write the flag
    // together and the new one starts from wherever the flag stands.
    flagTween_.Kill();
    Engine::Vector3 end = flag->localPosition();
    end.y = height;
    flagTween_ = Engine::TransformTweens::LocalMove(*flag, end, 0.5f).SetEase(Engine::Ease::OutBack);
}

void CheckPointController::ResetCheckPoint() {
    if (_isActive) TweenFlag(kFlagLowered);
    // Clearing this allows the check point to trigger again, streak update included.
    _isActive = false;
}

void CheckPointController::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    TriggerCheckPoint();
}

void CheckPointController::TriggerCheckPoint() {
    if (_isActive) return;
    // Set before any other object is called, so a nested trigger stops at the check above.
    _isActive = true;
    TweenFlag(kFlagRaised);
    if (auto level = LevelController::Instance()) level->SetCheckPoint(this);
    auto& record = GameLevelData::Instance();
    record.SetLoseStreak(0);
    record.SetWinStreak(record.WinStreak() + 1);
    if (auto* effects = _effects.get())
        effects->Play(Effects::UnitEffectType::CheckPoint, nullptr, transform().position() + Engine::Vector3(0, 1.5f, 0),
                      Engine::Quaternion{});
    if (auto audio = Vankit::Audio::AudioServer::Instance())
        audio->Shot(Vankit::Audio::AudioId(Vankit::Audio::eAudio::sfx_checkPoint), -1, false, 1, 1, false, false);
}

void CheckPointController::DeclareFields(Engine::Serial::TableBuilder<CheckPointController>& t) {
    t.Field("_effects", &CheckPointController::_effects)
        .Field("_collider", &CheckPointController::_collider)
        .Field("_flagTrans", &CheckPointController::_flagTrans)
        .Field("_index", &CheckPointController::_index);
}

void VictoryZone::OnCreate() {
    // Found on the object itself, as DeclareFields does not list it.
    _collider = GetRef<Engine::Collider>();
    if (auto* c = _collider.get(); c && !c->isTrigger()) {
        Engine::Log::Warning("[" + name() + "] VictoryZone yêu cầu Collider.isTrigger = true. Tự động bật.");
        c->SetIsTrigger(true);
    }
    if (auto* fw = _fireworkVictory.get()) fw->Stop(true, Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void VictoryZone::OnTriggerEnter(Engine::Collider& other) {
    // _triggered is set only after every check below has passed, so a refused entry does not use
    // up a one-time zone.
    if (_triggered && _triggerOnce) return;
    if (!other.CompareTag("Player")) return;
    if (!Vantor::Manager::GameManager::IsInstanceValid() || !GameTreeManager::I() ||
        !GameTreeManager::I()->CanCheckGameplay())
        return;
    // Only a PlayerController with no health left is refused; a tagged object without that
    // component still counts.
    if (auto* player = other.gameObject().GetComponent<Player::PlayerController>(); player && player->CurrentHealth() <= 0)
        return;
    _triggered = true;
    // The call is made by name, so this string must match the key in RegisterOperations. The
    // victory event goes out at once, half a second ahead of the fireworks.
    Invoke("PlayFireworkVictory", 0.5f);
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Victory);
}

void VictoryZone::PlayFireworkVictory() {
    if (auto* fw = _fireworkVictory.get()) fw->Play(true);
    if (auto audio = Vankit::Audio::AudioServer::Instance())
        audio->Shot(Vankit::Audio::AudioId(Vankit::Audio::eAudio::applauseFireworks), -1, false, 1, 1, false, false);
}

void VictoryZone::DeclareFields(Engine::Serial::TableBuilder<VictoryZone>& t) {
    t.Field("_triggerOnce", &VictoryZone::_triggerOnce).Field("_fireworkVictory", &VictoryZone::_fireworkVictory);
}

void VictoryZone::RegisterOperations() {
    Engine::RecordOf<VictoryZone>().operations["PlayFireworkVictory"] = {
        Engine::OperationArgKind::None,
        [](Engine::Component& c, const Engine::OperationArg&) { static_cast<VictoryZone&>(c).PlayFireworkVictory(); }};
}

}  // namespace Palewick::GamePlay
