/*
 * Gives enemies their shared behavior: health, movement, custom gravity, and a reset on revive.
 * OnCreate fills in component references and health, then OnStart saves the original pose and body
 * settings and lets the subclass build its states. States steer by calling MoveTo and
 * StopMovement, which only record what is wanted; FixedTick then carries it out after the states
 * have run. Once health reaches zero, both ticks return early, so states, gravity and movement all
 * halt.
 */
#include "gameplay/enemy/EnemyBase.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioObjectController.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyDetection.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Quaternion;
using Engine::Vector3;

// ---- EnemyAnimator ----

void EnemyAnimator::OnCreate() {
    _animator = GetRef<Engine::Animator>();
    // A missing Animator is only logged: the setters below check for it, so such an enemy works
    // without animation.
    if (!_animator.get()) Engine::Log::Warning("[" + name() + "] Không tìm thấy Animator trên Enemy.", name());
}

void EnemyAnimator::SetSpeed(float speed) {
    if (auto* a = _animator.get()) a->SetFloat(ANIM_SPEED, speed);
}
void EnemyAnimator::SetAlert(bool isAlert) {
    if (auto* a = _animator.get()) a->SetBool(ANIM_IS_ALERT, isAlert);
}
void EnemyAnimator::TriggerAttack() {
    if (auto* a = _animator.get()) a->SetTrigger(ANIM_ATTACK);
}
void EnemyAnimator::TriggerShoot() {
    if (auto* a = _animator.get()) a->SetTrigger(ANIM_SHOOT);
}
void EnemyAnimator::TriggerDie() {
    if (auto* a = _animator.get()) a->SetTrigger(ANIM_DIE);
}

// ---- EnemyBase ----

EnemyBase::EnemyBase() = default;
EnemyBase::~EnemyBase() = default;

void EnemyBase::OnCreate() {
    // References that are already set win; only empty ones are looked up.
    if (!_animator.get()) _animator = GetRef<EnemyAnimator>();
    if (!_detection.get()) _detection = GetRef<EnemyDetection>();
    if (!_effects.get()) _effects = GetRef<Effects::UnitEffects>();
    if (!_rigidbody.get()) _rigidbody = GetRef<Engine::Rigidbody>();
    if (!_collider.get()) _collider = GetRef<Engine::Collider>();
    // The center for RandomPatrolPoint, taken at creation. The pose used for resets is saved
    // separately in OnStart.
    _spawnPosition = transform().position();
    AssignIndexAndName();
    if (const EnemyData* d = _data.get()) {
        _currentHealth = d->maxHealth;
        if (d->useCustomGravityScale) {
            if (auto* rb = _rigidbody.get()) {
                // The engine's own gravity is turned off so that it does not add to the force from
                // ApplyCustomGravity.
                rb->SetUseGravity(false);
            } else {
                // Custom gravity needs a body: without one it is skipped, said once.
                _gravityWarned = true;
                Engine::Log::Warning("[EnemyBase] " + name() + " uses custom gravity but has no Rigidbody; gravity is skipped.",
                                     name());
            }
        }
    } else {
        Engine::Log::Warning("[EnemyBase] " + name() + " has no EnemyData; the tree stays inert.", name());
    }
    _stateMachine = Core::StateMachine();
}

void EnemyBase::OnStart() {
    // Both saves come before InitializeStates, so a first state that moves the enemy or changes
    // its body cannot spoil them. They also come after OnCreate, so with custom gravity the saved
    // gravity setting is already off and a reset does not turn it back on.
    SaveOriginalTransform();
    SaveOriginalRigidbody();
    InitializeStates();
}

// Destruction may follow deactivation; the second removal then does nothing, because _isNeedReset
// is already false.
void EnemyBase::OnDeactivated() { RemoveFromResetListener(); }
void EnemyBase::OnDestroyed() { RemoveFromResetListener(); }

void EnemyBase::Tick() {
    if (_currentHealth <= 0) return;
    _stateMachine.Tick();
}

void EnemyBase::FixedTick() {
    if (_currentHealth <= 0) return;
    // States run first, so a MoveTo made by a state takes effect in this same fixed step.
    _stateMachine.FixedTick();
    ApplyCustomGravity();
    ApplyMovementPhysics();
}

void EnemyBase::OnTriggerEnterPlayer(int) {}
void EnemyBase::OnTriggerExitPlayer(int) {}

void EnemyBase::AssignIndexAndName() {
    std::string n = !_displayNameOverride.empty() ? _displayNameOverride
                    : (_data && !_data->displayName.empty()) ? _data->displayName
                                                             : std::string(kFallbackName);
    // An index of 0 or more is appended: "Guard" with index 3 becomes "Guard_3", and with index -1
    // it stays "Guard".
    _enemyName = _index >= 0 ? n + "_" + std::to_string(_index) : n;
}

