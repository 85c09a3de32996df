#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace Engine {

RoutineOwner::~RoutineOwner() {
    if (routinesHead_) RoutineScheduler::Detach(*this);
}

namespace {
class RoutineEndWait final : public Wait {
public:
    explicit RoutineEndWait(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool Ready() override { return !s_ || s_->done; }

private:
    std::shared_ptr<RoutineState> s_;
};

WaitStart Now() {
    return WaitStart{Time::timeAsDouble(), Time::realtimeSinceStartup(), Time::frameCount()};
}
}  // namespace

bool RoutineHandle::IsRunning() const { return state_ && !state_->done; }

std::shared_ptr<Wait> RoutineHandle::MakeWait() const { return std::make_shared<RoutineEndWait>(state_); }

RoutineScheduler& RoutineScheduler::Main() {
    static RoutineScheduler* s = [] {
        auto* r = new RoutineScheduler();
        ProcessState::Register("Engine.Routines", [r] { r->Clear(); });
        return r;
    }();
    return *s;
}

RoutineHandle RoutineScheduler::Start(RoutineOwner& owner, Routine routine, std::string name) {
    MainThread::Require("RoutineScheduler::Start");
    auto h = routine.Release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    s->ownerLife = owner.Life();
    s->name = std::move(name);
    Track(s);
    Run(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Track(const StatePtr& s) {
    routines_.push_back(s);
    RoutineOwner& owner = *s->owner;
    s->prevOfOwner = owner.routinesTail_;
    s->nextOfOwner = nullptr;
    (owner.routinesTail_ ? owner.routinesTail_->nextOfOwner : owner.routinesHead_) = s.get();
    owner.routinesTail_ = s.get();
    s->listed = true;
}

// A listed state's owner is live memory: the owner's destructor unlinks what is still listed.
void RoutineScheduler::Unlink(RoutineState& s) {
    if (!s.listed) return;
    RoutineOwner& owner = *s.owner;
    (s.prevOfOwner ? s.prevOfOwner->nextOfOwner : owner.routinesHead_) = s.nextOfOwner;
    (s.nextOfOwner ? s.nextOfOwner->prevOfOwner : owner.routinesTail_) = s.prevOfOwner;
    s.prevOfOwner = s.nextOfOwner = nullptr;
    s.listed = false;
}

void RoutineScheduler::Detach(RoutineOwner& owner) {
    for (RoutineState* s = owner.routinesHead_; s;) {
        RoutineState* next = s->nextOfOwner;
        s->prevOfOwner = s->nextOfOwner = nullptr;
        s->listed = false;
        s = next;
    }
    owner.routinesHead_ = owner.routinesTail_ = nullptr;
}

void RoutineScheduler::Run(StatePtr s) {
    ++depth_;  // the states stay owned by the list while user code runs
    while (s) s = Step(*s);
    --depth_;
}

RoutineScheduler::StatePtr RoutineScheduler::Step(RoutineState& s) {
    if (s.done || s.running) return nullptr;
    if (s.stopRequested || !s.ownerLife->alive.load()) return Finish(s);
    s.running = true;
    s.wait.reset();
    s.handle.resume();
    s.running = false;
    auto& p = s.handle.promise();
    if (p.error) return Fail(s, std::exchange(p.error, nullptr));
    if (s.handle.done() || s.stopRequested) return Finish(s);
    if (p.nested) return StartNested(s);
    Suspend(s);
    return nullptr;
}

RoutineScheduler::StatePtr RoutineScheduler::StartNested(RoutineState& s) {
    auto child = std::make_shared<RoutineState>();
    child->handle = std::exchange(s.handle.promise().nested, {});
    child->owner = s.owner;
    child->ownerLife = s.ownerLife;
    child->parent = s.weak_from_this();
    s.child = child;
    s.wait = std::make_shared<RoutineEndWait>(child);
    s.phase = WaitPhase::Frame;
    s.start = Now();
    s.suspendPass = pass_;
    Track(child);
    return child;
}

void RoutineScheduler::Suspend(RoutineState& s) {
    s.wait = std::move(s.handle.promise().wait);
    s.suspendPass = pass_;
    if (!s.wait) {  // next frame
        s.phase = WaitPhase::Frame;
        s.start.frame = Time::frameCount();
        return;
    }
    s.phase = s.wait->Phase();
    s.start = Now();
    Log::Guard([&] { s.wait->Begin(); });
}

namespace {
std::string OwnerName(const RoutineState& s) {
    return s.owner && s.ownerLife->alive.load() ? s.owner->ObjectName() : std::string();
}
}  // namespace

RoutineScheduler::StatePtr RoutineScheduler::Fail(RoutineState& s, std::exception_ptr e) {
    StatePtr parent = s.parent.lock();
    if (parent && !parent->done && parent->handle)
        parent->handle.promise().nestedError = std::move(e);
    else
        Log::Exception(e, OwnerName(s));
    return Finish(s);
}

void RoutineScheduler::End(RoutineState& s) {
    s.done = true;
    ++ended_;
    Unlink(s);
    s.parent.reset();
    s.wait.reset();
    if (!s.handle) return;
    // A nested failure the parent never got to rethrow (it was stopped first) is still reported.
    std::exception_ptr pending = std::exchange(s.handle.promise().nestedError, nullptr);
    std::exchange(s.handle, {}).destroy();
    if (pending) Log::Exception(pending, OwnerName(s));
}

RoutineScheduler::StatePtr RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return nullptr;
    StatePtr parent = s.parent.lock();
    End(s);
    // Nested routines below this one end with it; only the innermost can be running.
    for (StatePtr c = std::move(s.child); c && !c->done;) {
        StatePtr next = std::move(c->child);
        c->parent.reset();
        if (c->running)
            c->stopRequested = true;  // takes effect at its next suspension
        else
            End(*c);
        c = std::move(next);
    }
    // A nested routine's end resumes its parent in the same pass.
    if (!parent || parent->done || parent->running || parent->child.get() != &s) return nullptr;
    parent->child.reset();
    return parent;
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.done) return;
    s.parent.reset();
    if (s.running) {
        s.stopRequested = true;  // takes effect at its next suspension
        return;
    }
    Finish(s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    MainThread::Require("RoutineScheduler::Stop");
    if (handle.state()) Stop(*handle.state());
}

void RoutineScheduler::StopByName(const RoutineOwner& owner, std::string_view name) {
    MainThread::Require("RoutineScheduler::StopByName");
    std::vector<StatePtr> list;  // stopping runs user code (frame destructors)
    for (RoutineState* s = owner.routinesHead_; s; s = s->nextOfOwner)
        if (s->name == name) list.push_back(s->shared_from_this());
    for (const StatePtr& s : list)
        if (!s->done && s->name == name && s->parent.expired()) Stop(*s);
}

void RoutineScheduler::StopAll(const RoutineOwner& owner) {
    MainThread::Require("RoutineScheduler::StopAll");
    // The owner's list is taken whole, then stopped in start order; routines started while
    // stopping (by frame destructors) join a new list and are stopped too. No compaction runs
    // meanwhile (depth_), so the taken states stay owned.
    RoutineOwner& o = const_cast<RoutineOwner&>(owner);
    const std::uint64_t clears = clears_;
    ++depth_;
    while (RoutineState* s = o.routinesHead_) {
        o.routinesHead_ = o.routinesTail_ = nullptr;
        for (RoutineState* c = s; c; c = c->nextOfOwner) c->listed = false;
        for (RoutineState* next; s && clears == clears_; s = next) {
            next = s->nextOfOwner;  // the taken states are unlisted, so no unlink touches `next`
            s->prevOfOwner = s->nextOfOwner = nullptr;
            s->parent.reset();
            Stop(*s);
        }
        if (clears != clears_) break;  // cleared by user code: the states are gone
    }
    --depth_;
}

void RoutineScheduler::RunPhase(WaitPhase phase) {
    MainThread::Require("RoutineScheduler::RunPhase");
    const std::uint64_t pass = ++pass_;
    const std::int64_t frame = Time::frameCount();
    // Routines added during the pass suspended within it, so they are not due in it.
    const std::size_t n = routines_.size();
    ++depth_;  // predicates are user code; keep the list stable while iterating
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        // The list is not compacted while depth_ > 0, so the state stays owned by it.
        RoutineState* s = routines_[i].get();
        if (s->done || s->running || s->phase != phase || s->child) continue;
        if (!s->ownerLife->alive.load() || s->stopRequested) {
            Run(Finish(*s));
            continue;
        }
        if (phase == WaitPhase::Frame ? s->start.frame >= frame : s->suspendPass >= pass) continue;
        bool ready = true;
        if (s->wait) {
            try {
                ready = s->wait->ReadyAt(s->start);
            } catch (...) {
                Run(Fail(*s, std::current_exception()));
                continue;
            }
        }
        if (ready) Run(routines_[i]);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (ended_ == 0) return;
    ended_ = 0;
    std::erase_if(routines_, [](const StatePtr& s) { return s->done; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

std::size_t RoutineScheduler::CountFor(const RoutineOwner& owner) const {
    std::size_t n = 0;
    for (const RoutineState* s = owner.routinesHead_; s; s = s->nextOfOwner) n += !s->done;
    return n;
}

void RoutineScheduler::Clear() {
    auto all = std::move(routines_);
    routines_.clear();
    ended_ = 0;
    ++clears_;
    for (auto& s : all) {
        Unlink(*s);
        s->done = true;
        if (s->handle) s->handle.destroy();
        s->handle = {};
    }
}

// ---- waits ----
namespace {
struct NextFrameWait final : Wait {
    bool Ready() override { return true; }
};
struct EndOfFrameWait final : Wait {
    WaitPhase Phase() const override { return WaitPhase::EndOfFrame; }
    bool Ready() override { return true; }
};
struct FixedStepWait final : Wait {
    WaitPhase Phase() const override { return WaitPhase::FixedStep; }
    bool Ready() override { return true; }
};
struct SecondsWait final : Wait {
    explicit SecondsWait(double s) : seconds(s) {}
    bool ReadyAt(const WaitStart& start) override { return Time::timeAsDouble() - start.time >= seconds - 1e-9; }
    double seconds;
};
struct RealSecondsWait final : Wait {
    explicit RealSecondsWait(double s) : seconds(s) {}
    bool ReadyAt(const WaitStart& start) override {
        return Time::realtimeSinceStartup() - start.realtime >= seconds - 1e-9;
    }
    double seconds;
};
struct PredicateWait final : Wait {
    PredicateWait(std::function<bool()> p, bool whenTrue) : predicate(std::move(p)), until(whenTrue) {}
    bool Ready() override { return !predicate || predicate() == until; }
    std::function<bool()> predicate;
    bool until;
};
}  // namespace

std::shared_ptr<Wait> NextFrame::MakeWait() const {
    static const auto w = std::make_shared<NextFrameWait>();
    return w;
}
std::shared_ptr<Wait> EndOfFrame::MakeWait() const {
    static const auto w = std::make_shared<EndOfFrameWait>();
    return w;
}
std::shared_ptr<Wait> NextFixedStep::MakeWait() const {
    static const auto w = std::make_shared<FixedStepWait>();
    return w;
}
std::shared_ptr<Wait> WaitForSeconds::MakeWait() const { return std::make_shared<SecondsWait>(seconds); }
std::shared_ptr<Wait> WaitForSecondsRealtime::MakeWait() const { return std::make_shared<RealSecondsWait>(seconds); }
std::shared_ptr<Wait> WaitUntil::MakeWait() const { return std::make_shared<PredicateWait>(predicate, true); }
std::shared_ptr<Wait> WaitWhile::MakeWait() const { return std::make_shared<PredicateWait>(predicate, false); }

}  // namespace Engine
