#pragma once
// Runs routines: eager start to the first wait, polling per wait phase, nested routines
// resumed by the scheduler loop, stop by handle, name or owner. Main thread only (checked builds
// abort on a call from another thread).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineOwner.h"

namespace Engine {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    RoutineOwner* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    std::string name;
    std::shared_ptr<Wait> wait;
    WaitStart start;
    WaitPhase phase = WaitPhase::Frame;
    std::uint64_t suspendPass = 0;
    std::weak_ptr<RoutineState> parent;    // the routine awaiting this one as nested
    std::shared_ptr<RoutineState> child;   // nested routine this one awaits
    // Links in the owner's list of routines (start order); `listed` while linked.
    RoutineState* prevOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
    bool listed = false;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Main();

    // Starts `routine` for `owner` (which must be live and active; the caller checks).
    RoutineHandle Start(RoutineOwner& owner, Routine routine, std::string name = {});
    void Stop(const RoutineHandle& handle);
    void StopByName(const RoutineOwner& owner, std::string_view name);
    void StopAll(const RoutineOwner& owner);
    // Polls the routines waiting in `phase` and resumes the ready ones.
    void RunPhase(WaitPhase phase);
    std::size_t Count() const;
    std::size_t CountFor(const RoutineOwner& owner) const;
    void Clear();

private:
    friend class RoutineOwner;
    // Unlinks the owner's routines from it (its destructor); they no longer name it as a list.
    static void Detach(RoutineOwner& owner);
    using StatePtr = std::shared_ptr<RoutineState>;
    // Resumes `s`, then whatever that makes due at once (a nested routine it awaits, or the
    // parent of a nested routine that ended), in a loop: chains of any length keep the stack flat.
    void Run(StatePtr s);
    // One resume; returns the routine to resume next, if any.
    StatePtr Step(RoutineState& s);
    StatePtr StartNested(RoutineState& s);
    void Suspend(RoutineState& s);
    // Ends `s` on a failure: hands `e` to the parent's co_await, or logs it when no parent waits.
    StatePtr Fail(RoutineState& s, std::exception_ptr e);
    // Ends `s` and the nested routines below it; returns its parent when that should resume now.
    StatePtr Finish(RoutineState& s);
    void End(RoutineState& s);
    void Stop(RoutineState& s);
    void Track(const StatePtr& s);
    static void Unlink(RoutineState& s);
    void Compact();

    // Owns the states; done ones leave at the next compaction (never while depth_ > 0).
    std::vector<StatePtr> routines_;
    std::size_t ended_ = 0;  // done states not compacted yet
    std::uint64_t clears_ = 0;
    std::uint64_t pass_ = 0;
    int depth_ = 0;
};

}  // namespace Engine
