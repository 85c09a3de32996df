/*
 * Turns touches into damage along three routes that share the helpers at the top. The attack and
 * impulse colliders resolve the touched collider to a damageable, turn away dead targets and the
 * tree itself, work out the damage and ask HitMemory whether this target may be hit again. A
 * landed hit then goes through push, damage and record, with effect and sound at the end. The
 * bullet does not use HitMemory: its launched flag, set by Launch and cleared when it returns to
 * the pool, decides whether it reacts to triggers at all.
 */
#include "gameplay/enemy/EnemyHitColliders.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioServer.h"
#include "core/audio/eAudio.h"
#include "core/pooling/PoolServer.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/core/ProjectTags.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;
using Effects::UnitEffectType;
using Player::PlayerController;

namespace {

void Sound(Vankit::Audio::eAudio id) {
    // Without an audio service the hit simply stays silent.
    if (auto audio = Vankit::Audio::AudioServer::Instance())
        audio->Shot(Vankit::Audio::AudioId(id), -1, false, 1, 1, false, false);
}

// The key of a hit target: the instance id of its root transform, so the colliders of one
// character count as one target.
std::int64_t TargetKey(Engine::Transform& t) { return static_cast<std::int64_t>(t.root()->InstanceId()); }

// The search goes up through the parents, so a collider on a limb finds the damageable on the
// character above it.
Core::IDamageable* DamageableOf(Engine::Collider& c) { return c.gameObject().GetComponentInParent<Core::IDamageable>(); }

// The target's own transform is the tree's or below it: a tree never hits itself.
bool IsSelf(Core::IDamageable* target, EnemyBase& enemy) {
    // IDamageable is an interface, so the transform is reached by a cross cast. A target that is
    // not a component has no transform to compare and is never taken for the tree itself.
    auto* comp = dynamic_cast<Engine::Component*>(target);
    return comp && (&comp->transform() == &enemy.transform() || comp->transform().IsChildOf(enemy.transform()));
}

// Only the player's own overload takes the source, so the attacker reaches the player and is
// dropped for other targets.
void ApplyDamageToTarget(Core::IDamageable* target, float damage, EnemyBase* source) {
    if (auto* player = dynamic_cast<PlayerController*>(target)) player->TakeDamage(damage, source);
    else target->TakeDamage(damage);
}

// A positive override wins; zero or less means the tree's data decides. With attackDamage 10, an
// override of 0 gives 10 and an override of 25 gives 25. Without an enemy or its data the result
// is 0, which both colliders treat as no hit.
float ResolveDamageOf(float override, const EnemyBase* enemy) {
    if (override > 0) return override;
    return enemy && enemy->Data() ? enemy->Data()->attackDamage : 0.0f;
}

// The colliders' own collider, found on the object at creation; an error names it when missing.
void FindCollider(Engine::Component& self, Engine::Ref<Engine::Collider>& collider, Engine::Ref<EnemyBase>& enemy) {
    // References that are already set are kept; only empty ones are looked up.
    if (!collider.get()) collider = self.GetRef<Engine::Collider>();
    if (!enemy.get()) enemy = Engine::Ref<EnemyBase>(self.GetComponentInParent<EnemyBase>());
    if (!collider.get())
        Engine::Log::Error("[" + self.TypeNameOf() + "] " + self.name() + " has no Collider; EnableCollider does nothing.",
                           self.name());
}

}  // namespace

// Two separate locks. The cooldown is tested only when positive and opens at its exact end: a hit
// at 10.0 s with 0.25 blocks until 10.25 and lets a hit at 10.25 through.
bool HitMemory::Blocked(std::int64_t key, float cooldown) const {
    if (cooldown > 0)
        if (auto it = _nextHitAllowedAt.find(key); it != _nextHitAllowedAt.end() && Engine::Time::time() < it->second)
            return true;
    // The frame lock holds even with a cooldown of zero, so several colliders of one target
    // touched in the same frame still make one hit.
    auto f = _lastDamageFrameByRoot.find(key);
    return f != _lastDamageFrameByRoot.end() && f->second == Engine::Time::frameCount();
}

