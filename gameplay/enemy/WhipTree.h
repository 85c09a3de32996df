#pragma once
// The whip tree: a branch drawn along a spline whose last point is the tip. Standing mode waits
// idle until the player enters one of its volumes in sight, then strikes every waitTimeAfterWhip
// seconds while the player stays; chasing mode (whipEnableChasing) patrols, walks to a stand
// point at striking distance and strikes from there. BoxingTree and VerticalPunchTree replace only
// the strike's end point. The strike sequence runs on the fixed step, so the tip (and the attack
// collider a SplineFollower keeps on it) is where the sequence says in every physics step.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class SplineComputer;
class SplineMesh;
}  // namespace Engine
namespace Palewick::GamePlay::Player {
class PlayerController;
}

namespace Palewick::GamePlay::Enemy {

class EnemyAttackCollider;
class WhipTree;
using Player::PlayerController;

class WhipPatrolState : public Core::IState {
public:
    explicit WhipPatrolState(WhipTree& tree) : _tree(tree) {}
    void Enter() override;
    void Tick() override;
    void FixedTick() override {}
    void Exit() override;
    const Engine::Vector3& PatrolTarget() const { return _patrolTarget; }
    float AggroTimer() const { return _aggroTimer; }

private:
    // True when the state was changed to the chase.
    bool TryBuildAggroIntoChase();
    void PickPatrolPoint();
    WhipTree& _tree;
    float _waitTimer = 0;
    bool _isWaiting = false;
    Engine::Vector3 _patrolTarget;
    float _aggroTimer = 0;
    bool _hadAggroConditionsLastFrame = false;
    bool _hadDetectedPlayerLastFrame = false;
    float _aggroDelayRequired = 0;
};

class WhipChaseState : public Core::IState {
public:
    explicit WhipChaseState(WhipTree& tree) : _tree(tree) {}
    void Enter() override;
    void Tick() override;
    void FixedTick() override;
    void Exit() override;
    const Engine::Vector3& StandPoint() const { return _standPoint; }
    bool StandPointReady() const { return _standPointReady; }

private:
    void TryComputeStandPoint();
    bool ArrivedAtStandPoint() const;
    bool CompletesStandMoveWhenLost() const;
    void UpdateAnimSpeed();
    WhipTree& _tree;
    Engine::Vector3 _standPoint;
    bool _standPointReady = false;
    Engine::Vector3 _snapPlayerPosition;
    Engine::Vector3 _snapEnemyPosition;
};

class WhipTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "WhipTree";
    static constexpr float ChaseStandDistanceMarginFromAttackRange = 1;

    class WhipState : public Core::IState {
    public:
        explicit WhipState(WhipTree& tree) : _tree(tree) {}
        void Enter() override;
        void Tick() override;
        void FixedTick() override {}
        void Exit() override;
        void SetTarget(PlayerController* target);
        PlayerController* Target() const;
        bool IsWhipping() const { return _isWhipping; }
        float WaitTime() const { return _currentWaitTimeWhip; }

    private:
        void TryLookAtTargetWithSpline();
        void Whip();
        void EndWhip();
        WhipTree& _tree;
        Engine::Ref<PlayerController> _target;
        bool _isWhipProcessing = false;
        bool _isWhipping = false;
        float _currentWaitTimeWhip = 0;
        bool _chaseFlowPendingExit = false;
    };

    WhipTree();
    ~WhipTree() override;

    Engine::Ref<Engine::SplineComputer> _splineComputer;
    Engine::Ref<Engine::SplineMesh> _splineMesh;
    Engine::Ref<EnemyAttackCollider> _enemyAttackCollider;
    // Raised as each strike begins (for observers).
    Engine::Event<> OnStrike;

