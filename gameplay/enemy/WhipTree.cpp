/*
 * Runs a tree enemy on a state machine whose resting state is idle or patrol, picked by the data's
 * chasing flag. The patrol, chase and whip states do not switch the machine themselves; they call
 * back into the tree, which changes the state and holds what must outlast one state, such as the
 * strike cooldown and the flag that a strike began in the chase. A strike is a tween sequence on
 * the last spline point, and its completion callback leads back into the whip state, which waits
 * and then strikes again or hands over to chase or patrol. InitializeStates has to run before
 * Reset or a trigger can change state.
 */
#include "gameplay/enemy/WhipTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;

namespace {
// A dead player counts as no player, and a missing detection component gives null too, so callers
// need one null test to cover all three cases.
PlayerController* LivingDetected(EnemyDetection* det) {
    PlayerController* p = det ? det->DetectedPlayer() : nullptr;
    return p && !p->IsDead() ? p : nullptr;
}
void Speed(EnemyBase& e, float v) {
    if (auto* a = e.Animator()) a->SetSpeed(v);
}
void Alert(EnemyBase& e, bool v) {
    if (auto* a = e.Animator()) a->SetAlert(v);
}
}  // namespace

WhipTree::WhipTree() = default;
WhipTree::~WhipTree() = default;

float WhipTree::WaitTimeAfterWhip() const {
    const WhipConfig* c = Config();
    return c ? c->waitTimeAfterWhip : 1.0f;
}

void WhipTree::OnCreate() {
    EnemyBase::OnCreate();
    if (!_splineMesh.get())
        Engine::Log::Error("[WhipTree] " + name() + " has no SplineMesh; the branch cannot roll.", name());
}

// The running sequence's completion callback holds a raw pointer to this tree, so the sequence is
// ended along with it.
void WhipTree::OnDestroyed() {
    EnemyBase::OnDestroyed();
    KillWhipSplineTween();
}

void WhipTree::Tick() {
    if (IsDead()) return;
    _stateMachine.Tick();
}

// The state steps first, so ApplyMovementPhysics decides by the state that this very step has
// ended up in.
void WhipTree::FixedTick() {
    if (IsDead()) return;
    _stateMachine.FixedTick();
    ApplyMovementPhysics();
}

// While chasing with a rigidbody, the chase state has already written the velocity in
// ApplyChaseStepTowards, and the base movement is skipped so that two movers do not drive one
// body. Without a rigidbody the chase steers through MoveTo, so the base step still has to run.
void WhipTree::ApplyMovementPhysics() {
    if (ChasingMode() && _stateMachine.CurrentState() == _stateChase.get() && Rigidbody()) return;
    EnemyBase::ApplyMovementPhysics();
}

void WhipTree::SaveOriginalTransform() {
    EnemyBase::SaveOriginalTransform();
    if (auto* m = _splineMesh.get()) _originalSplineMeshRotation = m->rotation;
}

void WhipTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _statePatrol = std::make_unique<WhipPatrolState>(*this);
    _stateChase = std::make_unique<WhipChaseState>(*this);
    _stateWhip = std::make_unique<WhipState>(*this);
    // The last point's local position is taken here, before a strike can move it, because it is
    // the rest position to which every strike returns the tip.
    if (auto* s = _splineComputer.get(); s && s->pointCount() > 0)
        _originalWhipPosition = s->GetPointPosition(s->pointCount() - 1, Engine::SplineSpace::Local);
    if (ChasingMode()) _stateMachine.Initialize(_statePatrol.get());
    else _stateMachine.Initialize(_stateIdle.get());
    if (auto* c = _enemyAttackCollider.get()) c->EnableCollider(false);
}

