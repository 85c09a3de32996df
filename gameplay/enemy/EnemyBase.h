#pragma once
// The base of every tree kind: health and IDamageable, the state machine the kind fills, the
// destination movement on the horizontal plane with turning, optional stronger gravity, the
// saved starting transform and body settings, the "Revive" reset of a tree the player has
// triggered, and the name a hit reports.
//
// What a kind does (the interface the tree kinds build on):
//   - InitializeStates (required): build the states, start the machine, set up the kind.
//   - Reset (required): what the kind restores after the player's revive; runs only once the
//     tree registered through AddToResetListener (normally from OnTriggerEnterPlayer).
//   - OnTriggerEnterPlayer / OnTriggerExitPlayer: the player entered or left one of the tree's
//     detection volumes (EnemyDetection calls them with the volume's id).
//   - Tick / FixedTick / ApplyMovementPhysics / Die / CallBackAfterApplyDamage: override and call
//     the base first where the base does something.
// Every step runs on the main thread. A tree without data is inert (health 0, named "Obstacle").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldTable.h"
#include "gameplay/core/Contracts.h"
#include "gameplay/core/StateMachine.h"
#include "gameplay/enemy/EnemyData.h"

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine
namespace Vankit::Audio {
class AudioObjectController;
}
namespace Palewick::GamePlay::Effects {
class UnitEffects;
}

namespace Palewick::GamePlay::Enemy {

class EnemyDetection;
class EnemyAttackCollider;

// Drives the tree's engine animator through five parameters; every call does nothing without one.
class EnemyAnimator : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyAnimator";
    static constexpr const char* ANIM_SPEED = "Speed";
    static constexpr const char* ANIM_ATTACK = "Attack";
    static constexpr const char* ANIM_SHOOT = "Shoot";
    static constexpr const char* ANIM_DIE = "Die";
    static constexpr const char* ANIM_IS_ALERT = "IsAlert";

    Engine::Animator* AnimatorComponent() const { return _animator.get(); }
    void SetSpeed(float speed);
    void SetAlert(bool isAlert);
    void TriggerAttack();
    void TriggerShoot();
    void TriggerDie();
    void OnCreate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

class EnemyBase : public Engine::Component, public Core::IDamageable {
public:
    static constexpr const char* kTypeName = "EnemyBase";
    static constexpr const char* kFallbackName = "Obstacle";

    EnemyBase();
    ~EnemyBase() override;

    // ---- editor fields ----
    Engine::Asset<EnemyData> _data;
    std::string _displayNameOverride;
    std::int32_t _index = -1;
    Engine::Ref<Vankit::Audio::AudioObjectController> _audioObjectController;
    Engine::Ref<EnemyAnimator> _animator;
    Engine::Ref<EnemyDetection> _detection;
    Engine::Ref<Effects::UnitEffects> _effects;
    std::vector<Engine::Ref<Engine::GameObject>> hiddenStartObj;
    std::vector<Engine::Ref<Engine::Collider>> hiddenStartCollider;
    bool isHiddenStartObj = false;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Collider> _collider;
    bool _rigidbodyKinematicWhenIdle = true;

    Engine::Event<float, float> OnHealthChanged;
    Engine::Event<> OnDied;
    // For observers (the app's report): the player entered one of the tree's volumes (its id,
    // before OnTriggerEnterPlayer runs), and the tree ran its Reset after a revive.
    Engine::Event<int> OnPlayerEnteredVolume;
    Engine::Event<> OnResetAfterRevive;

    // ---- properties ----
    const std::string& EnemyName() const { return _enemyName; }
    void SetEnemyName(std::string name) { _enemyName = std::move(name); }
    const Engine::Vector3& HorizontalVelocity() const { return _horizontalVelocity; }
    void SetHorizontalVelocity(const Engine::Vector3& v) { _horizontalVelocity = v; }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    Engine::Rigidbody* EnemyRigidbody() const { return _rigidbody.get(); }
    const EnemyData* Data() const { return _data.get(); }
    int Index() const { return _index; }
    Core::StateMachine& StateMachine() { return _stateMachine; }
    EnemyAnimator* Animator() const { return _animator.get(); }
    EnemyDetection* Detection() const { return _detection.get(); }
    Effects::UnitEffects* Effects() const { return _effects.get(); }
    const Engine::Vector3& SpawnPosition() const { return _spawnPosition; }
    Engine::Collider* EnemyCollider() const { return _collider.get(); }
    bool IsRegisteredForReset() const { return _isNeedReset; }
    bool HasMoveDestination() const { return _hasMoveDestination; }
    const Engine::Vector3& MoveDestination() const { return _moveDestination; }

    // ---- IDamageable ----
    float CurrentHealth() const override { return _currentHealth; }
    float MaxHealth() const override { return _data ? _data->maxHealth : 100.0f; }
    bool IsDead() const override { return _currentHealth <= 0; }
    // The damage actually applied; a negative amount applies nothing.
    float TakeDamage(float amount) override;

    // ---- engine steps ----
    void OnCreate() override;
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void Tick() override;
    void FixedTick() override;

    // ---- the kinds' operations ----
    virtual void OnTriggerEnterPlayer(int idVolume);
    virtual void OnTriggerExitPlayer(int idVolume);
    virtual void AssignIndexAndName();
    virtual void ApplyCustomGravity();
    virtual void SaveOriginalTransform();
    virtual void ResetOriginalTransform();
    virtual void SaveOriginalRigidbody();
    virtual void ResetOriginalRigidbody();
    virtual void InitializeStates() = 0;
    virtual void Reset() = 0;
    virtual void AddToResetListener();
    virtual void RemoveFromResetListener();
    virtual void Die();
    virtual void ApplyMovementPhysics();
    // The attack collider calls it after each hit it deals, with no callback.
    virtual void CallBackAfterApplyDamage(EnemyAttackCollider* attackCollider, const std::function<void()>& callback);

    void MoveTo(const Engine::Vector3& destination);
    void StopMovement();
    void ResumeMovement();
    void SetRigidbodyMovementDriving(bool isMoving) { ApplyRigidbodyKinematicForMovement(isMoving); }
    void ApplyRigidbodyKinematicForMovement(bool isMoving);
    void LookAtTarget(const Engine::Vector3& targetPosition);
    // A uniformly random point within the data's patrolRadius of the spawn position, at its height.
    Engine::Vector3 RandomPatrolPoint() const;
    void HiddenStartObj(bool isHidden);

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyBase>& t);

protected:
    // One turn of at most rotationSpeed × dt degrees toward looking along `dir` (horizontal).
    void TurnToward(const Engine::Vector3& dir, float dt);

    float _currentHealth = 0;
    Core::StateMachine _stateMachine;
    Engine::Vector3 _spawnPosition;
    Engine::Vector3 _moveDestination;
    bool _hasMoveDestination = false;
    bool _movementStopped = false;
    bool _isNeedReset = false;
    Engine::Vector3 _originalPosition;
    Engine::Quaternion _originalRotation = Engine::Quaternion::identity;
    Engine::Vector3 _originalScale = Engine::Vector3::one;
    bool _originalKinematic = false;
    bool _originalUseGravity = true;
    Engine::RigidbodyConstraints _originalConstraints{};

private:
    std::string _enemyName = kFallbackName;
    Engine::Vector3 _horizontalVelocity;
    bool _gravityWarned = false;
};

}  // namespace Palewick::GamePlay::Enemy