    void OnCreate() override;
    void OnDestroyed() override;
    void Tick() override;
    void FixedTick() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void OnTriggerExitPlayer(int idVolume) override;
    void SaveOriginalTransform() override;
    void InitializeStates() override;
    void Reset() override;
    void ApplyMovementPhysics() override;
    // The strike toward a world position; onComplete runs when it has finished.
    virtual void WhipAnimation(const Engine::Vector3& position, std::function<void()> onComplete);

    void KillWhipSplineTween();
    void SetWhipRotation(float rotation);
    void SetWhipRotationTowards(const Engine::Vector3& worldDirection);
    void BeginWhipFromChase(PlayerController* player);
    void OnWhipSequenceFinishedFromChaseFlow();
    void EndWhippingState();
    void GoChaseFromPatrol();
    void GoPatrolFromChase();

    static float GetChaseStandDistanceFromAttackRange(float attackRange);
    static Engine::Vector3 ComputeAttackStandPoint(const Engine::Vector3& enemyWorld, const Engine::Vector3& playerWorld,
                                                   float attackRange, float yLevel);
    static float HorizontalDistanceXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    float GetChaseMoveSpeed() const;
    bool IsInWhipStrikeRangeWithLos(PlayerController* p) const;
    bool CanWhipPlayerNow(PlayerController* p) const;
    void StartWhipCooldownAfterStrike();
    void ApplyChaseStepTowards(const Engine::Vector3& worldDest);
    Engine::Vector3 ApplyWallAvoidance(const Engine::Vector3& desiredDir, Engine::Rigidbody* rb, const WhipConfig* cfg);
    void ResetChaseVelocity() { _chaseSmoothVelocity = Engine::Vector3::zero; }

    bool ChasingMode() const { return _data && _data->whipEnableChasing; }
    const WhipConfig* Config() const { return _data ? _data->whipConfig.get() : nullptr; }
    bool PendingWhipChaseFlowReturn() const { return _pendingWhipChaseFlowReturn; }
    WhipState* StateWhip() const { return _stateWhip.get(); }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    WhipPatrolState* StatePatrol() const { return _statePatrol.get(); }
    WhipChaseState* StateChase() const { return _stateChase.get(); }
    const Engine::Vector3& OriginalWhipPosition() const { return _originalWhipPosition; }
    const Engine::Tween& WhipSplineTween() const { return _whipSplineTween; }
    float WaitTimeAfterWhip() const;

    static void DeclareFields(Engine::Serial::TableBuilder<WhipTree>& t);

protected:
    // The strike's end point of the tip, spline-local, from the target in spline-local space.
    virtual Engine::Vector3 StrikeEndPoint(const Engine::Vector3& local) const { return local; }

    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<WhipPatrolState> _statePatrol;
    std::unique_ptr<WhipChaseState> _stateChase;
    std::unique_ptr<WhipState> _stateWhip;
    Engine::Vector3 _originalWhipPosition;
    Engine::Tween _whipSplineTween;
    float _originalSplineMeshRotation = 0;
    bool _pendingWhipChaseFlowReturn = false;
    float _whipCooldownEndTime = 0;
    Engine::Vector3 _chaseSmoothVelocity;
};

// Punches sideways in the horizontal plane of its branch.
class BoxingTree : public WhipTree {
public:
    static constexpr const char* kTypeName = "BoxingTree";
    static void DeclareFields(Engine::Serial::TableBuilder<BoxingTree>&) {}

protected:
    Engine::Vector3 StrikeEndPoint(const Engine::Vector3& l) const override { return {l.x, 0, l.z}; }
};

// Punches only up or down along its branch's vertical axis.
class VerticalPunchTree : public WhipTree {
public:
    static constexpr const char* kTypeName = "VerticalPunchTree";
    static void DeclareFields(Engine::Serial::TableBuilder<VerticalPunchTree>&) {}

protected:
    Engine::Vector3 StrikeEndPoint(const Engine::Vector3& l) const override { return {0, l.y, 0}; }
};

}  // namespace Palewick::GamePlay::Enemy