// In chasing mode the volume does not start a strike: the patrol state watches the detection
// itself and builds up to a chase first. In standing mode the target is set before the state
// change, since the whip state's Tick does nothing without a living target.
void WhipTree::OnTriggerEnterPlayer(int idVolume) {
    EnemyBase::OnTriggerEnterPlayer(idVolume);
    AddToResetListener();
    EnemyDetection* det = Detection();
    if (ChasingMode() || !det || !det->DetectedPlayer() || !_stateWhip) return;
    PlayerController* p = det->DetectedPlayer();
    if (det->HasLineOfSightTo(p->PositionCenter())) {
        _stateWhip->SetTarget(p);
        _stateMachine.ChangeState(_stateWhip.get());
    }
}

// Clearing the target does not cut off a strike in progress. The sequence plays out, and EndWhip
// then finds no target and leaves the whip state.
void WhipTree::OnTriggerExitPlayer(int idVolume) {
    EnemyBase::OnTriggerExitPlayer(idVolume);
    if (_stateWhip) _stateWhip->SetTarget(nullptr);
}

// The tween is killed first so that it cannot go on moving the tip during the reset. A cooldown
// end of 0 lies at or before the current time, so the next strike is not held back by one from
// before the reset.
void WhipTree::Reset() {
    KillWhipSplineTween();
    _pendingWhipChaseFlowReturn = false;
    _whipCooldownEndTime = 0;
    ResetChaseVelocity();
    if (_stateWhip) _stateWhip->SetTarget(nullptr);
    if (auto* c = _enemyAttackCollider.get()) c->EnableCollider(false);
    if (ChasingMode()) _stateMachine.ChangeState(_statePatrol.get());
    else _stateMachine.ChangeState(_stateIdle.get());
    transform().SetPositionAndRotation(_originalPosition, _originalRotation);
    transform().SetLocalScale(_originalScale);
    SetWhipRotation(_originalSplineMeshRotation);
}

void WhipTree::KillWhipSplineTween() {
    if (_whipSplineTween.IsActive()) _whipSplineTween.Kill(false);
    _whipSplineTween = Engine::Tween();
}

void WhipTree::SetWhipRotation(float rotation) {
    if (auto* m = _splineMesh.get()) m->SetRotation(rotation);
}

// Turns the branch to a world direction by the signed angle, in degrees, between the tree's
// forward and that direction, both flattened to the ground plane. With forward (0,0,1), a target
// toward (1,0,0) has dot 0 and a positive cross y, giving 90; one toward (-1,0,0) gives -90. A
// direction with almost no horizontal length leaves the rotation as it is.
void WhipTree::SetWhipRotationTowards(const Vector3& worldDirection) {
    if (worldDirection.x * worldDirection.x + worldDirection.z * worldDirection.z <= 0.0001f) return;
    Vector3 f = transform().forward();
    f.y = 0;
    if (f.x * f.x + f.z * f.z <= 0.0001f) f = Vector3::forward;
    const Vector3 d(worldDirection.x, 0, worldDirection.z);
    const float lens = f.magnitude() * d.magnitude();
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN; the clamp prevents that.
    float angle = std::acos(std::clamp(Vector3::Dot(f, d) / lens, -1.0f, 1.0f)) * 57.29578f;
    if (Vector3::Cross(f, d).y < 0) angle = -angle;
    SetWhipRotation(angle);
}