// Call this only once a hit has landed, since it starts both locks. Entries are overwritten by the
// next hit and stay until Clear, which the owners call when deactivated.
void HitMemory::Record(std::int64_t key, float cooldown) {
    _lastDamageFrameByRoot[key] = Engine::Time::frameCount();
    if (cooldown > 0) _nextHitAllowedAt[key] = Engine::Time::time() + cooldown;
}

// Worked example: h (3, 0.5, 4) flattens to (0.6, 0, 0.8); with upBias 0.35 the blend is (0.39,
// 0.35, 0.52), about 0.738 long, and with force 8 the push becomes about (4.23, 3.79, 5.64). The
// length of h therefore has no effect on the strength.
Vector3 KnockbackVector(const Vector3& h, const Vector3& forward, float force, float upBias) {
    Vector3 d;
    // A horizontal length under 0.01 gives no dependable direction to normalise. The forward
    // vector then stands in unchanged, including its vertical part.
    if (h.x * h.x + h.z * h.z < 0.0001f) {
        d = forward;
    } else {
        d = Vector3(h.x, 0, h.z);
        d = d / d.magnitude();
    }
    const Vector3 v = d * (1 - upBias) + Vector3::up * upBias;
    // The blend can cancel out, for example forward straight down with upBias 0.5; a zero push is
    // returned instead of dividing by zero.
    const float len = v.magnitude();
    return len <= 1e-5f ? Vector3::zero : v / len * force;
}

// ---- attack collider ----

void EnemyAttackCollider::OnCreate() { FindCollider(*this, _collider, _enemy); }

// Switches only the collider. The _canDamage flag is a separate gate, and the hit memory is kept,
// so turning the collider off and on does not end a running cooldown.
void EnemyAttackCollider::EnableCollider(bool enable) {
    if (auto* c = _collider.get()) c->SetEnabled(enable);
}

float EnemyAttackCollider::ResolveDamage() const { return ResolveDamageOf(_damageOverride, _enemy.get()); }

// Contacts and trigger entries share one path and one memory, so a target reported both ways in
// the same frame is hurt once.
void EnemyAttackCollider::OnCollisionEnter(const Engine::Collision& collision) { TryApplyDamage(collision.collider); }

// Returns true only when damage was dealt. Each rejection comes before the push and the record, so
// a refused touch neither moves the target nor starts its cooldown.
bool EnemyAttackCollider::TryApplyDamage(Engine::Collider* other) {
    EnemyBase* enemy = _enemy.get();
    if (!_canDamage || !enemy || enemy->IsDead() || !other) return false;
    if (_onlyDamagePlayer && !other->CompareTag(Core::ProjectTags::Player)) return false;
    Core::IDamageable* target = DamageableOf(*other);
    if (!target || target->IsDead() || IsSelf(target, *enemy)) return false;
    const float damage = ResolveDamage();
    if (damage <= 0) return false;
    // Keyed by the root of the touched collider, not by the damageable that was found.
    const std::int64_t key = TargetKey(other->transform());
    if (_memory.Blocked(key, _hitCooldownPerTarget)) return false;
    Engine::Collider* own = _collider.get();
    // The push points away from the collider's centre, or from this object's position when the
    // option is off or no collider is set.
    const Vector3 ownCenter = own && _knockbackFromColliderCenter ? own->bounds().center : transform().position();
    if (_knockbackForce > 0)
        if (auto* kb = dynamic_cast<Core::IKnockbackable*>(target))
            kb->ApplyKnockback(KnockbackVector(other->bounds().center - ownCenter, transform().forward(), _knockbackForce,
                                               _knockbackUpBias));
    ApplyDamageToTarget(target, damage, enemy);
    // The tree is told after the damage, so it sees the target's state as the hit left it.
    enemy->CallBackAfterApplyDamage(this, nullptr);
    _memory.Record(key, _hitCooldownPerTarget);
    const Vector3 fx = own ? own->bounds().center : transform().position();
    // The type selects only effect and sound; None deals the same damage without either. The
    // computed centre is used by AttackCollider alone.
    switch (_attackType) {
    case eAttackType::Boom:
        if (auto* e = _effect.get()) e->Play(UnitEffectType::ExplodeBall);
        Sound(Vankit::Audio::eAudio::sfx_boom);
        break;
    case eAttackType::AttackCollider:
        if (auto* e = _effect.get()) e->Play(UnitEffectType::Tree_impact, nullptr, fx, Engine::Quaternion(0, 0, 0, 0));
        Sound(Vankit::Audio::eAudio::sfx_treeHit);
        break;
    case eAttackType::None:
        break;
    }
    return true;
}

