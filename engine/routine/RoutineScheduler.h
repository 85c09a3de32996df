#pragma once
// Runs routines: eager start to the first wait, polling per wait phase, nested routines
// resumed by the scheduler loop, stop by handle, name or owner.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Engine {

class Component;

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    std::string name;
    std::shared_ptr<Wait> wait;
    WaitStart start;
    WaitPhase phase = WaitPhase::Frame;
    std::uint64_t suspendPass = 0;
    RoutineState* parent = nullptr;                // the routine awaiting this one as nested
    std::shared_ptr<RoutineState> child;           // nested routine this one awaits
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Main();

    // Starts `routine` for `owner` (which must be live and active; the caller checks).
    RoutineHandle Start(Component& owner, Routine routine, std::string name = {});
    void Stop(const RoutineHandle& handle);
    void StopByName(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    // Polls the routines waiting in `phase` and resumes the ready ones.
    void RunPhase(WaitPhase phase);
    std::size_t Count() const;
    std::size_t CountFor(const Component& owner) const;
    void Clear();

private:
    void Resume(RoutineState& s);
    void Suspended(RoutineState& s);
    void Finish(RoutineState& s);
    void Stop(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t pass_ = 0;
    int depth_ = 0;
};

}  // namespace Engine