// Moves the tip out to the strike's end point and back to its rest position, with the attack
// collider enabled for the duration. Without a usable spline, onComplete runs at once, inside this
// call, so a caller must have its own state ready beforehand and the strike cycle still goes on.
void WhipTree::WhipAnimation(const Vector3& position, std::function<void()> onComplete) {
    Engine::SplineComputer* s = _splineComputer.get();
    if (!s || s->pointCount() == 0) {
        if (onComplete) onComplete();
        return;
    }
    KillWhipSplineTween();
    if (auto* c = _enemyAttackCollider.get()) c->EnableCollider(true);
    const WhipConfig* cfg = Config();
    const float toDur = std::max(cfg ? cfg->splineToTargetDuration : 0.12f, 0.0001f);
    const float backDur = std::max(cfg ? cfg->splineReturnDuration : 0.18f, 0.0001f);
    const Engine::Ease toEase = cfg ? cfg->splineToTargetEase : Engine::Ease::OutQuad;
    const Engine::Ease backEase = cfg ? cfg->splineReturnEase : Engine::Ease::InQuad;
    const int last = s->pointCount() - 1;
    // The target is converted to spline space once, so the strike aims at where the player stood
    // when it began and does not follow later movement.
    const Vector3 end = StrikeEndPoint(s->WorldToLocal(position));
    // Getter and setter hold a Ref instead of the raw pointer and check it on each use, because
    // the spline may be gone while the sequence is still running.
    Engine::Ref<Engine::SplineComputer> spline(s);
    auto get = [spline, last] {
        auto* sc = spline.get();
        return sc ? sc->GetPointPosition(last, Engine::SplineSpace::Local) : Vector3::zero;
    };
    auto set = [spline, last](Vector3 v) {
        if (auto* sc = spline.get()) sc->SetPointPosition(last, v, Engine::SplineSpace::Local);
    };
    Engine::Sequence seq = Engine::Sequence::Create();
    seq.Append(Engine::Tween::To(get, set, end, toDur, spline).SetEase(toEase));
    seq.Append(Engine::Tween::To(get, set, _originalWhipPosition, backDur, spline).SetEase(backEase));
    seq.SetTarget(Engine::TweenTarget(this));
    seq.SetUpdate(Engine::TweenUpdate::Fixed);
    Engine::Ref<EnemyAttackCollider> collider = _enemyAttackCollider;
    seq.OnComplete([this, collider, onComplete = std::move(onComplete)] {
        // The handle is emptied before onComplete runs, because that callback may change the
        // state, and the whip state's Exit calls KillWhipSplineTween, which should not find the
        // sequence that is just completing.
        _whipSplineTween = Engine::Tween();
        if (auto* c = collider.get()) c->EnableCollider(false);
        if (onComplete) onComplete();
    });
    _whipSplineTween = seq;
}

void WhipTree::EndWhippingState() {
    if (_stateWhip) _stateWhip->SetTarget(nullptr);
    _pendingWhipChaseFlowReturn = false;
    if (ChasingMode()) _stateMachine.ChangeState(_statePatrol.get());
    else _stateMachine.ChangeState(_stateIdle.get());
}

// The flag is set before the strike starts because EndWhip reads it to tell a chase strike, which
// must hand back control, from a standing one, which repeats.
void WhipTree::BeginWhipFromChase(PlayerController* player) {
    _pendingWhipChaseFlowReturn = true;
    _stateWhip->SetTarget(player);
    _stateMachine.ChangeState(_stateWhip.get());
}

// Called once the wait after a chase strike has run out. The choice rests on detection alone, not
// on sight or range, which the chase state tests for itself.
void WhipTree::OnWhipSequenceFinishedFromChaseFlow() {
    _pendingWhipChaseFlowReturn = false;
    if (LivingDetected(Detection())) _stateMachine.ChangeState(_stateChase.get());
    else _stateMachine.ChangeState(_statePatrol.get());
}

void WhipTree::GoChaseFromPatrol() { _stateMachine.ChangeState(_stateChase.get()); }
void WhipTree::GoPatrolFromChase() { _stateMachine.ChangeState(_statePatrol.get()); }

float WhipTree::GetChaseStandDistanceFromAttackRange(float attackRange) {
    return std::max(attackRange - ChaseStandDistanceMarginFromAttackRange, 0.05f);
}

