#pragma once
// How the trees hurt and push the player (and, later, how the player hurts the trees).
#include "engine/math/Vector3.h"

namespace Palewick::GamePlay::Enemy {
class EnemyBase;
}

namespace Palewick::Core {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual float CurrentHealth() const = 0;
    virtual float MaxHealth() const = 0;
    virtual bool IsDead() const = 0;
    // The damage actually applied.
    virtual float TakeDamage(float amount) = 0;
};

class IKnockbackable {
public:
    virtual ~IKnockbackable() = default;
    virtual void ApplyKnockback(const Engine::Vector3& impulse) = 0;
};

// Declared for movers; nothing implements it yet.
class IMovable {
public:
    virtual ~IMovable() = default;
    virtual float MoveSpeed() const = 0;
    virtual void Move(const Engine::Vector3& direction) = 0;
    virtual void Stop() = 0;
};

}  // namespace Palewick::Core
