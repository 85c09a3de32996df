#pragma once
// A handle to a started routine. Empty when the start was refused.
#include <memory>

#include "engine/routine/Wait.h"

namespace Engine {

struct RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool empty() const { return !state_; }
    explicit operator bool() const { return !empty(); }
    // False once the routine ended, was stopped, or its owner went away.
    bool IsRunning() const;
    // Awaiting a handle waits for the routine's end.
    std::shared_ptr<Wait> MakeWait() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace Engine