// Finds the point at the given distance from the player on the line toward the enemy. With the
// player at (0,0), the enemy at (6,8) in x and z, and distance 4, the length is 10 and the point
// is (2.4, 3.2). An enemy nearer than that distance gets a point behind it and so backs away.
Vector3 WhipTree::ComputeAttackStandPoint(const Vector3& enemyWorld, const Vector3& playerWorld, float attackRange,
                                          float yLevel) {
    float hx = enemyWorld.x - playerWorld.x, hz = enemyWorld.z - playerWorld.z;
    // With both nearly on the same spot there is no direction to normalize, so +z stands in and
    // the division by len stays valid.
    if (hx * hx + hz * hz < 0.0001f) {
        hx = 0;
        hz = 1;
    }
    const float len = std::sqrt(hx * hx + hz * hz);
    return {playerWorld.x + hx / len * attackRange, yLevel, playerWorld.z + hz / len * attackRange};
}

float WhipTree::HorizontalDistanceXZ(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A chase speed of zero or less in the config means "not set" and falls back to the general move
// speed, then to 3 when there is no data.
float WhipTree::GetChaseMoveSpeed() const {
    if (const WhipConfig* c = Config(); c && c->chaseMoveSpeed > 0) return c->chaseMoveSpeed;
    return _data ? _data->moveSpeed : 3.0f;
}

// The distance ignores height, and the extra 0.05 keeps a player standing right at the edge from
// flickering in and out of range. Range is tested before the line of sight.
bool WhipTree::IsInWhipStrikeRangeWithLos(PlayerController* p) const {
    EnemyDetection* det = Detection();
    if (!p || p->IsDead() || !det || !_data) return false;
    if (HorizontalDistanceXZ(transform().position(), p->PositionCenter()) > _data->attackRange + 0.05f) return false;
    return det->HasLineOfSight(p->PositionCenter());
}

bool WhipTree::CanWhipPlayerNow(PlayerController* p) const {
    return IsInWhipStrikeRangeWithLos(p) && Engine::Time::time() >= _whipCooldownEndTime;
}

void WhipTree::StartWhipCooldownAfterStrike() {
    _whipCooldownEndTime = Engine::Time::time() + std::max(WaitTimeAfterWhip(), 0.0f);
}

// Sets the body's horizontal velocity for one fixed step toward the destination and keeps its
// vertical velocity, so gravity and falls are not disturbed.
void WhipTree::ApplyChaseStepTowards(const Vector3& worldDest) {
    Engine::Rigidbody* rb = Rigidbody();
    if (!rb) return;
    const float speed = GetChaseMoveSpeed();
    const float dt = Engine::Time::fixedDelta();
    const Vector3 pos = rb->position();
    const float dx = worldDest.x - pos.x, dz = worldDest.z - pos.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    Vector3 desired;
    if (d > 0.0001f) {
        const Vector3 dir = ApplyWallAvoidance(Vector3(dx / d, 0, dz / d), rb, Config());
        // Capping the speed at distance over step time keeps the wanted velocity from
        // overshooting: 0.05 units away with a 0.02 s step, it is at most 2.5, which covers just
        // that distance.
        desired = dir * std::min(speed, d / std::max(dt, 0.0001f));
    }
    const WhipConfig* cfg = Config();
    const float smooth = cfg ? cfg->chaseMoveSmoothTime : 0.25f;
    const bool ramp = (!cfg || cfg->chaseEnableAccelerationRamp) && smooth > 0.0001f;
    Vector3 next = desired;
    if (ramp) {
        Vector3 v = rb->velocity();
        v.y = 0;
        // The change per step is limited so that reaching full speed from rest takes about the
        // smooth time. At speed 3, smooth time 0.25 and step 0.02 it is 0.24 per step, so 13
        // steps.
        next = Vector3::MoveTowards(v, desired, speed / smooth * dt);
    }
    _chaseSmoothVelocity = ramp ? next : Vector3::zero;
    rb->SetVelocity(Vector3(next.x, rb->velocity().y, next.z));
    SetHorizontalVelocity(next);
}

// Probes ahead with a sphere and, on a hit, bends the direction toward the wall's tangent, more
// strongly the nearer the wall is. The input is returned unchanged when avoidance is off, the mask
// is empty or nothing is hit.
Vector3 WhipTree::ApplyWallAvoidance(const Vector3& desiredDir, Engine::Rigidbody* rb, const WhipConfig* cfg) {
    if (!cfg || !cfg->chaseAvoidanceEnabled || cfg->chaseAvoidanceObstacleMask.value == 0 || !rb ||
        desiredDir.sqrMagnitude() < 0.0001f)
        return desiredDir;
    const float look = std::max(cfg->chaseAvoidanceLookAhead, 0.1f);
    const float radius = std::max(cfg->chaseAvoidanceProbeRadius, 0.01f);
    const Vector3 origin = rb->position() + Vector3(0, cfg->chaseAvoidanceProbeYOffset, 0);
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(origin, radius, desiredDir, hit, look, cfg->chaseAvoidanceObstacleMask.value,
                                     Engine::QueryTriggerInteraction::Ignore))
        return desiredDir;
    Vector3 nh(hit.normal.x, 0, hit.normal.z);
    // A nearly vertical normal, as from a floor or ceiling, gives no sideways direction to slide
    // along.
    if (nh.x * nh.x + nh.z * nh.z < 0.0001f) return desiredDir;
    nh = nh.normalized();
    Vector3 t = Vector3::Cross(Vector3::up, nh);
    // Of the two tangents, the one that agrees with the present heading is taken, so the turn is
    // at most a quarter circle and the tree does not double back.
    if (Vector3::Dot(t, desiredDir) <= 0) t = -t;
    // For a head-on wall at a quarter of the look-ahead, k is 0.75 and the 90 degree turn to the
    // tangent becomes 67.5.
    const float k = 1 - std::clamp(hit.distance / look, 0.0f, 1.0f);
    // Spherical interpolation of two horizontal unit directions.
    const float a0 = std::atan2(desiredDir.x, desiredDir.z);
    float a1 = std::atan2(t.x, t.z);
    // The difference is wrapped to take the short way round: headings of 170 and -100 degrees
    // differ by -270, which becomes 90.
    float delta = a1 - a0;
    while (delta > 3.14159265f) delta -= 6.2831853f;
    while (delta < -3.14159265f) delta += 6.2831853f;
    const float a = a0 + delta * k;
    Vector3 dir(std::sin(a), 0, std::cos(a));
    // When the probe almost touches the wall, turning alone would only slide along it, so a share
    // of the wall's normal is added to move away.
    if (hit.distance < radius * 1.1f && cfg->chaseAvoidancePushAwayStrength > 0) dir += nh * cfg->chaseAvoidancePushAwayStrength;
    dir.y = 0;
    if (dir.x * dir.x + dir.z * dir.z >= 0.0001f) return dir.normalized();
    return desiredDir;
}

