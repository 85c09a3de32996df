#pragma once
// The shooting tree: each entry of the player into one of its volumes with a clear line of sight
// fires one shot. The gun dips, kicks with a recoil punch and a pooled bullet flies along the
// tree's forward at the config's speed; in follow mode the branch (a spline whose last point a
// positioner's fraction follows) first bends so the gun meets the player's height, and bends back
// after the shot. A shot runs in the nested ShootingState through routines on the tree; disabling
// the tree mid-shot ends the shot and puts the gun and the branch back at rest.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class SplineComputer;
class SplineMesh;
class SplinePositioner;
class Transform;
}  // namespace Engine
namespace Palewick::GamePlay::Player {
class PlayerController;
}

namespace Palewick::GamePlay::Enemy {

class EnemyProjectile;
class ShootingTree;

class ShootingState : public Core::IState {
public:
    explicit ShootingState(ShootingTree& tree) : _tree(tree) {}
    void Enter() override;
    void Tick() override {}
    void FixedTick() override {}
    void Exit() override;
    void SetTarget(Player::PlayerController* target);
    Player::PlayerController* Target() const;
    bool IsShootProcessing() const { return _isShootProcessing; }
    void Shoot();
    void SpawnProjectile();

private:
    ShootingTree& _tree;
    Engine::Ref<Player::PlayerController> _target;
    bool _isShootProcessing = false;
};

class ShootingTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "ShootingTree";
    ShootingTree();
    ~ShootingTree() override;

    Engine::Ref<Engine::SplineComputer> _splineComputer;
    Engine::Ref<Engine::SplineMesh> _splineMesh;
    Engine::Ref<Engine::SplinePositioner> _splinePositioner;
    Engine::Ref<Engine::Transform> _firePoint;
    Engine::Ref<Engine::Transform> _gunTrans;

    // Raised with each bullet launched (for observers).
    Engine::Event<EnemyProjectile*> OnShot;

    Engine::Transform& FirePoint();
    const ShootConfig* Config() const { return _data ? _data->shootConfig.get() : nullptr; }
    ShootingState* StateShoot() const { return _stateShoot.get(); }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    const Engine::Vector3& OriginalSplinePoint2Position() const { return _originalSplinePoint2Position; }
    const Engine::Vector3& OriginalGunLocalPos() const { return _originalGunLocalPos; }
    // The last point's local position that puts the gun at the target's centre height.
    Engine::Vector3 AimPoint(const Engine::Vector3& targetCenter) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void Tick() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void OnTriggerExitPlayer(int idVolume) override;
    void InitializeStates() override;
    void Reset() override {}

    void StartShootingState();
    void EndhootingState();

    static void DeclareFields(Engine::Serial::TableBuilder<ShootingTree>& t);

private:
    Engine::Routine ShotRoutine();
    Engine::Routine RecoilRoutine();
    Engine::Tween BendTo(const Engine::Vector3& local, float duration, Engine::Ease ease);
    // Kills the shot's tweens and puts the gun and the branch's last point back at rest.
    void RestPose();
    bool FollowsPlayer() const;

    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<ShootingState> _stateShoot;
    Engine::Vector3 _originalSplinePoint2Position;
    Engine::Vector3 _originalGunLocalPos;
    bool _restSaved = false;
};

}  // namespace Palewick::GamePlay::Enemy
