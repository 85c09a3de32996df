/*
 * Tick turns input into state changes, while FixedTick moves the body through PlayerMovement. Jump
 * input crosses from one to the other: Tick uses up the request, and the jump state's FixedTick
 * makes the jump. Idle and run switch around an input magnitude of 0.1, and the jump state chooses
 * between them on landing. A missing movement or animator is skipped and is not an error.
 */
#include "gameplay/player/PlayerStates.h"

#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/PlayerPresentation.h"

namespace Palewick::GamePlay::Player {

bool PlayerState::JumpRequested() const {
    PlayerMovement* m = _player.Movement();
    // Consuming comes before the permission test; the other way round, a press made while no jump
    // is allowed would stay pending.
    return m && m->ConsumeJumpRequest() && m->CanTryJump();
}

void PlayerStateIdle::Enter() {
    if (auto* a = _player.Animator()) {
        a->PlayIdle();
        a->SetSpeed(0);
    }
    if (auto* m = _player.Movement()) m->StopHorizontalMovement();
}

void PlayerStateIdle::Tick() {
    PlayerMovement* m = _player.Movement();
    if (!m) return;
    if (JumpRequested()) _player.StateMachine().ChangeState(_player.StateJump());
    else if (m->InputMagnitude() > 0.1f) _player.StateMachine().ChangeState(_player.StateRun());
}

void PlayerStateIdle::FixedTick() {
    if (auto* m = _player.Movement()) m->ApplyMovement();
}

void PlayerStateRun::Enter() {
    if (auto* a = _player.Animator()) {
        a->PlayRun();
        a->SetSpeed(1);
    }
}

void PlayerStateRun::Tick() {
    PlayerMovement* m = _player.Movement();
    if (!m) return;
    // An input of exactly 0.1 meets neither this state's "below" test nor idle's "above" test, so
    // the current state holds.
    if (JumpRequested()) _player.StateMachine().ChangeState(_player.StateJump());
    else if (m->InputMagnitude() < 0.1f) _player.StateMachine().ChangeState(_player.StateIdle());
    else if (auto* a = _player.Animator()) a->SetSpeed(m->InputMagnitude());
}

void PlayerStateRun::FixedTick() {
    if (auto* m = _player.Movement()) m->ApplyMovement();
}

void PlayerStateJump::Enter() {
    if (auto* a = _player.Animator()) a->PlayJump();
    _jumpApplied = false;
    _extraJumpQueued = false;
}

void PlayerStateJump::Tick() {
    PlayerMovement* m = _player.Movement();
    if (!m) return;
    // Until the first jump is applied, the short circuit leaves a new request unconsumed.
    if (_jumpApplied && JumpRequested()) _extraJumpQueued = true;
    if (auto* a = _player.Animator()) a->SetVerticalVelocity(m->VerticalVelocity());
    // The velocity test keeps a rising player from landing while the ground check still reports
    // contact.
    if (_jumpApplied && m->IsGrounded() && m->VerticalVelocity() <= 0)
        _player.StateMachine().ChangeState(m->InputMagnitude() > 0.1f ? _player.StateRun() : _player.StateIdle());
}

void PlayerStateJump::FixedTick() {
    PlayerMovement* m = _player.Movement();
    if (!m) return;
    // A queued extra jump gets one try and is dropped even if refused; the first jump is retried
    // each fixed step until TryJump succeeds.
    if (_extraJumpQueued) {
        m->TryJump();
        _extraJumpQueued = false;
    } else if (!_jumpApplied && m->TryJump()) {
        _jumpApplied = true;
    }
    m->ApplyMovement();
}

void PlayerStateDie::Enter() {
    if (auto* m = _player.Movement()) m->StopHorizontalMovement();
    if (auto* ragdoll = _player.Ragdoll()) {
        const Engine::Vector3 impulse = _player.ConsumePendingHitImpulse();
        if (impulse.sqrMagnitude() > 0) ragdoll->EnableRagdoll(impulse);
        else ragdoll->EnableRagdoll();
        return;
    }
    if (auto* a = _player.Animator()) a->PlayDie();
    if (auto* rb = _player.Rigidbody()) {
        // The velocity is cleared while the body is still dynamic, before it turns kinematic.
        if (!rb->isKinematic()) rb->SetVelocity(Engine::Vector3::zero);
        rb->SetIsKinematic(true);
        if (auto* c = rb->GetComponent<Engine::Collider>()) c->SetEnabled(false);
    }
}

// Undoes the branch Enter took, so the ragdoll must be present or absent at both calls alike.
void PlayerStateDie::Exit() {
    if (auto* ragdoll = _player.Ragdoll()) {
        ragdoll->DisableRagdoll();
        return;
    }
    if (auto* rb = _player.Rigidbody()) {
        rb->SetIsKinematic(false);
        if (auto* c = rb->GetComponent<Engine::Collider>()) c->SetEnabled(true);
    }
}

}  // namespace Palewick::GamePlay::Player