void WhipTree::DeclareFields(Engine::Serial::TableBuilder<WhipTree>& t) {
    t.Field("_splineComputer", &WhipTree::_splineComputer)
        .Field("_splineMesh", &WhipTree::_splineMesh)
        .Field("_enemyAttackCollider", &WhipTree::_enemyAttackCollider);
}

// ---- the whip state ----

void WhipTree::WhipState::SetTarget(PlayerController* target) { _target = Engine::Ref<PlayerController>(target); }
PlayerController* WhipTree::WhipState::Target() const { return _target.get(); }

// Leaves _currentWaitTimeWhip alone; it is 0 at first and again after each Exit, so the first
// strike comes on the next Tick without a wait.
void WhipTree::WhipState::Enter() {
    if (_isWhipProcessing) return;
    _isWhipProcessing = true;
    _chaseFlowPendingExit = false;
    _tree.StopMovement();
    Alert(_tree, true);
}

void WhipTree::WhipState::TryLookAtTargetWithSpline() {
    PlayerController* t = _target.get();
    if (t && !t->IsDead()) _tree.SetWhipRotationTowards(t->transform().position() - _tree.transform().position());
}

void WhipTree::WhipState::Tick() {
    if (!_isWhipProcessing || _isWhipping) return;
    // This branch comes before the target test because a chase strike must hand back control even
    // if the player has died or gone during the wait; OnWhipSequenceFinishedFromChaseFlow then
    // picks the state.
    if (_chaseFlowPendingExit) {
        if (_currentWaitTimeWhip > 0) {
            _currentWaitTimeWhip -= Engine::Time::delta();
            TryLookAtTargetWithSpline();
        }
        if (_currentWaitTimeWhip <= 0) {
            _chaseFlowPendingExit = false;
            _tree.OnWhipSequenceFinishedFromChaseFlow();
        }
        return;
    }
    PlayerController* t = _target.get();
    if (!t || t->IsDead()) return;
    if (_currentWaitTimeWhip > 0) {
        _currentWaitTimeWhip -= Engine::Time::delta();
        TryLookAtTargetWithSpline();
    }
    if (_currentWaitTimeWhip <= 0) Whip();
}