// Returns the health really taken. With 30 left, a hit of 50 applies and returns 30, then calls
// Die. Later hits return 0 at the first check, so Die does not run again while health stays at
// zero. A zero or negative amount on a living enemy applies nothing but still raises
// OnHealthChanged.
float EnemyBase::TakeDamage(float amount) {
    if (_currentHealth <= 0) return 0;
    // A negative amount would heal: nothing is applied, as for the player.
    const float applied = amount > 0 ? std::min(amount, _currentHealth) : 0.0f;
    _currentHealth -= applied;
    OnHealthChanged.Raise(_currentHealth, MaxHealth());
    if (_currentHealth <= 0) Die();
    return applied;
}

void EnemyBase::ApplyCustomGravity() {
    const EnemyData* d = _data.get();
    if (!d || !d->useCustomGravityScale) return;
    // Applied as an acceleration, so mass does not matter; it has to be added again in each fixed
    // step. A scale of 2 pulls twice as hard as the engine's gravity.
    if (auto* rb = _rigidbody.get()) rb->AddForce(Engine::Physics::gravity() * d->customGravityScale, Engine::ForceMode::Acceleration);
}

void EnemyBase::SaveOriginalTransform() {
    _originalPosition = transform().position();
    _originalRotation = transform().rotation();
    _originalScale = transform().localScale();
}

void EnemyBase::ResetOriginalTransform() {
    transform().SetPositionAndRotation(_originalPosition, _originalRotation);
    transform().SetLocalScale(_originalScale);
}

void EnemyBase::SaveOriginalRigidbody() {
    if (auto* rb = _rigidbody.get()) {
        _originalKinematic = rb->isKinematic();
        _originalUseGravity = rb->useGravity();
        _originalConstraints = rb->constraints();
    }
}

void EnemyBase::ResetOriginalRigidbody() {
    if (auto* rb = _rigidbody.get()) {
        rb->SetIsKinematic(_originalKinematic);
        rb->SetUseGravity(_originalUseGravity);
        rb->SetConstraints(_originalConstraints);
    }
}

void EnemyBase::AddToResetListener() {
    // Subclasses may call this on every entry of the player; the flag keeps it to one
    // registration.
    if (_isNeedReset) return;
    _isNeedReset = true;
    Engine::Log::Info("AddToResetListener", name());
    // The owner pointer and the "EnemyBase.Reset" name identify the listener, so
    // RemoveFromResetListener must pass the same pair. The callback captures this enemy, which is
    // why deactivation and destruction both remove it.
    Vankit::Core::EventDispatcher::Instance().AddListener("Revive", static_cast<const Engine::Object*>(this), "EnemyBase.Reset",
                                                          std::function<void()>([this] {
                                                              Reset();
                                                              // Raised after Reset, so observers see the enemy
                                                              // already restored.
                                                              OnResetAfterRevive.Raise();
                                                          }));
}

void EnemyBase::RemoveFromResetListener() {
    if (!_isNeedReset) return;
    _isNeedReset = false;
    Vankit::Core::EventDispatcher::Instance().RemoveListener("Revive", static_cast<const Engine::Object*>(this),
                                                             "EnemyBase.Reset");
}

void EnemyBase::Die() {
    // Handlers run before StopMovement, so they still see the destination and horizontal velocity
    // the enemy had when it died.
    OnDied.Raise();
    StopMovement();
}

void EnemyBase::CallBackAfterApplyDamage(EnemyAttackCollider*, const std::function<void()>& callback) {
    if (callback) callback();
}

