/*
 * Drives three trap trees that share one pattern: an idle state, and a sprung state whose Enter
 * does the springing. A player entering a volume switches the machine to the sprung state, which
 * then stays current after the motion ends, until Reset returns the tree to idle. The motion
 * itself differs: DartTree steps its body in FixedTick, FallTree gives one push and leaves the
 * rest to physics, and HiddenUndergroundTree runs a tween. Hurting is controlled by switching a
 * dedicated collider on and off around the motion.
 */
#include "gameplay/enemy/TrapTrees.h"

#include <algorithm>

#include "core/audio/AudioObjectController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/serial/Layers.h"
#include "engine/time/Time.h"
#include "engine/tween/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/core/ProjectTags.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;

void ZeroVelocities(Engine::Rigidbody* rb) {
    if (!rb) return;
    rb->SetVelocity(Vector3::zero);
    rb->SetAngularVelocity(Vector3::zero);
}

namespace {

// Trees without an animator skip the alert and spring in the same way.
void SetAlert(EnemyBase& tree, bool alert) {
    if (auto* a = tree.Animator()) a->SetAlert(alert);
}

}  // namespace

// ---- DartTree ----

DartTree::DartTree() = default;
DartTree::~DartTree() = default;

void DartTree::EnableAttack(bool enable) {
    if (auto* a = _enemyAttackCollider.get()) a->EnableCollider(enable);
}

// The attack collider starts off, so touching the waiting tree does not count as a dart hit;
// DartState::Enter turns it on.
void DartTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateDart = std::make_unique<DartState>(*this);
    _stateMachine.Initialize(_stateIdle.get());
    EnableAttack(false);
    HiddenStartObj(true);
}

// The flight advances only through this call, so a tree whose health reaches zero mid-flight gets
// no further steps.
void DartTree::FixedTick() {
    if (_currentHealth <= 0) return;
    _stateMachine.FixedTick();
}

void DartTree::OnTriggerEnterPlayer(int) {
    // Registered before the checks below, so even an entry that does not launch the tree adds it
    // to the reset listeners.
    AddToResetListener();
    EnemyDetection* det = Detection();
    // The dart state stays current after arrival, so this also blocks a second flight until Reset.
    if (!det || !det->HasDetectedPlayer() || _stateMachine.CurrentState() == _stateDart.get()) return;
    HiddenStartObj(false);
    _stateMachine.ChangeState(_stateDart.get());
}

void DartTree::Reset() {
    // A tree reset mid-flight would keep the flight's velocity on its restored body.
    ZeroVelocities(Rigidbody());
    ResetOriginalTransform();
    ResetOriginalRigidbody();
    HiddenStartObj(true);
    EnableAttack(false);
    // Comes last: leaving the dart state runs its Exit, which writes back the gravity, kinematic
    // and trigger settings that Enter stored.
    _stateMachine.ChangeState(_stateIdle.get());
}

// Zeroing the smoothing velocity matters as much as the flags: left over from an earlier flight,
// it would give the next one a running start.
void DartTree::DartState::Clear() {
    _destination = Vector3::zero;
    _hasDestination = false;
    _arrived = false;
    _smoothVelocity = Vector3::zero;
}

// Works out the destination once, then prepares the body for flight, keeping the old settings for
// Exit. FixedTick does the moving.
void DartTree::DartState::Enter() {
    if (_isDartProcessing) return;
    _isDartProcessing = true;
    _tree.StopMovement();
    SetAlert(_tree, true);
    Clear();
    const DartConfig* cfg = _tree.Config();
    if (!cfg) {
        Engine::Log::Warning("[" + _tree.name() + "] DartConfig chưa gán trong EnemyData — bỏ qua dart.", _tree.name());
        // Without a config there is no flight. Marking it as arrived makes FixedTick return at
        // once, and no body is stored, so Exit has no settings to restore.
        _arrived = true;
        return;
    }
    // An empty mask falls back to the Ground layer alone; a layer index of 8, for instance, gives
    // 1 << 8 = 256.
    const int mask = cfg->groundLayerMask.value != 0 ? cfg->groundLayerMask.value
                                                     : (1 << Engine::Layers::NameToLayer(Core::ProjectLayers::Ground));
    const Vector3 origin = _tree.transform().position();
    const Vector3 dir = _tree.transform().up();
    Engine::RaycastHit hit;
    // On a miss the tree flies the whole ray: from (0, 2, 0) with up (0, 1, 0) and a maximum
    // distance of 10 the destination is (0, 12, 0). Trigger colliders are ignored, so a detection
    // volume cannot stop the ray.
    _destination = Engine::Physics::Raycast(origin, dir, hit, cfg->raycastMaxDistance, mask,
                                            Engine::QueryTriggerInteraction::Ignore)
                       ? hit.point
                       : origin + dir * cfg->raycastMaxDistance;
    _hasDestination = true;
    if (Engine::Rigidbody* rb = _tree.Rigidbody()) {
        _rb = Engine::Ref<Engine::Rigidbody>(rb);
        _cachedUseGravity = rb->useGravity();
        _cachedIsKinematic = rb->isKinematic();
        // Gravity would pull the tree off its line. The settings are read before they are
        // overwritten, because Exit and the arrival step rely on the stored values.
        rb->SetUseGravity(false);
        rb->SetIsKinematic(false);
        ZeroVelocities(rb);
    }
    if (Engine::Collider* body = _tree.EnemyCollider()) {
        _bodyCollider = Engine::Ref<Engine::Collider>(body);
        _cachedColliderIsTrigger = body->isTrigger();
        // As a trigger the body passes through what it meets instead of colliding with it; hits
        // are left to the attack collider enabled below.
        body->SetIsTrigger(true);
    }
    _tree.EnableAttack(true);
}