// _isWhipping must be set before WhipAnimation, which may call EndWhip before it returns; set
// afterwards, the flag would stay true and Tick would never strike again.
void WhipTree::WhipState::Whip() {
    _isWhipping = true;
    if (auto* a = _tree.Animator()) a->TriggerShoot();
    _tree.OnStrike.Raise();
    PlayerController* t = _target.get();
    const Vector3 at = t ? t->transform().position() : _tree.transform().position();
    Engine::Ref<WhipTree> tree(&_tree);
    _tree.WhipAnimation(at, [this, tree] {
        // The state belongs to the tree, so the Ref is checked before this state is touched; if
        // the tree is gone, so is the state.
        if (tree.get()) EndWhip();
    });
}

// Without a target the whip state ends at once. Otherwise the wait starts: after a chase strike it
// leads out of the state, and in standing mode to the next strike. A chase strike also starts the
// tree's cooldown, which still counts after this state has been left.
void WhipTree::WhipState::EndWhip() {
    if (!_target.get()) {
        _isWhipping = false;
        _tree.EndWhippingState();
        return;
    }
    const float wait = _tree.WaitTimeAfterWhip();
    _isWhipping = false;
    if (_tree.ChasingMode() && _tree.PendingWhipChaseFlowReturn()) {
        _tree.StartWhipCooldownAfterStrike();
        _currentWaitTimeWhip = wait;
        _chaseFlowPendingExit = true;
    } else {
        _currentWaitTimeWhip = wait;
    }
}

void WhipTree::WhipState::Exit() {
    _tree.KillWhipSplineTween();
    Alert(_tree, false);
    _isWhipProcessing = false;
    _isWhipping = false;
    _chaseFlowPendingExit = false;
    _currentWaitTimeWhip = 0;
}

// ---- patrol ----

void WhipPatrolState::Enter() {
    _aggroTimer = 0;
    _hadAggroConditionsLastFrame = false;
    // A player already detected on entry counts as known, so regaining sight of them takes the
    // regular aggro delay and not the one for a newly detected player.
    _hadDetectedPlayerLastFrame = LivingDetected(_tree.Detection()) != nullptr;
    Alert(_tree, false);
    _isWaiting = false;
    const WhipConfig* cfg = _tree.Config();
    if (!cfg || cfg->patrolStyle == WhipPatrolStyle::WanderWithinRadius) {
        PickPatrolPoint();
    } else {
        _tree.StopMovement();
        Speed(_tree, 0);
    }
}

void WhipPatrolState::PickPatrolPoint() {
    _patrolTarget = _tree.RandomPatrolPoint();
    _tree.MoveTo(_patrolTarget);
}

