/*
 * Drives the chasing tree's state changes and the shape changes of the spline trees. The chasing
 * tree ticks its current state, then compares detection and distance to choose the next one. The
 * spline trees store shapes in _litPointTagetCover: a volume's id is the index of the shape to
 * show, and entry 0 is the shape to return to. A change runs as a tween sequence that shrinks the
 * visible branch to nothing, swaps the points and grows it again; the stair tree runs a second
 * sequence for the held object beside it.
 */
#include "gameplay/enemy/OtherTrees.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/core/ProjectTags.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/player/PlayerController.h"

// The quoted names, spelling included, are what the table knows the fields by, so they have to
// stay in step with stored data.
void TreeData::DeclareFields(Engine::Serial::TableBuilder<TreeData>& t) {
    t.Field("tagetID", &TreeData::tagetID)
        .Field("splinePoints", &TreeData::splinePoints)
        .Field("percentPositioner", &TreeData::percentPositioner)
        .Field("positionerChildPos", &TreeData::positionerChildPos)
        .Field("positionerChildRot", &TreeData::positionerChildRot);
}

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;

// ---- chasing tree ----

ChasingTree::ChasingTree() = default;
ChasingTree::~ChasingTree() = default;

void ChasingTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _statePatrol = std::make_unique<EnemyStatePatrol>(*this);
    _stateChase = std::make_unique<EnemyStateChase>(*this);
    _stateAttack = std::make_unique<EnemyStateAttack>(*this);
    _stateDie = std::make_unique<EnemyStateDie>(*this);
    // Starts in patrol, not idle; Tick leaves either of them for the chase as soon as the player
    // is seen.
    _stateMachine.Initialize(_statePatrol.get());
}

void ChasingTree::Die() {
    EnemyBase::Die();
    _stateMachine.ChangeState(_stateDie.get());
}

void ChasingTree::Tick() {
    if (IsDead()) return;
    _stateMachine.Tick();
    EnemyDetection* det = Detection();
    const bool sees = det && det->HasDetectedPlayer();
    // An unseen player counts as infinitely far away, so no range test can pass on a stale
    // distance.
    const float dist = sees ? det->DistanceToPlayer() : Engine::Physics::kInfinity;
    const float range = _data ? _data->attackRange : 2.0f;
    // The branches below are exclusive, so at most one change is made per frame, after the current
    // state has done its work.
    Core::IState* s = _stateMachine.CurrentState();
    if (s == _stateIdle.get() || s == _statePatrol.get()) {
        if (sees) _stateMachine.ChangeState(_stateChase.get());
    } else if (s == _stateChase.get()) {
        if (sees && dist <= range) _stateMachine.ChangeState(_stateAttack.get());
        else if (_stateChase->HasLostTarget()) _stateMachine.ChangeState(_statePatrol.get());
    } else if (s == _stateAttack.get()) {
        // Leaving takes 1.2 times the range that entering takes. With a range of 2 the attack
        // starts at 2 and ends beyond 2.4, so a player hovering around 2.1 does not flip the state
        // each frame.
        if (!sees || dist > 1.2f * range) _stateMachine.ChangeState(_stateChase.get());
    }
}

void ChasingTree::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.collider || !collision.collider->CompareTag(Core::ProjectTags::Player)) return;
    // The body's bump: no source, no cooldown, no push; each new contact hurts again.
    if (auto* target = collision.collider->gameObject().GetComponent<Core::IDamageable>())
        target->TakeDamage(_data ? _data->attackDamage : 0.0f);
}

// ---- gate tree ----

CoverGateTree::CoverGateTree() = default;
CoverGateTree::~CoverGateTree() = default;

void CoverGateTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateAttack = std::make_unique<EnemyStateAttack>(*this);
    _stateMachine.Initialize(_stateIdle.get());
    // A virtual call: for a stair tree it also places the held object. The spline reference must
    // be set by now for the points to be written.
    SetDefaultPositions();
}

void CoverGateTree::WritePoints(const TreeData& data) {
    Engine::SplineComputer* s = _splineComputer.get();
    if (!s) return;
    // Takes the smaller count, so the spline keeps its number of points. With 3 stored and 4 in
    // the spline, the fourth stays where it is; with 5 stored, the fifth is ignored.
    const int n = std::min(static_cast<int>(data.splinePoints.size()), s->pointCount());
    std::vector<Vector3> pts = s->points;
    // Stored points are in world space and are converted here, so the Local flag passed to
    // SetPoints must match.
    for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = s->WorldToLocal(data.splinePoints[static_cast<std::size_t>(i)]);
    s->SetPoints(std::move(pts), Engine::SplineSpace::Local);
}

void CoverGateTree::SwitchShape(int i, float clip, bool movePositioner) {
    Engine::SplineMesh* mesh = _splineMesh.get();
    if (!mesh) return;
    WritePoints(_litPointTagetCover[static_cast<std::size_t>(i)]);
    // Both ends at the same value leave nothing visible, which hides the jump to the new points.
    // The index has to be valid already; it is not checked here.
    mesh->SetClipRange(clip, clip);
    if (movePositioner) SetPositionerPercent(clip);
    _currentDataIndex = i;
}