void EnemyAttackCollider::DeclareFields(Engine::Serial::TableBuilder<EnemyAttackCollider>& t) {
    t.Field("_collider", &EnemyAttackCollider::_collider)
        .Field("_attackType", &EnemyAttackCollider::_attackType)
        .Field("_canDamage", &EnemyAttackCollider::_canDamage)
        .Field("_enemy", &EnemyAttackCollider::_enemy)
        .Field("_damageOverride", &EnemyAttackCollider::_damageOverride)
        .Field("_onlyDamagePlayer", &EnemyAttackCollider::_onlyDamagePlayer)
        .Field("_hitCooldownPerTarget", &EnemyAttackCollider::_hitCooldownPerTarget)
        .Field("_knockbackForce", &EnemyAttackCollider::_knockbackForce)
        .Field("_knockbackUpBias", &EnemyAttackCollider::_knockbackUpBias)
        .Field("_knockbackFromColliderCenter", &EnemyAttackCollider::_knockbackFromColliderCenter)
        .Field("_effect", &EnemyAttackCollider::_effect);
}

// ---- impulse collider ----

void EnemyImpulseCollider::OnCreate() { FindCollider(*this, _collider, _enemy); }

void EnemyImpulseCollider::EnableCollider(bool enable) {
    if (auto* c = _collider.get()) c->SetEnabled(enable);
}

float EnemyImpulseCollider::ResolveDamage() const { return ResolveDamageOf(_damageOverride, _enemy.get()); }

// Follows the same order as the attack collider's TryApplyDamage, with speed and momentum tests
// added ahead of the push. A contact that is too weak returns before Record, so it does not use up
// the target's cooldown.
bool EnemyImpulseCollider::TryApplyImpulse(const Engine::Collision& collision) {
    EnemyBase* enemy = _enemy.get();
    if (!_canDamage || !enemy || !collision.collider || enemy->IsDead()) return false;
    Engine::Collider* other = collision.collider;
    if (_onlyDamagePlayer && !other->CompareTag(Core::ProjectTags::Player)) return false;
    Core::IDamageable* target = DamageableOf(*other);
    if (!target || target->IsDead() || IsSelf(target, *enemy)) return false;
    const float damage = ResolveDamage();
    if (damage <= 0) return false;
    // The collision's own transform is preferred for the key; the collider's transform is the
    // fallback.
    const std::int64_t key = TargetKey(collision.transform ? *collision.transform : other->transform());
    if (_memory.Blocked(key, _hitCooldownPerTarget)) return false;
    // The larger of the movement velocity and the body's velocity counts, so a tree driven by
    // either one can pass. A kinematic body's velocity is left out.
    float speed = enemy->HorizontalVelocity().magnitude();
    Engine::Rigidbody* rb = enemy->Rigidbody();
    if (rb && !rb->isKinematic()) speed = std::max(speed, rb->velocity().magnitude());
    if (speed < _minEnemySpeed) return false;
    if (_minDamageMomentum > 0) {
        // Momentum is mass times relative speed: with the default minimum of 10, mass 2 at speed 4
        // gives 8 and fails, while speed 5 gives 10 and passes. Without a body the mass counts as
        // 1; a minimum of zero or less turns the test off.
        const float mass = rb ? rb->mass() : 1.0f;
        if (mass * collision.relativeVelocity.magnitude() < _minDamageMomentum) return false;
    }
    if (_knockbackForce > 0)
        if (auto* kb = dynamic_cast<Core::IKnockbackable*>(target)) {
            // The push runs against the first contact's normal. Without contact points it runs
            // from this object towards the other collider's centre.
            const Vector3 h = collision.contactCount() > 0 ? -collision.contacts.front().normal
                                                           : other->bounds().center - transform().position();
            kb->ApplyKnockback(KnockbackVector(h, transform().forward(), _knockbackForce, _knockbackUpBias));
        }
    ApplyDamageToTarget(target, damage, enemy);
    _memory.Record(key, _hitCooldownPerTarget);
    Engine::Collider* own = _collider.get();
    if (auto* e = _effect.get())
        e->Play(UnitEffectType::Tree_impact, nullptr, own ? own->bounds().center : transform().position(),
                Engine::Quaternion(0, 0, 0, 0));
    Sound(Vankit::Audio::eAudio::sfx_treeHit);
    return true;
}

