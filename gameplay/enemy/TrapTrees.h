#pragma once
// Three one-shot trap trees. Each waits idle until the player enters one of its volumes, springs
// once and stays sprung until the player's revive resets it:
//   - DartTree: hidden, then shows itself and flies along its own up axis to the first ground
//     surface there (the full ray length when nothing is hit), hurting the player it passes.
//   - FallTree: hidden parts, then pushed over by one force on its body; the simulation topples it
//     and its impulse collider hurts the player it hits hard enough.
//   - HiddenUndergroundTree: below ground, then rises straight up (world up) with dust and a trap
//     sound, hurting the player while it rises.
// Their Reset zeroes the body's velocities before the saved pose and body settings come back.
// Main thread; the flight and the rise of a body run in the physics step.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace Palewick::GamePlay::Enemy {

class EnemyAttackCollider;
class EnemyImpulseCollider;

// Zeroes a body's linear and angular velocities (nothing without a body).
void ZeroVelocities(Engine::Rigidbody* rb);

class DartTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "DartTree";

    class DartState : public Core::IState {
    public:
        explicit DartState(DartTree& tree) : _tree(tree) {}
        void Enter() override;
        void Tick() override {}
        void FixedTick() override;
        void Exit() override;
        bool IsProcessing() const { return _isDartProcessing; }
        bool HasDestination() const { return _hasDestination; }
        bool Arrived() const { return _arrived; }
        const Engine::Vector3& Destination() const { return _destination; }

    private:
        void Clear();
        DartTree& _tree;
        bool _isDartProcessing = false;
        Engine::Vector3 _destination;
        bool _hasDestination = false;
        bool _arrived = false;
        Engine::Vector3 _smoothVelocity;
        Engine::Ref<Engine::Rigidbody> _rb;
        bool _cachedUseGravity = true;
        bool _cachedIsKinematic = false;
        Engine::Ref<Engine::Collider> _bodyCollider;
        bool _cachedColliderIsTrigger = false;
    };

    DartTree();
    ~DartTree() override;

    Engine::Ref<EnemyAttackCollider> _enemyAttackCollider;

    const DartConfig* Config() const { return Data() ? Data()->dartConfig.get() : nullptr; }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    DartState* StateDart() const { return _stateDart.get(); }

    void FixedTick() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void InitializeStates() override;
    void Reset() override;
    // Raised once when a flight ends on its destination (for observers: the app's report).
    Engine::Event<> OnDartArrived;

    static void DeclareFields(Engine::Serial::TableBuilder<DartTree>& t);

private:
    void EnableAttack(bool enable);
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<DartState> _stateDart;
};

class FallTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "FallTree";

    class FallState : public Core::IState {
    public:
        explicit FallState(FallTree& tree) : _tree(tree) {}
        void Enter() override;
        void Tick() override {}
        void FixedTick() override {}
        void Exit() override;
        bool IsProcessing() const { return _isFallProcessing; }

    private:
        FallTree& _tree;
        bool _isFallProcessing = false;
    };

    FallTree();
    ~FallTree() override;

    Engine::Ref<EnemyImpulseCollider> _enemyImpulseCollider;
    Engine::Ref<Engine::Transform> _fallDirectionTarget;
    Engine::Vector3 _fallDirection{0, -1, 0};
    bool _fallUseLocalSpace = false;
    float _fallForce = 10;
    Engine::ForceMode _fallForceMode = Engine::ForceMode::Impulse;

    const FallConfig* Config() const { return Data() ? Data()->fallConfig.get() : nullptr; }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    FallState* StateFall() const { return _stateFall.get(); }
    // Toward the target when set, else the fall direction (in world space when it is local);
    // straight down for a direction shorter than 0.01.
    Engine::Vector3 GetFallWorldDirection() const;

    void OnTriggerEnterPlayer(int idVolume) override;
    void InitializeStates() override;
    void Reset() override;
    // Raised when the push is given (for observers: the app's report).
    Engine::Event<> OnFallStarted;

    static void DeclareFields(Engine::Serial::TableBuilder<FallTree>& t);

private:
    void EnableImpulse(bool enable);
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<FallState> _stateFall;
};

class HiddenUndergroundTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "HiddenUndergroundTree";

    class EmergeState : public Core::IState {
    public:
        explicit EmergeState(HiddenUndergroundTree& tree) : _tree(tree) {}
        void Enter() override;
        void Tick() override {}
        void FixedTick() override {}
        void Exit() override;
        bool IsProcessing() const { return _isEmergeProcessing; }

    private:
        HiddenUndergroundTree& _tree;
        bool _isEmergeProcessing = false;
    };

    HiddenUndergroundTree();
    ~HiddenUndergroundTree() override;

    Engine::Ref<EnemyAttackCollider> _enemyAttackCollider;
    Engine::Ref<Engine::Transform> _emergeRoot;
    bool _drawEmergeGizmos = true;
    float _gizmoPointRadius = 0.25f;

    const EmergeConfig* Config() const { return Data() ? Data()->emergeConfig.get() : nullptr; }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    EmergeState* StateEmerge() const { return _stateEmerge.get(); }
    Engine::Tween& EmergeTween() { return _emergeTween; }
    const Engine::Vector3& EmergeStartWorld() const { return _emergeStartWorld; }
    const Engine::Vector3& EmergeEndWorld() const { return _emergeEndWorld; }
    // Raised when a rise starts (for observers: the app's report).
    Engine::Event<> OnEmergeStarted;

    void OnCreate() override;
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void InitializeStates() override;
    void Reset() override;

    void CacheEmergeEndpoints();
    void KillEmergeTween();
    void EffectEmerge();
    void EndEmergeState();

    static void DeclareFields(Engine::Serial::TableBuilder<HiddenUndergroundTree>& t);

private:
    float EmergeDistance() const;
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<EmergeState> _stateEmerge;
    Engine::Tween _emergeTween;
    Engine::Vector3 _emergeStartWorld;
    Engine::Vector3 _emergeEndWorld;
    bool _emergeBoundsCached = false;
};

}  // namespace Palewick::GamePlay::Enemy
