#pragma once
// The behaviour mechanism of the player and of every tree: one state object per behaviour, one of
// them current. The owner builds the states, starts the machine with one of them and forwards its
// Tick / FixedTick. Changes are pointer swaps; the machine allocates nothing. Main thread only.
#include "engine/routine/Waits.h"

namespace Palewick::Core {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Tick() = 0;
    virtual void FixedTick() = 0;
    virtual void Exit() = 0;
};

class StateMachine {
public:
    IState* CurrentState() const { return current_; }
    IState* PreviousState() const { return previous_; }

    // Enters `startState` without exiting anything; PreviousState stays as it was.
    void Initialize(IState* startState) {
        current_ = startState;
        if (current_) current_->Enter();
    }
    // Nothing for the current state; else previous = current, Exit, current = new, Enter.
    void ChangeState(IState* newState) {
        if (newState == current_) return;
        previous_ = current_;
        if (current_) current_->Exit();
        current_ = newState;
        if (current_) current_->Enter();
    }
    void Tick() {
        if (current_) current_->Tick();
    }
    void FixedTick() {
        if (current_) current_->FixedTick();
    }

private:
    IState* current_ = nullptr;
    IState* previous_ = nullptr;
};

// Shared waits of scaled game time (immutable, so one serves every routine at once).
struct CoroutineWaits {
    static inline const Engine::WaitForSeconds Seconds0_05{0.05f};
    static inline const Engine::WaitForSeconds Seconds0_1{0.1f};
    static inline const Engine::WaitForSeconds Seconds0_2{0.2f};
    static inline const Engine::WaitForSeconds Seconds0_3{0.3f};
    static inline const Engine::WaitForSeconds Seconds0_5{0.5f};
    static inline const Engine::WaitForSeconds Seconds1{1.0f};
    static inline const Engine::WaitForSeconds Seconds2{2.0f};
};

}  // namespace Palewick::Core