void DartTree::DartState::FixedTick() {
    if (!_isDartProcessing || _arrived || !_hasDestination) return;
    Engine::Rigidbody* rb = _rb.get();
    const DartConfig* cfg = _tree.Config();
    if (!rb || !cfg) return;
    // SmoothDamp keeps its running speed in _smoothVelocity between steps, so that field must not
    // be touched mid-flight.
    const Vector3 next = Vector3::SmoothDamp(rb->position(), _destination, _smoothVelocity, cfg->moveSmoothTime,
                                             cfg->maxSpeed, Engine::Time::fixedDelta());
    rb->MovePosition(next);
    // SmoothDamp slows as it nears its goal, so a distance threshold ends the flight. With an
    // arrival distance of 0.1, a step that lands 0.08 away snaps to the exact destination.
    if (Vector3::Distance(next, _destination) > cfg->arrivalDistance) return;
    rb->MovePosition(_destination);
    ZeroVelocities(rb);
    // A kinematic body is not moved by forces or gravity, so the tree stays planted at the
    // destination until the state is left.
    rb->SetIsKinematic(true);
    _arrived = true;
    if (Engine::Collider* body = _bodyCollider.get()) body->SetIsTrigger(_cachedColliderIsTrigger);
    _tree.EnableAttack(false);
    // Raised after the body is settled and the attack is off. The _arrived flag set above makes
    // later steps return early, so a flight raises it once.
    _tree.OnDartArrived.Raise();
}

// Also handles a flight cut short: the settings are restored whether or not the tree arrived. The
// attack collider is not touched here; Reset switches it off itself.
void DartTree::DartState::Exit() {
    SetAlert(_tree, false);
    _isDartProcessing = false;
    if (Engine::Rigidbody* rb = _rb.get()) {
        rb->SetUseGravity(_cachedUseGravity);
        rb->SetIsKinematic(_cachedIsKinematic);
    }
    if (Engine::Collider* body = _bodyCollider.get()) body->SetIsTrigger(_cachedColliderIsTrigger);
    Clear();
    // Emptying the references ties the stored settings to this flight, so a later Exit without a
    // body cannot apply old values.
    _rb = {};
    _bodyCollider = {};
}

void DartTree::DeclareFields(Engine::Serial::TableBuilder<DartTree>& t) {
    t.Field("_enemyAttackCollider", &DartTree::_enemyAttackCollider);
}

// ---- FallTree ----

FallTree::FallTree() = default;
FallTree::~FallTree() = default;

void FallTree::EnableImpulse(bool enable) {
    if (auto* c = _enemyImpulseCollider.get()) c->EnableCollider(enable);
}

void FallTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateFall = std::make_unique<FallState>(*this);
    _stateMachine.Initialize(_stateIdle.get());
    EnableImpulse(false);
    HiddenStartObj(true);
}

// Unlike DartTree, this does not ask the detection for a player; the volume's call is enough to
// start the fall.
void FallTree::OnTriggerEnterPlayer(int) {
    AddToResetListener();
    HiddenStartObj(false);
    _stateMachine.ChangeState(_stateFall.get());
}

// A target wins over the local-space option, which wins over the raw direction. With the tree at
// the origin and a target at (3, 0, 4), the length is 5 and the result (0.6, 0, 0.8). The local
// case applies rotation only, so scale has no effect on it.
Vector3 FallTree::GetFallWorldDirection() const {
    Vector3 v = _fallDirection;
    if (Engine::Transform* target = _fallDirectionTarget.get())
        v = target->position() - transform().position();
    else if (_fallUseLocalSpace)
        v = transform().rotation() * _fallDirection;
    // Catches a target placed on the tree itself or a zero direction, neither of which can be
    // normalised.
    if (v.sqrMagnitude() < 0.0001f) return Vector3(0, -1, 0);
    return v.normalized();
}