// Sums the time of unbroken sight and starts the chase when it reaches the delay; one frame
// without sight sets it back to zero. The delay is fixed on the first frame of sight: by default
// 0.35 s if the player was already detected the frame before, such as behind a wall, and 0.15 s if
// just detected.
bool WhipPatrolState::TryBuildAggroIntoChase() {
    EnemyDetection* det = _tree.Detection();
    PlayerController* p = LivingDetected(det);
    if (p && det->HasLineOfSight(p->PositionCenter())) {
        const WhipConfig* cfg = _tree.Config();
        if (!_hadAggroConditionsLastFrame)
            _aggroDelayRequired = _hadDetectedPlayerLastFrame ? (cfg ? cfg->chaseAggroDelay : 0.35f)
                                                              : (cfg ? cfg->chaseAggroDelayOnPlayerAcquire : 0.15f);
        _aggroTimer += Engine::Time::delta();
        _hadAggroConditionsLastFrame = true;
        _hadDetectedPlayerLastFrame = true;
        if (_aggroTimer >= _aggroDelayRequired) {
            _tree.GoChaseFromPatrol();
            return true;
        }
        return false;
    }
    _aggroTimer = 0;
    _hadAggroConditionsLastFrame = false;
    _hadDetectedPlayerLastFrame = p != nullptr;
    return false;
}

void WhipPatrolState::Tick() {
    // When the aggro test changed the state, this step picks no new patrol point: the chase's
    // Enter has just set the stand point as the destination of a bodiless tree.
    const bool changed = TryBuildAggroIntoChase();
    const WhipConfig* cfg = _tree.Config();
    if (cfg && cfg->patrolStyle == WhipPatrolStyle::Stationary) {
        Speed(_tree, 0);
        return;
    }
    if (_isWaiting) {
        _waitTimer -= Engine::Time::delta();
        if (_waitTimer <= 0) {
            _isWaiting = false;
            if (!changed) PickPatrolPoint();
        }
        return;
    }
    const float move = _tree.Data() ? _tree.Data()->moveSpeed : 0.0f;
    // The animation speed is a ratio, 1 at full move speed; the 0.01 floor avoids a division by
    // zero when the data is missing or the speed is 0.
    Speed(_tree, _tree.HorizontalVelocity().magnitude() / std::max(move, 0.01f));
    const EnemyData* d = _tree.Data();
    if (d && WhipTree::HorizontalDistanceXZ(_tree.transform().position(), _patrolTarget) <= d->patrolArrivalDistance) {
        _isWaiting = true;
        _waitTimer = d->patrolWaitTime;
        Speed(_tree, 0);
    }
}

void WhipPatrolState::Exit() { _tree.StopMovement(); }

// ---- chase ----

void WhipChaseState::Enter() {
    _tree.StopMovement();
    _tree.ResetChaseVelocity();
    if (_tree.Rigidbody()) _tree.ApplyRigidbodyKinematicForMovement(true);
    Alert(_tree, true);
    _standPointReady = false;
    TryComputeStandPoint();
}

// Also stores the two positions used, since a fixed-target chase goes on facing the player's
// position from that moment. A tree without a rigidbody is sent off here through MoveTo; one with
// a rigidbody is moved by FixedTick.
void WhipChaseState::TryComputeStandPoint() {
    PlayerController* p = _tree.Detection() ? _tree.Detection()->DetectedPlayer() : nullptr;
    if (!p || !_tree.Data()) return;
    _snapPlayerPosition = p->PositionCenter();
    _snapEnemyPosition = _tree.transform().position();
    _standPoint = WhipTree::ComputeAttackStandPoint(_snapEnemyPosition, _snapPlayerPosition,
                                                    WhipTree::GetChaseStandDistanceFromAttackRange(_tree.Data()->attackRange),
                                                    _snapEnemyPosition.y);
    _standPointReady = true;
    if (!_tree.Rigidbody()) _tree.MoveTo(_standPoint);
}

