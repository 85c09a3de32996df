#pragma once
// How a tree hurts the player: an attack collider on a striking part (hits on a trigger entry or
// the start of a contact), an impulse collider on a moving body (hits on a contact with enough
// speed and momentum), and the pooled bullet. The push of a hit is applied before its damage, so
// the push of a killing hit is the one the ragdoll uses. Main thread; contacts and trigger entries
// arrive in the physics step.
#include <cstdint>
#include <unordered_map>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"
#include "core/pooling/PoolBase.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine
namespace Palewick::GamePlay::Effects {
class UnitEffects;
}

namespace Palewick::GamePlay::Enemy {

class EnemyBase;

// The per-target memory of a hit collider: one hit per target per frame, and a cooldown.
class HitMemory {
public:
    HitMemory() {
        _nextHitAllowedAt.reserve(4);
        _lastDamageFrameByRoot.reserve(4);
    }
    bool Blocked(std::int64_t key, float cooldown) const;
    void Record(std::int64_t key, float cooldown);
    void Clear() {
        _nextHitAllowedAt.clear();
        _lastDamageFrameByRoot.clear();
    }

private:
    std::unordered_map<std::int64_t, float> _nextHitAllowedAt;
    std::unordered_map<std::int64_t, std::int64_t> _lastDamageFrameByRoot;
};

// The push of a hit: the horizontal source direction (the forward one without a horizontal part)
// tilted up by `upBias`, of length `force`.
Engine::Vector3 KnockbackVector(const Engine::Vector3& horizontalSource, const Engine::Vector3& forward, float force,
                                float upBias);

class EnemyAttackCollider : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyAttackCollider";
    enum class eAttackType : std::int32_t { None = 0, AttackCollider = 1, Boom = 2 };

    Engine::Ref<Engine::Collider> _collider;
    eAttackType _attackType = eAttackType::AttackCollider;
    bool _canDamage = true;
    Engine::Ref<EnemyBase> _enemy;
    float _damageOverride = 0;
    bool _onlyDamagePlayer = true;
    float _hitCooldownPerTarget = 0.25f;
    float _knockbackForce = 8;
    float _knockbackUpBias = 0.35f;
    bool _knockbackFromColliderCenter = true;
    Engine::Ref<Effects::UnitEffects> _effect;

    // Sets the collider's enabled flag; without a collider nothing (the error came at creation).
    void EnableCollider(bool enable);
    void SetCanDamage(bool canDamage) { _canDamage = canDamage; }
    float ResolveDamage() const;
    bool TryApplyDamage(Engine::Collider* other);

    void OnCreate() override;
    void OnDeactivated() override { _memory.Clear(); }
    void OnTriggerEnter(Engine::Collider& other) override { TryApplyDamage(&other); }
    void OnCollisionEnter(const Engine::Collision& collision) override;

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyAttackCollider>& t);

private:
    HitMemory _memory;
};

class EnemyImpulseCollider : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyImpulseCollider";

    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Effects::UnitEffects> _effect;
    bool _canDamage = true;
    Engine::Ref<EnemyBase> _enemy;
    float _damageOverride = 0;
    bool _onlyDamagePlayer = true;
    float _hitCooldownPerTarget = 0.25f;
    float _minEnemySpeed = 1.5f;
    float _minDamageMomentum = 10;
    float _knockbackForce = 10;
    float _knockbackUpBias = 0.35f;

    void EnableCollider(bool enable);
    void SetCanDamage(bool canDamage) { _canDamage = canDamage; }
    float ResolveDamage() const;
    bool TryApplyImpulse(const Engine::Collision& collision);

    void OnCreate() override;
    void OnDeactivated() override { _memory.Clear(); }
    void OnCollisionEnter(const Engine::Collision& collision) override { TryApplyImpulse(collision); }

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyImpulseCollider>& t);

private:
    HitMemory _memory;
};

// A pooled bullet: flies straight, hits once, and goes back to the pool service's queue when it
// ends (a hit, the ground, a solid collider, or its lifetime), so launches reuse the copies.
class EnemyProjectile : public Vankit::Pooling::PoolBase {
public:
    static constexpr const char* kTypeName = "EnemyProjectile";

    Engine::Ref<Effects::UnitEffects> _effects;
    float _damage = 10;
    float _lifetime = 8;
    bool _destroyOnNonTriggerHit = true;
    float _spawnForwardOffset = 0.35f;
    float _knockbackForce = 6;
    float _knockbackUpBias = 0.3f;

    bool Launched() const { return _launched; }
    EnemyBase* Enemy() const { return _enemy.get(); }
    void Launch(EnemyBase* enemy, float damage, float speed, const Engine::Vector3& worldDirection,
                const Engine::Vector3& spawnPosition);
    void Despawn(bool isHit);

    void OnCreate() override;
    void Tick() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnPool() override;
    void OnReturnPool(bool setToPoolTransform) override;

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyProjectile>& t);

private:
    Engine::Ref<EnemyBase> _enemy;
    Engine::Ref<Engine::Rigidbody> _rb;
    float _spawnTime = 0;
    bool _launched = false;
};

}  // namespace Palewick::GamePlay::Enemy

ENGINE_ENUM_NAMES(Palewick::GamePlay::Enemy::EnemyAttackCollider::eAttackType, "eAttackType",
                  {Palewick::GamePlay::Enemy::EnemyAttackCollider::eAttackType::None, "None"},
                  {Palewick::GamePlay::Enemy::EnemyAttackCollider::eAttackType::AttackCollider, "AttackCollider"},
                  {Palewick::GamePlay::Enemy::EnemyAttackCollider::eAttackType::Boom, "Boom"})
