/*
 * Runs a cycle of idle, outward leg, pause, return leg and idle again, started when a player
 * enters a trigger volume. Both legs are one state class that InitializeStates fills with
 * different callbacks: FixedTick moves the body and sets _arrived, then Tick counts the pause and
 * fires the callback that changes state. AttachPlayer and DetachPlayer are a pair around the saved
 * parent and the movement lock, so a ride has to end through DetachPlayer or the player stays
 * locked under the tree.
 */
#include "gameplay/enemy/MovingTree.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/core/ProjectTags.h"
#include "gameplay/enemy/TrapTrees.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;
using Player::PlayerController;

namespace {

// Searches the parents too, since the collider may sit on a child of the player object.
PlayerController* PlayerOf(Engine::Collider* c) { return c ? c->GetComponentInParent<PlayerController>() : nullptr; }

// Re-parents keeping the world pose (written back explicitly: Transform::SetParent keeps the local
// placement).
void ReparentKeepingPose(Engine::Transform& t, Engine::Transform* parent) {
    // The world pose must be read before SetParent changes it. A root object at x = 5 put under an
    // unrotated, unscaled parent at x = 3 would otherwise land at x = 8.
    const Vector3 position = t.position();
    const Engine::Quaternion rotation = t.rotation();
    t.SetParent(parent, true);
    t.SetPositionAndRotation(position, rotation);
}

void LockMovement(PlayerController& p, bool locked) {
    if (auto* m = p.Movement()) m->SetMovementLocked(locked);
}

}  // namespace

MovingTree::MovingTree() = default;
MovingTree::~MovingTree() = default;

void MovingTree::OnCreate() {
    EnemyBase::OnCreate();
    // A kinematic body without gravity is not displaced by pushes, so the legs alone decide where
    // the tree is.
    if (Engine::Rigidbody* rb = Rigidbody()) {
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
}

void MovingTree::OnDeactivated() {
    // Runs before the base call so that the player is unlocked and back under their own parent
    // before the tree is deactivated.
    DetachPlayer();
    EnemyBase::OnDeactivated();
}

void MovingTree::Tick() {
    if (_currentHealth <= 0) return;
    _stateMachine.Tick();
}

void MovingTree::FixedTick() {
    if (_currentHealth <= 0) return;
    _stateMachine.FixedTick();
}

void MovingTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    // The constructor takes the delay-finished callback before the arrival callback. Capturing
    // this is valid for the life of the state because the tree owns it.
    _stateMoveToTarget = std::make_unique<MoveToPointState>(
        *this, [this] { return GetTargetWorld(); },
        [this] {
            const MovingConfig* c = Config();
            return c ? c->delayAtTarget : 1.0f;
        },
        [this] {
            // Whoever still stands on the tree when the pause ends (a contact that began during the
            // pause) is set down here: the way back never carries.
            DetachPlayer();
            _stateMachine.ChangeState(_stateMoveToOrigin.get());
        },
        [this] { DetachPlayer(); });
    _stateMoveToOrigin = std::make_unique<MoveToPointState>(
        *this, [this] { return SpawnPosition(); },
        [this] {
            const MovingConfig* c = Config();
            return c ? c->delayAtOrigin : 0.0f;
        },
        [this] {
            // Cleared together with the return to idle, because OnTriggerEnterPlayer needs both
            // before it starts another cycle.
            _isRunningMoveCycle = false;
            _stateMachine.ChangeState(_stateIdle.get());
        },
        nullptr);
    _stateMachine.Initialize(_stateIdle.get());
}

void MovingTree::OnTriggerEnterPlayer(int) {
    AddToResetListener();
    if (!Config()) {
        Engine::Log::Warning("[" + name() + "] MovingConfig chưa gán trong EnemyData — bỏ qua trigger.", name());
        return;
    }
    // A trigger during a leg or a pause is dropped, not queued; the player has to enter a volume
    // again once the tree is idle.
    if (_isRunningMoveCycle || _stateMachine.CurrentState() != _stateIdle.get()) return;
    _isRunningMoveCycle = true;
    _stateMachine.ChangeState(_stateMoveToTarget.get());
}

Vector3 MovingTree::GetTargetWorld() const {
    if (Engine::Transform* t = _targetPoint.get()) return t->position();
    // For example, a spawn at (10, 0, 5) with the default offset (0, 0, 3) gives (10, 0, 8).
    return SpawnPosition() + _targetOffsetFromSpawn;
}

void MovingTree::AttachPlayer(PlayerController* player) {
    // One rider at a time. A repeated call for the same player must stop here too, or the tree
    // itself would be saved as the original parent.
    if (!player || _attachedPlayer.get()) return;
    _attachedPlayer = Engine::Ref<PlayerController>(player);
    // Saved before the re-parenting below overwrites it. A null parent is valid and puts the
    // player back at the scene root later.
    _attachedPlayerOriginalParent = Engine::Ref<Engine::Transform>(player->transform().parent());
    ReparentKeepingPose(player->transform(), &transform());
    LockMovement(*player, true);
    OnPlayerAttached.Raise();
}

