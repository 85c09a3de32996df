/*
 * Holds the player's life cycle and passes the per-frame and physics ticks to the current state.
 * Damage lowers health, raises events and at zero enters Die, which schedules Revive by name one
 * second later. Victory freezes the body and stops the ticks until ResetPlayer. Revive and
 * ResetPlayer share a pattern: restore health, make the body dynamic, reset the movement, drop the
 * pending knock-back, return to idle and announce the new health.
 */
#include "gameplay/player/PlayerController.h"

#include "core/audio/AudioObjectController.h"
#include "core/audio/AudioServer.h"
#include "core/audio/eAudio.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/vibration/VibrationManager.h"
#include "engine/core/Log.h"
#include "engine/serial/Layers.h"
#include "engine/scene/SceneCodecs.h"
#include "gameplay/LevelController.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/PlayerPresentation.h"
#include "gameplay/player/PlayerStates.h"

namespace Palewick::GamePlay::Player {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

float PlayerController::MaxHealth() const {
    // The data asset wins over the fallback and is read on each call, so a different asset changes
    // the maximum without touching current health.
    if (const PlayerData* d = _data.get()) return d->maxHealth;
    return _maxHealthFallback;
}

Engine::Vector3 PlayerController::PositionCenter() const { return transform().position() + Engine::Vector3(0, 1, 0); }

// These four getters are defined here because converting a state pointer to IState needs the full
// state classes, which the header only declares.
Core::IState* PlayerController::StateIdle() const { return _stateIdle.get(); }
Core::IState* PlayerController::StateRun() const { return _stateRun.get(); }
Core::IState* PlayerController::StateJump() const { return _stateJump.get(); }
Core::IState* PlayerController::StateDie() const { return _stateDie.get(); }

void PlayerController::OnCreate() {
    rigidbody_ = GetRef<Engine::Rigidbody>();
    // References already set in the scene data are kept; just the empty ones are looked up. The
    // animator is searched for among the children, the others through GetRef.
    if (!_movement.get()) _movement = GetRef<PlayerMovement>();
    if (!_animator.get()) _animator = Engine::Ref<PlayerAnimator>(GetComponentInChildren<PlayerAnimator>(true));
    if (!_collision.get()) _collision = GetRef<PlayerCollision>();
    if (!_effects.get()) _effects = GetRef<Effects::UnitEffects>();
    if (!_ragdoll.get()) _ragdoll = GetRef<PlayerRagdoll>();
    if (!_movement.get())
        Engine::Log::Error("[" + name() + "] PlayerController has no PlayerMovement: the player cannot move or jump; "
                           "the movement steps of death, revive and victory are skipped.");
    _currentHealth = MaxHealth();
    _stateIdle = std::make_unique<PlayerStateIdle>(*this);
    _stateRun = std::make_unique<PlayerStateRun>(*this);
    _stateJump = std::make_unique<PlayerStateJump>(*this);
    _stateDie = std::make_unique<PlayerStateDie>(*this);
    // The machine is replaced before it is initialised, and the states must exist by then because
    // it is given a raw pointer to one of them.
    _stateMachine = Core::StateMachine();
    _stateMachine.Initialize(_stateIdle.get());
}

void PlayerController::OnActivated() {
    EventDispatcher::Instance().AddListener(EventConstants::Victory, this, &PlayerController::VictoryEventRegisterListener);
}

void PlayerController::OnDeactivated() {
    // Mirrors OnActivated, so an inactive player does not react to a victory.
    EventDispatcher::Instance().RemoveListener(EventConstants::Victory, this,
                                               &PlayerController::VictoryEventRegisterListener);
}

void PlayerController::Tick() {
    if (IsDead() || _isVictory) return;
    _stateMachine.Tick();
}

void PlayerController::FixedTick() {
    if (IsDead() || _isVictory) return;
    _stateMachine.FixedTick();
}

Engine::Vector3 PlayerController::ConsumePendingHitImpulse() {
    // The impulse is handed out once; a second call before the next knock-back returns zero.
    const Engine::Vector3 impulse = _pendingHitImpulse;
    _pendingHitImpulse = Engine::Vector3::zero;
    return impulse;
}

float PlayerController::TakeDamage(float amount, GamePlay::Enemy::EnemyBase* source) {
    // Hits on a dead or victorious player return 0 and raise nothing. This also keeps Die from
    // running again while health is zero.
    if (_currentHealth <= 0 || _isVictory) return 0;
    // A negative amount would heal past the maximum: nothing is applied.
    const float applied = amount > 0 ? std::min(amount, _currentHealth) : 0.0f;
    // Damage is capped at the health left, so health cannot pass below zero: with 30 left, a hit
    // of 50 applies and returns 30.
    _currentHealth -= applied;
    if (applied > 0) {
        // The last-hit fields are filled before the event, so its listeners can read them. A hit
        // without a source is recorded under the name "null".
        LastHitEnemy = Engine::Ref<GamePlay::Enemy::EnemyBase>(source);
        LastHitEnemyName = source ? source->EnemyName() : std::string("null");
        if (LevelController::IsInstanceValid()) LevelController::Instance()->deadWithObstacleName = LastHitEnemyName;
        OnDamagedByEnemy.Raise(source, applied);
    }
    // Raised even when nothing was applied, for example for an amount of 0.
    OnHealthChanged.Raise(_currentHealth, MaxHealth());
    if (_currentHealth <= 0) Die();
    return applied;
}

void PlayerController::SetAlive(bool alive) {
    // Layer and tag change together. While dead, the object no longer carries the "Player" tag, so
    // tag tests such as the default one of CollectiblePickup do not match it.
    gameObject().SetLayer(Engine::Layers::NameToLayer(alive ? kAliveLayer : kDeadLayer));
    gameObject().SetTag(alive ? kAliveTag : kDeadTag);
}

void PlayerController::SetBodyCollisions(bool on) {
    // Without a collider on this same object the call does nothing.
    if (auto* c = GetComponent<Engine::Collider>()) c->SetEnabled(on);
}

void PlayerController::Die() {
    _stateMachine.ChangeState(_stateDie.get());
    OnDied.Raise();
    SetAlive(false);
    if (auto* audio = _audioObjectController.get())
        audio->ShotAudioClipNoAddAudioSource(Vankit::Audio::AudioId(Vankit::Audio::eAudio::sfx_charHit), -1);
    EventDispatcher::Instance().Dispatch(EventConstants::Dead);
    // The name must match the key added in RegisterOperations; renaming one without the other
    // breaks the link between this delayed call and Revive.
    Invoke("Revive", 1.0f);
    if (auto level = LevelController::Instance()) level->SetPlayTimeCheckPoint(0);
    if (auto vibration = Vankit::Vibration::VibrationManager::Instance())
        vibration->Vibrate(Vankit::Vibration::HapticType::Large, 0);
}

void PlayerController::Revive() {
    // Health comes first: IsDead is derived from it, so this is what lets the ticks run again.
    _currentHealth = MaxHealth();
    // Without a level the player revives where it died.
    if (auto level = LevelController::Instance()) transform().SetPosition(level->PlayerRevivePos());
    SetAlive(true);
    if (auto* rb = rigidbody_.get()) {
        // The body must be dynamic before ResetMovementState, which clears velocities just on a
        // body that is not kinematic.
        rb->SetIsKinematic(false);
        SetBodyCollisions(true);
    }
    if (auto* movement = _movement.get()) movement->ResetMovementState();
    _pendingHitImpulse = Engine::Vector3::zero;
    _stateMachine.ChangeState(_stateIdle.get());
    OnHealthChanged.Raise(_currentHealth, MaxHealth());
    EventDispatcher::Instance().Dispatch(EventConstants::Revive);
}

void PlayerController::VictoryEventRegisterListener() {
    PlayerMovement* movement = _movement.get();
    // A dead player cannot win, and a repeated victory event changes nothing.
    if (IsDead() || _isVictory) return;
    _isVictory = true;
    if (movement) {
        movement->ClearSpeedModifiers();
        movement->ClearGravityScaleModifiers();
        movement->StopHorizontalMovement();
    }
    _stateMachine.ChangeState(_stateIdle.get());
    if (auto* a = _animator.get()) {
        a->PlayIdle();
        // Speed zero after starting the idle animation holds the pose.
        a->SetSpeed(0);
    }
    if (auto* rb = rigidbody_.get()) {
        // Velocities are cleared while the body is still dynamic, then it is made kinematic so
        // that forces no longer move it.
        if (!rb->isKinematic()) {
            rb->SetVelocity(Engine::Vector3::zero);
            rb->SetAngularVelocity(Engine::Vector3::zero);
        }
        rb->SetIsKinematic(true);
    }
    OnVictory.Raise();
    if (auto audio = Vankit::Audio::AudioServer::Instance())
        audio->Shot(Vankit::Audio::AudioId(Vankit::Audio::eAudio::woohoo), -1, false, 1, 1, false, false);
}

void PlayerController::Heal(float amount) {
    if (IsDead()) return;
    // Capped at the maximum: 90 plus 20 with a maximum of 100 gives 100.
    _currentHealth = std::min(_currentHealth + amount, MaxHealth());
    OnHealthChanged.Raise(_currentHealth, MaxHealth());
}

// Unlike Revive, this ends a victory, and it neither moves the player nor dispatches the Revive
// event.
void PlayerController::ResetPlayer() {
    _currentHealth = MaxHealth();
    _isVictory = false;
    if (auto* rb = rigidbody_.get()) {
        rb->SetIsKinematic(false);
        SetBodyCollisions(true);
    }
    if (auto* m = _movement.get()) m->ResetMovementState();
    _pendingHitImpulse = Engine::Vector3::zero;
    _stateMachine.ChangeState(_stateIdle.get());
    OnHealthChanged.Raise(_currentHealth, MaxHealth());
}

void PlayerController::DeclareFields(Engine::Serial::TableBuilder<PlayerController>& t) {
    t.Field("_data", &PlayerController::_data)
        .Field("_maxHealthFallback", &PlayerController::_maxHealthFallback)
        .Field("_audioObjectController", &PlayerController::_audioObjectController)
        .Field("_movement", &PlayerController::_movement)
        .Field("_animator", &PlayerController::_animator)
        .Field("_collision", &PlayerController::_collision)
        .Field("_effects", &PlayerController::_effects)
        .Field("_ragdoll", &PlayerController::_ragdoll);
}

void PlayerController::RegisterOperations() {
    // The cast relies on this operation being stored in PlayerController's own record, so the
    // component passed in must be of that type.
    Engine::RecordOf<PlayerController>().operations["Revive"] = {
        Engine::OperationArgKind::None,
        [](Engine::Component& c, const Engine::OperationArg&) { static_cast<PlayerController&>(c).Revive(); }};
}

}  // namespace Palewick::GamePlay::Player
