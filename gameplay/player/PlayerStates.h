#pragma once
// The player's four states: idle, run, jump and die. They decide when to run, stop, jump and
// land, and call the movement's physics step.
#include "gameplay/core/StateMachine.h"

namespace Palewick::GamePlay::Player {

class PlayerController;

class PlayerState : public Core::IState {
public:
    explicit PlayerState(PlayerController& player) : _player(player) {}
    void Tick() override {}
    void FixedTick() override {}
    void Exit() override {}

protected:
    // The jump request was used up and a jump is allowed (the request is used up either way).
    bool JumpRequested() const;
    PlayerController& _player;
};

class PlayerStateIdle : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
    void Tick() override;
    void FixedTick() override;
};

class PlayerStateRun : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
    void Tick() override;
    void FixedTick() override;
};

class PlayerStateJump : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
    void Tick() override;
    void FixedTick() override;
    bool JumpApplied() const { return _jumpApplied; }

private:
    bool _jumpApplied = false;
    bool _extraJumpQueued = false;
};

class PlayerStateDie : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
    void Exit() override;
};

}  // namespace Palewick::GamePlay::Player