void CoverGateTree::SetPositionerPercent(float p) {
    if (auto* pos = _splinePositioner.get()) pos->SetPercent(p);
}

void CoverGateTree::SaveCurrentSplinePoints() {
    TreeData d;
    d.tagetID = _targetID;
    if (auto* s = _splineComputer.get())
        for (int i = 0; i < s->pointCount(); ++i) d.splinePoints.push_back(s->GetPointPosition(i));
    d.percentPositioner = _splinePositioner.get() ? static_cast<float>(_splinePositioner->GetPercent()) : 0.0f;
    // Appends a new entry at the end and overwrites none, so the order of saving decides which
    // volume id shows the shape.
    _litPointTagetCover.push_back(std::move(d));
}

void CoverGateTree::AnimateToData(int i, bool isRevert) {
    // A bad index returns before the kill below, so a branch animation already running goes on
    // undisturbed.
    if (i < 0 || i >= static_cast<int>(_litPointTagetCover.size())) return;
    // Two live sequences would both write the clip range, so the old one has to go before a new
    // one is built.
    if (_animSequence.IsActive()) _animSequence.Kill(false);
    Engine::SplineMesh* mesh = _splineMesh.get();
    if (!mesh) return;
    // Half the time for shrinking and half for growing: 0.5 gives 0.25 each.
    const float h = _animDuration * 0.5f;
    // The tween callbacks run in later frames, so they hold references and check them instead of
    // keeping raw pointers.
    Engine::Ref<Engine::SplineMesh> m(mesh);
    Engine::Ref<CoverGateTree> self(this);
    auto getTo = [m] { return m.get() ? m->clipTo : 0.0f; };
    auto setTo = [m, self](float v) {
        if (auto* sm = m.get()) sm->SetClipTo(v);
        // The positioner follows the moving tip in the forward direction. The reverse direction
        // tweens clipFrom through setFrom, which leaves the positioner alone.
        if (auto* t = self.get()) t->SetPositionerPercent(v);
    };
    auto getFrom = [m] { return m.get() ? m->clipFrom : 0.0f; };
    auto setFrom = [m](float v) {
        if (auto* sm = m.get()) sm->SetClipFrom(v);
    };
    Engine::Sequence seq = Engine::Sequence::Create();
    // Forward pulls clipTo down to 0, swaps there and grows back to 1. SwitchShape sets both ends,
    // so the run finishes showing 0 to 1 even when it began from an interrupted span.
    if (!isRevert) {
        seq.Append(Engine::Tween::To(getTo, setTo, 0.0f, h, m).SetEase(Engine::Ease::InOutSine));
        seq.AppendCallback([self, i] {
            if (auto* t = self.get()) t->SwitchShape(i, 0, true);
        });
        seq.Append(Engine::Tween::To(getTo, setTo, 1.0f, h, m).SetEase(Engine::Ease::InOutSine));
    } else {
        // The reverse direction shrinks from the other end: clipFrom goes to 1, the swap happens
        // at 1, and clipFrom returns to 0.
        seq.Append(Engine::Tween::To(getFrom, setFrom, 1.0f, h, m).SetEase(Engine::Ease::InOutSine));
        seq.AppendCallback([self, i] {
            if (auto* t = self.get()) t->SwitchShape(i, 1, false);
        });
        seq.Append(Engine::Tween::To(getFrom, setFrom, 0.0f, h, m).SetEase(Engine::Ease::InOutSine));
    }
    seq.SetTarget(Engine::TweenTarget(this));
    _animSequence = seq;
}

void CoverGateTree::SetValueNoAnimation(int i) {
    // Here a bad index is logged, while AnimateToData ignores it without a message.
    if (i < 0 || i >= static_cast<int>(_litPointTagetCover.size())) {
        Engine::Log::Error(Engine::Format("SetValueNoAnimation: dataIndex out of range: {0}", i), name());
        return;
    }
    const TreeData& d = _litPointTagetCover[static_cast<std::size_t>(i)];
    SetPositionerPercent(d.percentPositioner);
    WritePoints(d);
}

void CoverGateTree::SetDefaultPositions() {
    if (_litPointTagetCover.empty()) {
        Engine::Log::Error("No spline points saved", name());
        return;
    }
    WritePoints(_litPointTagetCover[0]);
    if (_splinePositioner.get()) SetPositionerPercent(_litPointTagetCover[0].percentPositioner);
}

void CoverGateTree::SetDefaultPosAnimation() {
    if (_litPointTagetCover.empty()) {
        Engine::Log::Error("No spline points saved", name());
        return;
    }
    AnimateToData(0, false);
}