void EnemyBase::ApplyRigidbodyKinematicForMovement(bool isMoving) {
    Engine::Rigidbody* rb = _rigidbody.get();
    if (!_rigidbodyKinematicWhenIdle || !rb) return;
    if (!isMoving) {
        // Speeds are cleared before the body turns kinematic, so none is left over when it becomes
        // dynamic again.
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
    rb->SetIsKinematic(!isMoving);
}

void EnemyBase::MoveTo(const Vector3& destination) {
    if (!_data) return;
    // The current height replaces the requested one, so movement is horizontal only.
    _moveDestination = Vector3(destination.x, transform().position().y, destination.z);
    _hasMoveDestination = true;
    _movementStopped = false;
    ApplyRigidbodyKinematicForMovement(true);
}

void EnemyBase::StopMovement() {
    _hasMoveDestination = false;
    _movementStopped = true;
    _horizontalVelocity = Vector3::zero;
    ApplyRigidbodyKinematicForMovement(false);
}

void EnemyBase::ResumeMovement() {
    // StopMovement has dropped the destination, so after it this call alone moves nothing: a new
    // MoveTo is needed.
    _movementStopped = false;
    ApplyRigidbodyKinematicForMovement(true);
}

void EnemyBase::TurnToward(const Vector3& dir, float dt) {
    const Quaternion target = Quaternion::LookRotation(dir, Vector3::up);
    const Quaternion current = transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Above the
    // limit the angle is under about 0.2 degrees, and snapping to the target avoids dividing by an
    // angle near zero below.
    const float dot = std::fabs(Quaternion::Dot(current, target));
    if (dot > 0.999999f) {
        transform().SetRotation(target);
        return;
    }
    const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
    const float speed = _data ? _data->rotationSpeed : 0.0f;
    // Turns by at most rotationSpeed * dt degrees. At 180 degrees per second and a dt of 0.02 that
    // is 3.6 degrees, so a 90 degree turn gets a fraction of 0.04; the cap at 1 prevents turning
    // past the target.
    transform().SetRotation(Quaternion::SlerpUnclamped(current, target, std::min(1.0f, speed * dt / angle)));
}

void EnemyBase::ApplyMovementPhysics() {
    const EnemyData* d = _data.get();
    if (!d || _movementStopped || !_hasMoveDestination) {
        _horizontalVelocity = Vector3::zero;
        return;
    }
    const float dt = Engine::Time::fixedDelta();
    const Vector3 pos = transform().position();
    const float dx = _moveDestination.x - pos.x, dz = _moveDestination.z - pos.z;
    const float dist = std::sqrt(dx * dx + dz * dz);
    // Covers an enemy that has arrived: the destination stays set, and without this check the
    // division by dist below could be by zero.
    if (dist < 0.001f) {
        _horizontalVelocity = Vector3::zero;
        return;
    }
    const Vector3 dir(dx / dist, 0, dz / dist);
    const float step = d->moveSpeed * dt;
    float speed;
    // The last step lands exactly on the destination instead of passing it. At speed 5 and a dt of
    // 0.02 a step is 0.1; with 0.04 left, the enemy moves 0.04 and the recorded speed is 0.04 /
    // 0.02 = 2.
    if (dist <= step) {
        transform().SetPosition(Vector3(_moveDestination.x, pos.y, _moveDestination.z));
        speed = dist / std::max(dt, 0.0001f);
    } else {
        transform().SetPosition(pos + dir * step);
        speed = d->moveSpeed;
    }
    _horizontalVelocity = dir * speed;
    TurnToward(dir, dt);
}

void EnemyBase::LookAtTarget(const Vector3& targetPosition) {
    const Vector3 to = targetPosition - transform().position();
    const float len = to.magnitude();
    if (len <= 1e-5f) return;
    const Vector3 u = to / len;
    // Skips targets almost straight above or below, where the heading would be unstable. For an
    // offset of 0.2 sideways and 10 up, the sum is about 0.0004, so the enemy keeps its rotation.
    if (u.x * u.x + u.z * u.z <= 0.001f) return;
    TurnToward(Vector3(u.x, 0, u.z), Engine::Time::delta());
}

Vector3 EnemyBase::RandomPatrolPoint() const {
    const Engine::Vector2 r = Engine::GlobalRandom().InsideUnitCircle();
    const float radius = _data ? _data->patrolRadius : 0.0f;
    // The circle's y becomes z, and the height stays that of the spawn point. From spawn (10, 0,
    // 5) with radius 4, a draw of (0.5, -0.25) gives (12, 0, 4). Without data the radius is 0 and
    // the result is the spawn point itself.
    return Vector3(_spawnPosition.x + r.x * radius, _spawnPosition.y, _spawnPosition.z + r.y * radius);
}

void EnemyBase::HiddenStartObj(bool isHidden) {
    // Nothing is touched when the flag already matches, so its starting value has to agree with
    // the real state of the listed objects and colliders.
    if (isHiddenStartObj == isHidden) return;
    isHiddenStartObj = isHidden;
    for (auto& o : hiddenStartObj)
        if (auto* g = o.get()) g->SetActive(!isHidden);
    for (auto& c : hiddenStartCollider)
        if (auto* col = c.get()) col->SetEnabled(!isHidden);
}

void EnemyBase::DeclareFields(Engine::Serial::TableBuilder<EnemyBase>& t) {
    // Health, the saved poses and the movement state are not registered; they are worked out again
    // at run time.
    t.Field("_data", &EnemyBase::_data)
        .Field("_displayNameOverride", &EnemyBase::_displayNameOverride)
        .Field("_index", &EnemyBase::_index)
        .Field("_audioObjectController", &EnemyBase::_audioObjectController)
        .Field("_animator", &EnemyBase::_animator)
        .Field("_detection", &EnemyBase::_detection)
        .Field("_effects", &EnemyBase::_effects)
        .Field("hiddenStartObj", &EnemyBase::hiddenStartObj)
        .Field("hiddenStartCollider", &EnemyBase::hiddenStartCollider)
        .Field("isHiddenStartObj", &EnemyBase::isHiddenStartObj)
        .Field("_rigidbody", &EnemyBase::_rigidbody)
        .Field("_collider", &EnemyBase::_collider)
        .Field("_rigidbodyKinematicWhenIdle", &EnemyBase::_rigidbodyKinematicWhenIdle);
}

}  // namespace Palewick::GamePlay::Enemy
