/*
 * Declares a state-driven chaser and two spline trees, where the stair tree extends the gate tree
 * through its virtual shape methods. The gate tree reads its stored TreeData entries by index, and
 * its trigger handlers lead into AnimateToData, which the stair tree overrides to move the held
 * object as well. Each tree owns its states and the handles of its running tweens, while the
 * spline parts and the held object are references that may be empty.
 */
#pragma once
// The chasing tree (wanders, runs at the player, hits at close range and on every bump) and the
// gate and stair trees (a branch along a spline that changes between stored shapes as the player
// enters and leaves their volumes; the stair tree also moves a held object).
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class SplineComputer;
class SplineMesh;
class SplinePositioner;
class Transform;
struct Collision;
}  // namespace Engine

namespace Palewick::GamePlay::Enemy {

class ChasingTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "ChasingTree";
    ChasingTree();
    ~ChasingTree() override;

    void InitializeStates() override;
    void Reset() override {}
    void Die() override;
    void Tick() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    EnemyStatePatrol* StatePatrol() const { return _statePatrol.get(); }
    EnemyStateChase* StateChase() const { return _stateChase.get(); }
    EnemyStateAttack* StateAttack() const { return _stateAttack.get(); }
    EnemyStateDie* StateDie() const { return _stateDie.get(); }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }

    static void DeclareFields(Engine::Serial::TableBuilder<ChasingTree>&) {}

private:
    // Empty until InitializeStates has run, so the getters above return null before then.
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<EnemyStatePatrol> _statePatrol;
    std::unique_ptr<EnemyStateChase> _stateChase;
    std::unique_ptr<EnemyStateAttack> _stateAttack;
    std::unique_ptr<EnemyStateDie> _stateDie;
};

}  // namespace Palewick::GamePlay::Enemy

// One stored branch shape.
struct TreeData {
    static constexpr const char* kTypeName = "TreeData";
    std::int32_t tagetID = 0;
    // World positions, so a stored shape stays at its place in the world if the tree is moved
    // after saving.
    std::vector<Engine::Vector3> splinePoints;
    // Position along the spline as a fraction, on the same 0 to 1 scale as the mesh clip range.
    float percentPositioner = 0;
    Engine::Vector3 positionerChildPos;
    // Local Euler angles, turned into a quaternion when the pose is applied.
    Engine::Vector3 positionerChildRot;
    static void DeclareFields(Engine::Serial::TableBuilder<TreeData>& t);
};

namespace Palewick::GamePlay::Enemy {

class CoverGateTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "CoverGateTree";
    CoverGateTree();
    ~CoverGateTree() override;

    float _splineSpeed = 1;
    Engine::Ref<Engine::SplineComputer> _splineComputer;
    // AnimateToData needs the mesh and does nothing to the branch without it; a missing positioner
    // is merely skipped.
    Engine::Ref<Engine::SplineMesh> _splineMesh;
    Engine::Ref<Engine::SplinePositioner> _splinePositioner;
    Engine::Ref<Engine::Transform> _positionerChildTrans;
    std::int32_t _targetID = 0;
    // Entry 0 is the resting shape. Reordering the list changes which shape a volume shows.
    std::vector<TreeData> _litPointTagetCover;
    // Covers the whole change, shrinking and growing together.
    float _animDuration = 0.5f;

    const std::vector<TreeData>& ListPointTagetCover() const { return _litPointTagetCover; }
    float AnimDuration() const { return _animDuration; }
    int CurrentDataIndex() const { return _currentDataIndex; }
    Engine::Tween& AnimSequence() { return _animSequence; }

    void InitializeStates() override;
    void Reset() override {}
    void OnTriggerEnterPlayer(int idVolume) override;
    void OnTriggerExitPlayer(int idVolume) override;

    virtual void SaveCurrentSplinePoints();
    virtual void AnimateToData(int dataIndex, bool isRevert);
    virtual void SetValueNoAnimation(int dataIndex);
    virtual void SetDefaultPositions();
    virtual void SetDefaultPosAnimation();
    // Uses _targetID as a list index, whereas SaveCurrentSplinePoints stores the same value as a
    // label in the entry.
    void TestSwitchToIndex() { AnimateToData(_targetID, false); }

    static void DeclareFields(Engine::Serial::TableBuilder<CoverGateTree>& t);

protected:
    void WritePoints(const TreeData& data);
    // The middle of a shape change: entry i's points, an empty span at `clip`, the entry noted.
    void SwitchShape(int i, float clip, bool movePositioner);
    void SetPositionerPercent(float p);
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<EnemyStateAttack> _stateAttack;
    // Stays -1 until the first animated change reaches its middle; placing the default shape does
    // not set it.
    int _currentDataIndex = -1;
    Engine::Tween _animSequence;
};

class StairHolderTree : public CoverGateTree {
public:
    static constexpr const char* kTypeName = "StairHolderTree";
    // A factor applied to _animDuration, not a time: 0.8 of 0.5 gives 0.4.
    float _delayDuration = 0.8f;

    void InitializeStates() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void OnTriggerExitPlayer(int idVolume) override;
    void SaveCurrentSplinePoints() override;
    void AnimateToData(int dataIndex, bool isRevert) override;
    void SetValueNoAnimation(int dataIndex) override;
    void SetDefaultPositions() override;
    Engine::Tween& ChildAnimSequence() { return _childAnimSequence; }

    static void DeclareFields(Engine::Serial::TableBuilder<StairHolderTree>& t);

private:
    void ApplyChildPose(const TreeData& d);
    // Kept apart from _animSequence because the two run side by side with different lengths and
    // are stopped separately.
    Engine::Tween _childAnimSequence;
};

}  // namespace Palewick::GamePlay::Enemy