void FallTree::Reset() {
    // The toppled body's spin and speed would otherwise carry on from the restored pose.
    ZeroVelocities(Rigidbody());
    HiddenStartObj(true);
    ResetOriginalTransform();
    ResetOriginalRigidbody();
    EnableImpulse(false);
    _stateMachine.ChangeState(_stateIdle.get());
}

void FallTree::FallState::Enter() {
    if (_isFallProcessing) return;
    _isFallProcessing = true;
    _tree.StopMovement();
    SetAlert(_tree, true);
    if (Engine::Rigidbody* rb = _tree.Rigidbody()) {
        // A kinematic body ignores forces, so it has to be released before the push.
        rb->SetIsKinematic(false);
        // The direction has unit length, so _fallForce alone sets the strength: 10 along (0.6, 0,
        // 0.8) gives (6, 0, 8). With zero or less there is no push, but the body is still released
        // and the impulse collider still comes on.
        if (_tree._fallForce > 0) rb->AddForce(_tree.GetFallWorldDirection() * _tree._fallForce, _tree._fallForceMode);
    }
    _tree.EnableImpulse(true);
    _tree.OnFallStarted.Raise();
}

// Leaves the body as it lies; Reset restores the pose and settings before it changes state.
void FallTree::FallState::Exit() {
    SetAlert(_tree, false);
    _isFallProcessing = false;
}

// The push is tuned per tree through these fields, which the fall code reads directly instead of
// going through Config().
void FallTree::DeclareFields(Engine::Serial::TableBuilder<FallTree>& t) {
    t.Field("_enemyImpulseCollider", &FallTree::_enemyImpulseCollider)
        .Field("_fallDirectionTarget", &FallTree::_fallDirectionTarget)
        .Field("_fallDirection", &FallTree::_fallDirection)
        .Field("_fallUseLocalSpace", &FallTree::_fallUseLocalSpace)
        .Field("_fallForce", &FallTree::_fallForce)
        .Field("_fallForceMode", &FallTree::_fallForceMode);
}

// ---- HiddenUndergroundTree ----

HiddenUndergroundTree::HiddenUndergroundTree() = default;
HiddenUndergroundTree::~HiddenUndergroundTree() = default;

void HiddenUndergroundTree::OnCreate() {
    EnemyBase::OnCreate();
    // Without an assigned root the whole tree rises. The body is then looked up on the root's
    // object, which may differ from the tree's, and only if the base has not already supplied one.
    if (!_emergeRoot.get()) _emergeRoot = Engine::Ref<Engine::Transform>(&transform());
    if (!_rigidbody.get()) {
        if (auto* rb = _emergeRoot->gameObject().GetComponent<Engine::Rigidbody>())
            _rigidbody = Engine::Ref<Engine::Rigidbody>(rb);
    }
}

void HiddenUndergroundTree::OnStart() {
    EnemyBase::OnStart();
    CacheEmergeEndpoints();
}

void HiddenUndergroundTree::OnDeactivated() {
    // The tween is stopped before the base class deactivates, so it cannot go on moving a disabled
    // tree.
    KillEmergeTween();
    EnemyBase::OnDeactivated();
}

void HiddenUndergroundTree::OnDestroyed() {
    KillEmergeTween();
    EnemyBase::OnDestroyed();
}

float HiddenUndergroundTree::EmergeDistance() const {
    const EmergeConfig* c = Config();
    return c ? c->emergeDistance : 2.0f;
}

// Start and end are fixed here and not recomputed for each rise, so a repeated rise covers the
// same path. The body's position is preferred, then the root's, then the tree's. A start height of
// -1.5 with the default distance of 2 ends at 0.5.
void HiddenUndergroundTree::CacheEmergeEndpoints() {
    Engine::Rigidbody* rb = Rigidbody();
    Engine::Transform* root = _emergeRoot.get();
    _emergeStartWorld = rb ? rb->position() : root ? root->position() : transform().position();
    _emergeEndWorld = _emergeStartWorld + Vector3::up * EmergeDistance();
    _emergeBoundsCached = true;
}

void HiddenUndergroundTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateEmerge = std::make_unique<EmergeState>(*this);
    _stateMachine.Initialize(_stateIdle.get());
    if (auto* a = _enemyAttackCollider.get()) a->EnableCollider(false);
}

void HiddenUndergroundTree::OnTriggerEnterPlayer(int) {
    // The emerge state stays current after the rise ends, so further entries do nothing until
    // Reset.
    if (_stateMachine.CurrentState() == _stateEmerge.get()) return;
    _stateMachine.ChangeState(_stateEmerge.get());
}

