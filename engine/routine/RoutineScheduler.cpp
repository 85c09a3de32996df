#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace Engine {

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

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
    auto h = routine.Release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    s->ownerLife = owner.Life();
    s->name = std::move(name);
    h.promise().state = s.get();
    routines_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(RoutineState& state) {
    RoutineState* s = &state;
    if (s->done) return;
    if (s->stopRequested || !s->ownerLife->alive.load()) {
        Finish(*s);
        return;
    }
    s->running = true;
    s->wait.reset();
    ++depth_;
    s->handle.resume();
    --depth_;
    s->running = false;
    auto& p = s->handle.promise();
    if (p.error) {
        std::exception_ptr e = std::exchange(p.error, nullptr);
        Log::Exception(e, s->owner && s->ownerLife->alive.load() ? s->owner->ObjectName() : std::string());
        Finish(*s);
        return;
    }
    if (s->handle.done() || s->stopRequested) {
        Finish(*s);
        return;
    }
    Suspended(*s);
}

void RoutineScheduler::Suspended(RoutineState& state) {
    RoutineState* s = &state;
    auto& p = s->handle.promise();
    if (p.nested) {
        auto child = std::make_shared<RoutineState>();
        child->handle = std::exchange(p.nested, {});
        child->owner = s->owner;
        child->ownerLife = s->ownerLife;
        child->parent = s;
        child->handle.promise().state = child.get();
        s->child = child;
        s->wait = std::make_shared<RoutineEndWait>(child);
        s->phase = WaitPhase::Frame;
        s->start = Now();
        s->suspendPass = pass_;
        routines_.push_back(child);
        Resume(*child);
        return;
    }
    s->wait = std::move(p.wait);
    s->suspendPass = pass_;
    if (!s->wait) {  // next frame
        s->phase = WaitPhase::Frame;
        s->start.frame = Time::frameCount();
        return;
    }
    s->phase = s->wait->Phase();
    s->start = Now();
    Log::Guard([&] { s->wait->Begin(); });
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return;
    s.done = true;
    if (s.child) {
        Stop(*s.child);
        s.child.reset();
    }
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    s.wait.reset();
    // A nested routine's end resumes its parent in the same pass.
    if (RoutineState* parent = s.parent) {
        s.parent = nullptr;
        parent->child.reset();
        for (auto& r : routines_)
            if (r.get() == parent && !r->done && !r->running) {
                auto keep = r;  // the list may grow while it runs
                Resume(*keep);
                break;
            }
    }
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.done) return;
    s.parent = nullptr;
    if (s.running) {
        s.stopRequested = true;  // takes effect at its next suspension
        return;
    }
    Finish(s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state()) Stop(*handle.state());
}

void RoutineScheduler::StopByName(const Component& owner, std::string_view name) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == &owner && !s->done && s->name == name && !s->parent) Stop(*s);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == &owner && !s->done) {
            s->parent = nullptr;
            Stop(*s);
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::RunPhase(WaitPhase phase) {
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
            Finish(*s);
            continue;
        }
        if (phase == WaitPhase::Frame ? s->start.frame >= frame : s->suspendPass >= pass) continue;
        bool ready = true;
        if (s->wait) {
            try {
                ready = s->wait->ReadyAt(s->start);
            } catch (...) {
                Log::Exception(std::current_exception(), s->owner->ObjectName());
                Finish(*s);
                continue;
            }
        }
        if (ready) Resume(*s);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                    routines_.end());
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

std::size_t RoutineScheduler::CountFor(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [&](const auto& s) { return !s->done && s->owner == &owner; }));
}

void RoutineScheduler::Clear() {
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all) {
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
    PredicateWait(std::function<bool()> p, bool until) : predicate(std::move(p)), until(until) {}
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
