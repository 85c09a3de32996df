/*
 * Declares the player's hub component, through which states, movement and enemies reach each
 * other. Scene references are public fields, and the accessors below return the raw pointer behind
 * each, which may be null. Other code hears of changes through the four events. Health is the
 * single source for being dead, while victory has its own flag.
 */
#pragma once
// The root component of the player: health, the state machine (idle, run, jump, die), damage and
// knock-back from the trees, death, the revive at the last check point one second later, and the
// frozen pose of a victory. A dead or victorious player runs no state logic.
#include <memory>
#include <string>

#include "engine/object/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Asset.h"
#include "gameplay/core/Contracts.h"
#include "gameplay/core/StateMachine.h"
#include "gameplay/player/PlayerData.h"

namespace Vankit::Audio {
class AudioObjectController;
}
namespace Palewick::GamePlay::Effects {
class UnitEffects;
}

namespace Palewick::GamePlay::Player {

// Forward declarations are enough here because the header holds just pointers and references to
// these types.
class PlayerMovement;
class PlayerAnimator;
class PlayerRagdoll;
class PlayerStateIdle;
class PlayerStateRun;
class PlayerStateJump;
class PlayerStateDie;

// Exists to be found; it handles nothing.
class PlayerCollision : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerCollision";
};

class PlayerController : public Engine::Component, public Core::IDamageable, public Core::IKnockbackable {
public:
    static constexpr const char* kTypeName = "PlayerController";
    static constexpr const char* kAliveLayer = "Character";
    static constexpr const char* kAliveTag = "Player";
    static constexpr const char* kDeadLayer = "Default";
    static constexpr const char* kDeadTag = "Untagged";

    // The constructor and destructor are defined in the source file, since destroying the owned
    // states needs their full classes.
    PlayerController();
    ~PlayerController() override;

    Engine::Asset<PlayerData> _data;
    // Used when no data asset is set.
    float _maxHealthFallback = 100;
    Engine::Ref<Vankit::Audio::AudioObjectController> _audioObjectController;
    Engine::Ref<PlayerMovement> _movement;
    Engine::Ref<PlayerAnimator> _animator;
    Engine::Ref<PlayerCollision> _collision;
    Engine::Ref<Effects::UnitEffects> _effects;
    Engine::Ref<PlayerRagdoll> _ragdoll;

    // Carries the current health, then the maximum.
    Engine::Event<float, float> OnHealthChanged;
    Engine::Event<> OnDied;
    Engine::Event<> OnVictory;
    // Carries the source, which may be null, and the damage really applied after the cap.
    Engine::Event<GamePlay::Enemy::EnemyBase*, float> OnDamagedByEnemy;

    std::string LastHitEnemyName = "null";
    Engine::Ref<GamePlay::Enemy::EnemyBase> LastHitEnemy;

    float CurrentHealth() const override { return _currentHealth; }
    float MaxHealth() const override;
    // Restoring health is enough to end this condition; there is no separate flag to keep in step.
    bool IsDead() const override { return _currentHealth <= 0; }
    float TakeDamage(float amount) override { return TakeDamage(amount, nullptr); }
    // A negative amount applies nothing.
    float TakeDamage(float amount, GamePlay::Enemy::EnemyBase* source);
    // The newest impulse replaces one still waiting; they do not add up. It takes effect once
    // something calls ConsumePendingHitImpulse.
    void ApplyKnockback(const Engine::Vector3& impulse) override { _pendingHitImpulse = impulse; }
    Engine::Vector3 ConsumePendingHitImpulse();
    void Heal(float amount);
    void ResetPlayer();
    void Revive();

    bool IsVictory() const { return _isVictory; }
    Engine::Vector3 PositionCenter() const;
    // Returned by reference, so callers act on the controller's own machine and not on a copy.
    Core::StateMachine& StateMachine() { return _stateMachine; }
    PlayerMovement* Movement() const { return _movement.get(); }
    PlayerAnimator* Animator() const { return _animator.get(); }
    PlayerCollision* Collision() const { return _collision.get(); }
    Effects::UnitEffects* Effects() const { return _effects.get(); }
    Vankit::Audio::AudioObjectController* AudioObjectController() const { return _audioObjectController.get(); }
    PlayerRagdoll* Ragdoll() const { return _ragdoll.get(); }
    const PlayerData* Data() const { return _data.get(); }
    Engine::Rigidbody* Rigidbody() const { return rigidbody_.get(); }
    // OnCreate looks the body up again and overwrites a reference set earlier.
    void SetRigidbody(Engine::Rigidbody* body) { rigidbody_ = Engine::Ref<Engine::Rigidbody>(body); }
    Core::IState* StateIdle() const;
    Core::IState* StateRun() const;
    Core::IState* StateJump() const;
    Core::IState* StateDie() const;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void FixedTick() override;
    void VictoryEventRegisterListener();

    static void DeclareFields(Engine::Serial::TableBuilder<PlayerController>& t);
    static void RegisterOperations();

private:
    void Die();
    void SetAlive(bool alive);
    // The body collision switch (the collider of the body's own object).
    void SetBodyCollisions(bool on);

    // A starting value until OnCreate sets it to MaxHealth.
    float _currentHealth = 100;
    Core::StateMachine _stateMachine;
    Engine::Vector3 _pendingHitImpulse;
    // Set by the victory event and cleared by ResetPlayer; Revive leaves it as it is.
    bool _isVictory = false;
    // The controller owns the four states; the machine and the getters use plain pointers to them,
    // valid until OnCreate replaces the states or the controller is destroyed.
    std::unique_ptr<PlayerStateIdle> _stateIdle;
    std::unique_ptr<PlayerStateRun> _stateRun;
    std::unique_ptr<PlayerStateJump> _stateJump;
    std::unique_ptr<PlayerStateDie> _stateDie;
    Engine::Ref<Engine::Rigidbody> rigidbody_;
};

}  // namespace Palewick::GamePlay::Player