// Can be called at any time and repeatedly: the handle is checked before use and replaced by an
// empty one afterwards.
void HiddenUndergroundTree::KillEmergeTween() {
    if (_emergeTween.valid() && _emergeTween.IsActive()) _emergeTween.Kill();
    _emergeTween = Engine::Tween();
}

// Carries out the rise for EmergeState::Enter: enables the attack, plays the effects, places the
// tree at its start and tweens it to its end. The attack collider stays on until the tween
// completes or Reset runs.
void HiddenUndergroundTree::EffectEmerge() {
    AddToResetListener();
    KillEmergeTween();
    if (!_emergeBoundsCached) CacheEmergeEndpoints();
    const float d = Vector3::Distance(_emergeStartWorld, _emergeEndWorld);
    // With a distance of practically zero there is nothing to animate, so the attack, dust, sound
    // and event are all skipped.
    if (d <= 0.0001f) {
        EndEmergeState();
        return;
    }
    if (auto* a = _enemyAttackCollider.get()) a->EnableCollider(true);
    if (auto* fx = Effects()) fx->Play(Effects::UnitEffectType::LandSpawn);
    if (auto* audio = _audioObjectController.get()) audio->ShotAudioClipNoAddAudioSource("sfx_trap", -1);
    const EmergeConfig* cfg = Config();
    const float speed = cfg ? cfg->emergeSpeed : 3.0f;
    const Engine::Ease ease = cfg ? cfg->emergeEase : Engine::Ease::OutQuad;
    // Speed is turned into time: 2 units at the default speed of 3 take about 0.67 seconds. A
    // speed of zero is raised to 0.01, which gives 200 seconds instead of a division by zero.
    const float duration = d / std::max(speed, 0.01f);
    if (Engine::Rigidbody* rb = Rigidbody()) {
        // A tree with a body is moved through that body, so physics follows the rise; the
        // transform tween below is for trees without one. Both first jump to the cached start.
        rb->transform().SetPosition(_emergeStartWorld);
        _emergeTween = Engine::RigidbodyTweens::Move(*rb, _emergeEndWorld, duration);
    } else {
        Engine::Transform& root = _emergeRoot.get() ? *_emergeRoot.get() : transform();
        root.SetPosition(_emergeStartWorld);
        _emergeTween = Engine::TransformTweens::Move(root, _emergeEndWorld, duration);
    }
    // The callback holds a Ref, not a bare this, so it does nothing if the tree is gone when the
    // tween completes.
    Engine::Ref<HiddenUndergroundTree> self(this);
    _emergeTween.SetEase(ease).OnComplete([self] {
        if (HiddenUndergroundTree* t = self.get()) t->EndEmergeState();
    });
    OnEmergeStarted.Raise();
}

// Ends only the danger, not the state: the risen tree stays sprung but no longer hurts.
void HiddenUndergroundTree::EndEmergeState() {
    if (auto* a = _enemyAttackCollider.get()) a->EnableCollider(false);
}

void HiddenUndergroundTree::Reset() {
    // Goes first, because a running rise would pull the tree away from the pose restored next.
    KillEmergeTween();
    ResetOriginalTransform();
    ResetOriginalRigidbody();
    if (auto* a = _enemyAttackCollider.get()) a->EnableCollider(false);
    _stateMachine.ChangeState(_stateIdle.get());
}

void HiddenUndergroundTree::EmergeState::Enter() {
    if (_isEmergeProcessing) return;
    _isEmergeProcessing = true;
    _tree.StopMovement();
    SetAlert(_tree, true);
    _tree.EffectEmerge();
}

void HiddenUndergroundTree::EmergeState::Exit() {
    // Leaving the state mid-rise stops the motion, so no tween outlives the state that started it.
    _tree.KillEmergeTween();
    SetAlert(_tree, false);
    _isEmergeProcessing = false;
}

// Distance, speed and easing are not registered here; they are read from EmergeConfig, with
// defaults in the code when it is absent.
void HiddenUndergroundTree::DeclareFields(Engine::Serial::TableBuilder<HiddenUndergroundTree>& t) {
    t.Field("_enemyAttackCollider", &HiddenUndergroundTree::_enemyAttackCollider)
        .Field("_emergeRoot", &HiddenUndergroundTree::_emergeRoot)
        .Field("_drawEmergeGizmos", &HiddenUndergroundTree::_drawEmergeGizmos)
        .Field("_gizmoPointRadius", &HiddenUndergroundTree::_gizmoPointRadius);
}

}  // namespace Palewick::GamePlay::Enemy