void MovingTree::DetachPlayer() {
    PlayerController* player = _attachedPlayer.get();
    // Both references are cleared before anything else happens, so a nested call from an
    // OnPlayerDetached listener finds no rider and returns. If the player is gone, no event is
    // raised.
    _attachedPlayer = {};
    Engine::Transform* parent = _attachedPlayerOriginalParent.get();
    _attachedPlayerOriginalParent = {};
    if (!player) return;
    LockMovement(*player, false);
    ReparentKeepingPose(player->transform(), parent);
    OnPlayerDetached.Raise();
}

void MovingTree::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Collider* other = collision.collider;
    if (!other || !other->CompareTag(Core::ProjectTags::Player)) return;
    // The pause at the target still belongs to this state, so a contact that begins then attaches
    // as well; on the way back contacts are ignored.
    if (_stateMachine.CurrentState() != _stateMoveToTarget.get()) return;
    AttachPlayer(PlayerOf(other));
}

void MovingTree::OnCollisionExit(const Engine::Collision& collision) {
    PlayerController* attached = _attachedPlayer.get();
    if (attached && PlayerOf(collision.collider) == attached) DetachPlayer();
}

void MovingTree::Reset() {
    // Detaching comes first, or the player, as a child of the tree, would be moved along by
    // ResetOriginalTransform.
    DetachPlayer();
    _isRunningMoveCycle = false;
    ResetOriginalTransform();
    _stateMachine.ChangeState(_stateIdle.get());
}

// ---- a leg ----

MovingTree::MoveToPointState::MoveToPointState(MovingTree& tree, std::function<Vector3()> getDestination,
                                               std::function<float()> delayAfterArrived,
                                               std::function<void()> onDelayFinished, std::function<void()> onArrived)
    : _tree(tree),
      _getDestination(std::move(getDestination)),
      _delayAfterArrived(std::move(delayAfterArrived)),
      _onArrived(std::move(onArrived)),
      _onDelayFinished(std::move(onDelayFinished)) {}

// The same state object serves cycle after cycle, so what the last run left in the flag, the timer
// and the damping velocity has to be cleared here.
void MovingTree::MoveToPointState::Enter() {
    _arrived = false;
    _waitTimer = 0;
    _smoothVelocity = Vector3::zero;
    if (auto* a = _tree.Animator()) a->SetAlert(true);
    if (Engine::Rigidbody* rb = _tree.Rigidbody(); rb && !rb->isKinematic()) ZeroVelocities(rb);
    _tree.OnLegStarted.Raise(this == _tree._stateMoveToTarget.get());
}

void MovingTree::MoveToPointState::FixedTick() {
    const MovingConfig* cfg = _tree.Config();
    // Without a config the leg stands still and never arrives, so the pause does not start either.
    if (_arrived || !cfg) return;
    const Vector3 destination = _getDestination();
    Engine::Rigidbody* rb = _tree.Rigidbody();
    if (!rb) {
        // Without a body the leg jumps there; the arrival action is not run.
        _tree.transform().SetPosition(destination);
        _arrived = true;
        return;
    }
    const float dt = Engine::Time::fixedDelta();
    const Vector3 old = rb->position();
    // _smoothVelocity is both input and output: SmoothDamp keeps its current speed there from one
    // step to the next, so it must not be reset during a leg.
    const Vector3 next = Vector3::SmoothDamp(old, destination, _smoothVelocity, cfg->moveSmoothTime, cfg->moveMaxSpeed, dt);
    rb->MovePosition(next);
    const float step = std::max(dt, 0.0001f);
    // The velocity is worked out from the distance covered: 0.1 along x in a step of 0.02 gives 5.
    // Height is left out, and the floor on step prevents a division by zero.
    _tree.SetHorizontalVelocity(Vector3((next.x - old.x) / step, 0, (next.z - old.z) / step));
    // Tests the position just requested, not the one the body had. With an arrivalDistance of 0.1,
    // a step that ends 0.08 away counts as arrived and snaps to the exact destination.
    if (Vector3::Distance(next, destination) > cfg->arrivalDistance) return;
    rb->MovePosition(destination);
    if (!rb->isKinematic()) ZeroVelocities(rb);
    _tree.SetHorizontalVelocity(Vector3::zero);
    // Set before the callback so that the leg already counts as arrived while it runs. The return
    // leg passes no arrival callback, hence the null check.
    _arrived = true;
    if (_onArrived) _onArrived();
}

void MovingTree::MoveToPointState::Tick() {
    if (!_arrived) return;
    _waitTimer += Engine::Time::delta();
    // The delay is asked again each frame, and a delay of 0 ends on the first Tick after arrival.
    // The callback changes state, so it stays the last action here.
    if (_waitTimer >= _delayAfterArrived()) _onDelayFinished();
}

void MovingTree::MoveToPointState::Exit() {
    if (auto* a = _tree.Animator()) a->SetAlert(false);
    _tree.SetHorizontalVelocity(Vector3::zero);
    _smoothVelocity = Vector3::zero;
}

void MovingTree::DeclareFields(Engine::Serial::TableBuilder<MovingTree>& t) {
    t.Field("_targetPoint", &MovingTree::_targetPoint).Field("_targetOffsetFromSpawn", &MovingTree::_targetOffsetFromSpawn);
}

}  // namespace Palewick::GamePlay::Enemy
