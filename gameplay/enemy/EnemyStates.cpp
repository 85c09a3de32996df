/*
 * Drives a tree's behaviour as separate states: idle, patrol, chase, attack and die. Each one acts
 * on the shared _enemy, reading the player from its detection and its tuning from its data, and
 * sends movement and animation back through it. Enter resets the state's own timers, so it must
 * run before the first Tick. No state here switches to another; that choice is made by whoever
 * runs them.
 */
#include "gameplay/enemy/EnemyStates.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;

// The animator is optional; without one the states still move and attack.
void EnemyStateBase::SetSpeed(float speed) {
    if (auto* a = _enemy.Animator()) a->SetSpeed(speed);
}
void EnemyStateBase::SetAlert(bool alert) {
    if (auto* a = _enemy.Animator()) a->SetAlert(alert);
}
void EnemyStateBase::AnimatorSpeed() {
    const float move = _enemy.Data() ? _enemy.Data()->moveSpeed : 0.0f;
    // Gives the animator a share of the normal speed: 2 with moveSpeed 4 is 0.5. The floor of 0.01
    // prevents a division by zero when moveSpeed is 0 or there is no data.
    SetSpeed(_enemy.HorizontalVelocity().magnitude() / std::max(move, 0.01f));
}

// ---- idle ----

void EnemyStateIdle::Enter() {
    _enemy.StopMovement();
    SetSpeed(0);
    SetAlert(false);
}

// ---- patrol ----

void EnemyStatePatrol::Enter() {
    SetAlert(false);
    _isWaiting = false;
    PickNewPatrolPoint();
}

void EnemyStatePatrol::PickNewPatrolPoint() {
    _patrolTarget = _enemy.RandomPatrolPoint();
    _enemy.MoveTo(_patrolTarget);
}

void EnemyStatePatrol::Tick() {
    if (_isWaiting) {
        _waitTimer -= Engine::Time::delta();
        if (_waitTimer <= 0) {
            _isWaiting = false;
            PickNewPatrolPoint();
        }
        return;
    }
    AnimatorSpeed();
    const Vector3 p = _enemy.transform().position();
    // Arrival is measured on the ground plane, so a height difference to the target does not keep
    // the tree walking.
    const float dx = p.x - _patrolTarget.x, dz = p.z - _patrolTarget.z;
    const EnemyData* d = _enemy.Data();
    // Without data there is no arrival distance, and the patrol keeps its current target.
    if (d && std::sqrt(dx * dx + dz * dz) <= d->patrolArrivalDistance) {
        _isWaiting = true;
        _waitTimer = d->patrolWaitTime;
        SetSpeed(0);
    }
}

void EnemyStatePatrol::Exit() { _enemy.StopMovement(); }

// ---- chase ----

void EnemyStateChase::Enter() {
    _enemy.ResumeMovement();
    SetAlert(true);
    _loseTargetTimer = 0;
    // Zero makes the first tick that sees a player request a path at once.
    _pathUpdateTimer = 0;
}

void EnemyStateChase::Tick() {
    EnemyDetection* det = _enemy.Detection();
    PlayerController* p = det ? det->DetectedPlayer() : nullptr;
    if (!p) {
        // Counts only unbroken time without a player, since a new sighting resets it. Until the
        // limit the tree keeps its last destination; after it the tree stands still but remains in
        // this state.
        _loseTargetTimer += Engine::Time::delta();
        if (_loseTargetTimer >= LOSE_TARGET_DURATION) {
            _enemy.StopMovement();
            SetSpeed(0);
        }
        return;
    }
    _loseTargetTimer = 0;
    _pathUpdateTimer -= Engine::Time::delta();
    // Path requests are limited to one per interval instead of one per tick.
    if (_pathUpdateTimer <= 0) {
        _enemy.MoveTo(p->transform().position());
        _pathUpdateTimer = PATH_UPDATE_INTERVAL;
    }
    AnimatorSpeed();
}

void EnemyStateChase::Exit() { SetAlert(false); }

// ---- attack ----

void EnemyStateAttack::Enter() {
    _enemy.StopMovement();
    SetAlert(true);
    // The first tick with a detected player strikes without waiting for a cooldown.
    _attackTimer = 0;
}

bool EnemyStateAttack::IsPlayerInAttackRange() const {
    EnemyDetection* det = _enemy.Detection();
    // The exact attack range counts as inside; a lost player or absent data gives false.
    return det && det->HasDetectedPlayer() && _enemy.Data() && det->DistanceToPlayer() <= _enemy.Data()->attackRange;
}

void EnemyStateAttack::Tick() {
    EnemyDetection* det = _enemy.Detection();
    PlayerController* p = det ? det->DetectedPlayer() : nullptr;
    // Without a player the cooldown stands still too, as the timer is lowered further down.
    if (!p) return;
    _enemy.LookAtTarget(p->transform().position());
    _attackTimer -= Engine::Time::delta();
    if (_attackTimer > 0) return;
    if (auto* a = _enemy.Animator()) a->TriggerAttack();
    // The plain damage call: the player records no enemy name for it.
    if (auto* target = p->gameObject().GetComponent<Core::IDamageable>())
        target->TakeDamage(_enemy.Data() ? _enemy.Data()->attackDamage : 0.0f);
    _attackTimer = _enemy.Data() ? _enemy.Data()->attackCooldown : 0.0f;
}

void EnemyStateAttack::Exit() { _attackTimer = 0; }

// ---- die ----

void EnemyStateDie::Enter() {
    _enemy.StopMovement();
    if (auto* a = _enemy.Animator()) a->TriggerDie();
    _destroyTimer = DESTROY_DELAY;
    // The collider goes off at once, while the object itself stays until the delay has run out.
    if (auto* c = _enemy.GetComponent<Engine::Collider>()) c->SetEnabled(false);
}

void EnemyStateDie::Tick() {
    _destroyTimer -= Engine::Time::delta();
    if (_destroyTimer <= 0) Engine::World::Main().Destroy(_enemy.gameObject());
}

}  // namespace Palewick::GamePlay::Enemy