bool WhipChaseState::ArrivedAtStandPoint() const {
    const WhipConfig* cfg = _tree.Config();
    return WhipTree::HorizontalDistanceXZ(_tree.transform().position(), _standPoint) <= (cfg ? cfg->chaseArrivalDistance : 0.4f);
}

// True while a fixed-target chase that has lost its player should still walk to its stand point.
// On arrival it turns false, and Tick then goes back to patrol.
bool WhipChaseState::CompletesStandMoveWhenLost() const {
    const WhipConfig* cfg = _tree.Config();
    return cfg && cfg->chaseMovementMode == WhipChaseMovementMode::FixedTargetOnce &&
           cfg->completeFixedChaseStandMoveWhenTargetLost && _standPointReady && !ArrivedAtStandPoint();
}

void WhipChaseState::UpdateAnimSpeed() {
    Speed(_tree, _tree.HorizontalVelocity().magnitude() / std::max(_tree.GetChaseMoveSpeed(), 0.01f));
}

void WhipChaseState::Tick() {
    PlayerController* p = LivingDetected(_tree.Detection());
    const WhipConfig* cfg = _tree.Config();
    const bool track = cfg && cfg->chaseMovementMode == WhipChaseMovementMode::TrackPlayerUntilInRange;
    bool lost = false;
    if (!p) {
        if (!CompletesStandMoveWhenLost()) {
            _tree.GoPatrolFromChase();
            return;
        }
        // From here on p is null exactly when lost is true, so uses of p are guarded by !lost.
        // Tracking mode does not get here without a player, as CompletesStandMoveWhenLost holds
        // only for the fixed mode.
        lost = true;
    }
    if (track && p) {
        TryComputeStandPoint();
        if (_tree.CanWhipPlayerNow(p)) {
            _tree.BeginWhipFromChase(p);
            return;
        }
        _tree.SetWhipRotationTowards(p->PositionCenter() - _tree.transform().position());
        UpdateAnimSpeed();
        return;
    }
    if (!_standPointReady) TryComputeStandPoint();
    if (!_standPointReady) return;
    if (ArrivedAtStandPoint()) {
        if (!lost && _tree.CanWhipPlayerNow(p)) {
            _tree.BeginWhipFromChase(p);
        } else if (!lost && _tree.IsInWhipStrikeRangeWithLos(p)) {
            _tree.SetWhipRotationTowards(p->PositionCenter() - _tree.transform().position());
            UpdateAnimSpeed();
        } else {
            _tree.GoPatrolFromChase();
        }
        return;
    }
    const Vector3 toward = lost ? _standPoint : _snapPlayerPosition;
    _tree.SetWhipRotationTowards(toward - _tree.transform().position());
    UpdateAnimSpeed();
}

void WhipChaseState::FixedTick() {
    if (!_tree.Rigidbody()) return;
    PlayerController* p = _tree.Detection() ? _tree.Detection()->DetectedPlayer() : nullptr;
    const bool alive = p && !p->IsDead();
    const WhipConfig* cfg = _tree.Config();
    if (cfg && cfg->chaseMovementMode == WhipChaseMovementMode::TrackPlayerUntilInRange) {
        if (alive) {
            // Tracking recomputes the stand point in every physics step, so the tree follows the
            // moving player; the fixed mode below computes it just when none is ready.
            TryComputeStandPoint();
            _tree.ApplyChaseStepTowards(_standPoint);
        }
        return;
    }
    if (alive) {
        if (!_standPointReady) TryComputeStandPoint();
        if (_standPointReady) _tree.ApplyChaseStepTowards(_standPoint);
        return;
    }
    if (CompletesStandMoveWhenLost()) _tree.ApplyChaseStepTowards(_standPoint);
}

void WhipChaseState::Exit() { Alert(_tree, false); }

}  // namespace Palewick::GamePlay::Enemy