void CoverGateTree::OnTriggerEnterPlayer(int v) {
    Engine::Log::Info(Engine::Format("OnTriggerEnterPlayer: {0}", v), name());
    // The id is used directly as an index: volume 2 shows entry 2, and an id past the end of the
    // list changes nothing.
    AnimateToData(v, false);
}

void CoverGateTree::OnTriggerExitPlayer(int v) {
    Engine::Log::Info(Engine::Format("OnTriggerExitPlayer: {0}", v), name());
    SetDefaultPosAnimation();
}

void CoverGateTree::DeclareFields(Engine::Serial::TableBuilder<CoverGateTree>& t) {
    t.Field("_splineSpeed", &CoverGateTree::_splineSpeed)
        .Field("_splineComputer", &CoverGateTree::_splineComputer)
        .Field("_splineMesh", &CoverGateTree::_splineMesh)
        .Field("_splinePositioner", &CoverGateTree::_splinePositioner)
        .Field("_positionerChildTrans", &CoverGateTree::_positionerChildTrans)
        .Field("_targetID", &CoverGateTree::_targetID)
        .Field("_litPointTagetCover", &CoverGateTree::_litPointTagetCover)
        .Field("_animDuration", &CoverGateTree::_animDuration);
}

// ---- stair tree ----

void StairHolderTree::InitializeStates() { CoverGateTree::InitializeStates(); }

void StairHolderTree::SaveCurrentSplinePoints() {
    CoverGateTree::SaveCurrentSplinePoints();
    if (auto* c = _positionerChildTrans.get()) {
        // The base call has just appended an entry, so back() is that new one; the order of the
        // two steps matters.
        _litPointTagetCover.back().positionerChildPos = c->localPosition();
        _litPointTagetCover.back().positionerChildRot = c->localRotation().eulerAngles();
    }
}

void StairHolderTree::SetValueNoAnimation(int i) {
    CoverGateTree::SetValueNoAnimation(i);
    // The base version returns without reporting a bad index, so the range is tested again before
    // the list is read.
    if (i >= 0 && i < static_cast<int>(_litPointTagetCover.size())) ApplyChildPose(_litPointTagetCover[static_cast<std::size_t>(i)]);
}

void StairHolderTree::ApplyChildPose(const TreeData& d) {
    if (auto* c = _positionerChildTrans.get()) {
        c->SetLocalPosition(d.positionerChildPos);
        c->SetLocalRotation(Engine::Quaternion::Euler(d.positionerChildRot));
    }
}

void StairHolderTree::SetDefaultPositions() {
    if (_litPointTagetCover.empty()) {
        Engine::Log::Error("No spline points saved", name());
        return;
    }
    // Replaces the base version without calling it: the held object gets its stored pose and the
    // positioner is not touched.
    WritePoints(_litPointTagetCover[0]);
    ApplyChildPose(_litPointTagetCover[0]);
}

void StairHolderTree::AnimateToData(int i, bool isRevert) {
    if (_childAnimSequence.IsActive()) _childAnimSequence.Kill(false);
    CoverGateTree::AnimateToData(i, isRevert);
    Engine::Transform* child = _positionerChildTrans.get();
    if (!child || i < 0 || i >= static_cast<int>(_litPointTagetCover.size())) return;
    const TreeData& d = _litPointTagetCover[static_cast<std::size_t>(i)];
    // A wait and then a move, each of this length. With 0.5 and 0.8 that is 0.4 each, so the
    // object starts at 0.4 and settles at 0.8, after the branch has finished at 0.5.
    const float span = _animDuration * _delayDuration;
    Engine::Sequence seq = Engine::Sequence::Create();
    seq.AppendInterval(span);
    seq.Append(Engine::TransformTweens::LocalMove(*child, d.positionerChildPos, span).SetEase(Engine::Ease::InOutSine));
    // Join runs the rotation alongside the move; Append would play it afterwards.
    seq.Join(Engine::TransformTweens::LocalRotate(*child, d.positionerChildRot, span).SetEase(Engine::Ease::InOutSine));
    // The name is copied so that the completion callback does not need the tree.
    const std::string who = name();
    seq.OnComplete([i, who] { Engine::Log::Info(Engine::Format("AnimateToData: OnComplete: {0}", i), who); });
    seq.SetTarget(Engine::TweenTarget(this));
    _childAnimSequence = seq;
}

void StairHolderTree::OnTriggerEnterPlayer(int v) {
    Engine::Log::Info(Engine::Format("OnTriggerEnterPlayer: {0}", v), name());
    // Entering shrinks and regrows the branch from its start, whereas leaving uses the forward
    // direction, back to entry 0.
    AnimateToData(v, true);
}

void StairHolderTree::OnTriggerExitPlayer(int v) {
    Engine::Log::Info(Engine::Format("OnTriggerExitPlayer: {0}", v), name());
    AnimateToData(0, false);
}

void StairHolderTree::DeclareFields(Engine::Serial::TableBuilder<StairHolderTree>& t) {
    t.Field("_delayDuration", &StairHolderTree::_delayDuration);
}

}  // namespace Palewick::GamePlay::Enemy