// Binds names to the configurable members; the hit memory is run-time state and is not listed.
void EnemyImpulseCollider::DeclareFields(Engine::Serial::TableBuilder<EnemyImpulseCollider>& t) {
    t.Field("_collider", &EnemyImpulseCollider::_collider)
        .Field("_effect", &EnemyImpulseCollider::_effect)
        .Field("_canDamage", &EnemyImpulseCollider::_canDamage)
        .Field("_enemy", &EnemyImpulseCollider::_enemy)
        .Field("_damageOverride", &EnemyImpulseCollider::_damageOverride)
        .Field("_onlyDamagePlayer", &EnemyImpulseCollider::_onlyDamagePlayer)
        .Field("_hitCooldownPerTarget", &EnemyImpulseCollider::_hitCooldownPerTarget)
        .Field("_minEnemySpeed", &EnemyImpulseCollider::_minEnemySpeed)
        .Field("_minDamageMomentum", &EnemyImpulseCollider::_minDamageMomentum)
        .Field("_knockbackForce", &EnemyImpulseCollider::_knockbackForce)
        .Field("_knockbackUpBias", &EnemyImpulseCollider::_knockbackUpBias);
}

// ---- projectile ----

void EnemyProjectile::OnCreate() {
    _rb = GetRef<Engine::Rigidbody>();
    // Gravity is off so the path stays straight, and continuous detection keeps a fast bullet from
    // passing through a thin collider between two physics steps.
    if (auto* rb = _rb.get()) {
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
    }
}

// A copy taken from the pool stays inert, ignoring ticks and triggers, until Launch is called.
void EnemyProjectile::OnPool() {
    PoolBase::OnPool();
    _launched = false;
}

// Overwrites the configured _damage with the shooter's value and restarts the lifetime, so a
// reused copy carries nothing over from its last flight.
void EnemyProjectile::Launch(EnemyBase* enemy, float damage, float speed, const Vector3& worldDirection,
                             const Vector3& spawnPosition) {
    _enemy = Engine::Ref<EnemyBase>(enemy);
    _damage = damage;
    _launched = true;
    _spawnTime = Engine::Time::time();
    // A direction no longer than 0.01 is replaced by the bullet's own forward. Normalising makes
    // `speed` the actual velocity, whatever the length of the argument.
    const Vector3 dir = worldDirection.sqrMagnitude() > 0.0001f ? worldDirection.normalized() : transform().forward();
    // The start is moved along the flight direction: spawn (0, 1, 0), direction (0, 0, 1) and
    // offset 0.35 give (0, 1, 0.35).
    transform().SetPositionAndRotation(spawnPosition + dir * _spawnForwardOffset, Engine::Quaternion::LookRotation(dir));
    if (auto* rb = _rb.get()) rb->SetVelocity(dir * speed);
}

