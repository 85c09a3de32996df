#pragma once
// What routines belong to: an engine object that heads the scheduler's intrusive list of its
// routines not ended yet (start order). Component derives from it, so the scheduler needs
// nothing of the scene.
#include "engine/object/Object.h"

namespace Engine {

struct RoutineState;

class RoutineOwner : public Object {
protected:
    RoutineOwner() = default;
    // Unlinks the routines still listed; they no longer name this owner.
    ~RoutineOwner() override;

private:
    friend class RoutineScheduler;
    RoutineState* routinesHead_ = nullptr;
    RoutineState* routinesTail_ = nullptr;
};

}  // namespace Engine
