/*
 * Supplies idle, patrol, chase, attack and die behaviour on top of one base with empty machine
 * callbacks and a reference to the enemy, so a state overrides just the callbacks it needs. The
 * owner reads a state's findings through const queries such as HasLostTarget and picks the next
 * state from them. Timers and the patrol point live in the state objects, not in the enemy.
 */
#pragma once
// Ready-made states any tree kind can put into its machine. They hold no transitions: the owning
// kind decides when to change state. They work through EnemyBase's public surface only.
#include "engine/math/Vector3.h"
#include "gameplay/core/StateMachine.h"

namespace Palewick::GamePlay::Enemy {

class EnemyBase;

class EnemyStateBase : public Core::IState {
public:
    explicit EnemyStateBase(EnemyBase& enemy) : _enemy(enemy) {}
    void Enter() override {}
    void Tick() override {}
    void FixedTick() override {}
    void Exit() override {}

protected:
    // "Speed" = |HorizontalVelocity| / max(moveSpeed, 0.01).
    void AnimatorSpeed();
    void SetSpeed(float speed);
    void SetAlert(bool alert);
    // Held by reference and not owned, so the enemy must outlive the state. The trees meet this by
    // keeping their states in members of their own.
    EnemyBase& _enemy;
};

class EnemyStateIdle : public EnemyStateBase {
public:
    using EnemyStateBase::EnemyStateBase;
    void Enter() override;
};

class EnemyStatePatrol : public EnemyStateBase {
public:
    using EnemyStateBase::EnemyStateBase;
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const Engine::Vector3& PatrolTarget() const { return _patrolTarget; }
    bool IsWaiting() const { return _isWaiting; }

private:
    void PickNewPatrolPoint();
    Engine::Vector3 _patrolTarget;
    float _waitTimer = 0;
    bool _isWaiting = false;
};

class EnemyStateChase : public EnemyStateBase {
public:
    static constexpr float LOSE_TARGET_DURATION = 3;
    static constexpr float PATH_UPDATE_INTERVAL = 0.2f;
    using EnemyStateBase::EnemyStateBase;
    void Enter() override;
    void Tick() override;
    void Exit() override;
    // Turns true when the timer reaches the limit exactly: 2.9 gives false, 3 gives true.
    // ChasingTree::Tick reads it to go back to patrol.
    bool HasLostTarget() const { return _loseTargetTimer >= LOSE_TARGET_DURATION; }
    float LoseTargetTime() const { return _loseTargetTimer; }

private:
    float _loseTargetTimer = 0;
    float _pathUpdateTimer = 0;
};

class EnemyStateAttack : public EnemyStateBase {
public:
    using EnemyStateBase::EnemyStateBase;
    void Enter() override;
    void Tick() override;
    void Exit() override;
    bool IsPlayerInAttackRange() const;

private:
    float _attackTimer = 0;
};

class EnemyStateDie : public EnemyStateBase {
public:
    static constexpr float DESTROY_DELAY = 3;
    using EnemyStateBase::EnemyStateBase;
    void Enter() override;
    void Tick() override;

private:
    float _destroyTimer = 0;
};

}  // namespace Palewick::GamePlay::Enemy