void EnemyProjectile::Tick() {
    // Expiry is not a hit, so no impact effect plays. With a lifetime of 8, a launch at 20 s ends
    // on the first tick at or after 28 s.
    if (_launched && Engine::Time::time() - _spawnTime >= _lifetime) Despawn(false);
}

// The tests run from specific to general: player, ground, then other solid colliders. Once Despawn
// has cleared the launched flag, further entries are ignored.
void EnemyProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (!_launched) return;
    if (other.CompareTag(Core::ProjectTags::Player)) {
        if (Core::IDamageable* target = DamageableOf(other)) {
            if (_knockbackForce > 0)
                if (auto* kb = dynamic_cast<Core::IKnockbackable*>(target)) {
                    Engine::Rigidbody* rb = _rb.get();
                    const Vector3 v = rb ? rb->velocity() : Vector3::zero;
                    Vector3 h;
                    // A nearly vertical flight leaves almost no horizontal part here, and
                    // KnockbackVector then falls back to the forward direction.
                    if (v.sqrMagnitude() > 0.0001f) h = Vector3(v.x, 0, v.z) / v.magnitude();
                    else h = Vector3(transform().forward().x, 0, transform().forward().z);
                    kb->ApplyKnockback(KnockbackVector(h, transform().forward(), _knockbackForce, _knockbackUpBias));
                }
            ApplyDamageToTarget(target, _damage, _enemy.get());
            Sound(Vankit::Audio::eAudio::sfx_bulletHit);
        }
        // The bullet ends on a player-tagged collider even when no damageable was found.
        Despawn(true);
        return;
    }
    // Ground ends the flight whatever _destroyOnNonTriggerHit says, and also when the ground
    // collider is a trigger.
    if (other.gameObject().layer() == Engine::Layers::NameToLayer(Core::ProjectLayers::Ground)) {
        Despawn(true);
        return;
    }
    if (!_destroyOnNonTriggerHit || other.isTrigger()) return;
    // The shooter's own object does not stop the bullet; the match is on that exact game object.
    if (EnemyBase* e = _enemy.get(); e && &other.gameObject() == &e->gameObject()) return;
    Despawn(true);
}

void EnemyProjectile::Despawn(bool isHit) {
    if (isHit)
        if (auto* e = _effects.get()) e->Play(UnitEffectType::BulletHit);
    // Back through the pool service, which also queues it again; a bullet the service does not
    // know (made outside a pool) only runs its own return step.
    auto pool = Vankit::Pooling::PoolServer::IsInstanceValid() ? Vankit::Pooling::PoolServer::I() : Engine::Ref<Vankit::Pooling::PoolServer>();
    if (auto* server = pool.get(); server && server->HasPool(PoolKey())) server->ReturnPool(this, 0, true);
    else OnReturnPool(true);
}

// Clears the shooter, flag and velocity before the base step, so a waiting copy neither drifts nor
// keeps naming its last shooter.
void EnemyProjectile::OnReturnPool(bool setToPoolTransform) {
    _enemy = {};
    _launched = false;
    if (auto* rb = _rb.get()) rb->SetVelocity(Vector3::zero);
    PoolBase::OnReturnPool(setToPoolTransform);
}

void EnemyProjectile::DeclareFields(Engine::Serial::TableBuilder<EnemyProjectile>& t) {
    t.Field("_effects", &EnemyProjectile::_effects)
        .Field("_damage", &EnemyProjectile::_damage)
        .Field("_lifetime", &EnemyProjectile::_lifetime)
        .Field("_destroyOnNonTriggerHit", &EnemyProjectile::_destroyOnNonTriggerHit)
        .Field("_spawnForwardOffset", &EnemyProjectile::_spawnForwardOffset)
        .Field("_knockbackForce", &EnemyProjectile::_knockbackForce)
        .Field("_knockbackUpBias", &EnemyProjectile::_knockbackUpBias);
}

}  // namespace Palewick::GamePlay::Enemy
