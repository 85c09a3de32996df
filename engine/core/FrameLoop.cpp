/*
 * Drives one frame as a fixed sequence of sixteen phases, calling the engine's own systems and, in
 * each phase, the hooks added for it. The clock phase writes the deltas to the shared Time state
 * first, and the later phases work from them, with FixedSteps turning the scaled delta into whole
 * steps. Queued app events wait for the second phase, where they change the Application state and
 * are passed on to the World.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Engine {

FrameLoop& FrameLoop::Main() {
    static FrameLoop* loop = [] {
        auto* l = new FrameLoop();
        ProcessState::Register("Engine.FrameLoop", [l] { l->Reset(); });
        return l;
    }();
    return *loop;
}

// Clearing started_ makes the next RunFrame take a fresh clock baseline, so the time before it
// doesn't show up as one huge delta. nextHook_ keeps counting, so old ids are not reused.
void FrameLoop::Reset() {
    hooks_.clear();
    appEvents_.clear();
    lastMonotonic_ = 0;
    accumulator_ = 0;
    started_ = false;
    advancesClock_ = true;
    frames_ = 0;
}

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::string name, std::function<void()> fn) {
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(name), std::move(fn)});
    return id;
}

void FrameLoop::RemoveHook(HookId id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

std::vector<std::string> FrameLoop::HookNames() const {
    std::vector<std::string> names;
    names.reserve(hooks_.size());
    for (const Hook& h : hooks_) names.push_back(h.name);
    return names;
}

void FrameLoop::RunHooks(FramePhase phase) {
    // Hooks added while running start next time.
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        // The function is copied because a hook that calls AddHook may reallocate hooks_ and
        // destroy the stored one while it is executing.
        auto fn = hooks_[i].fn;
        try {
            if (fn) fn();
        } catch (...) {
            Log::Exception(std::current_exception(), hooks_.size() > i ? hooks_[i].name : std::string());
        }
    }
}

void FrameLoop::QueueAppEvent(AppEvent e) { appEvents_.push_back(e); }
void FrameLoop::QueueBackground() {
    QueueAppEvent({AppEventKind::Focus, false});
    QueueAppEvent({AppEventKind::Pause, true});
}
void FrameLoop::QueueForeground() {
    QueueAppEvent({AppEventKind::Pause, false});
    QueueAppEvent({AppEventKind::Focus, true});
}

void FrameLoop::ApplyAppEvents() {
    // The batch is moved out first, so an event queued by a handler goes to the next frame and
    // can't disturb this loop.
    auto events = std::move(appEvents_);
    appEvents_.clear();
    for (const AppEvent& e : events) {
        switch (e.kind) {
            case AppEventKind::Focus:
                // An event that repeats the current state is dropped, so the World hears only real
                // changes. The new state is stored before sending, so handlers already read it.
                if (Application::isFocused() == e.value) break;
                Application::SetFocused(e.value);
                World::Main().SendAppFocus(e.value);
                break;
            case AppEventKind::Pause:
                if (Application::isPaused() == e.value) break;
                Application::SetPaused(e.value);
                World::Main().SendAppPause(e.value);
                break;
            case AppEventKind::Quit:
                Application::Quit();
                break;
        }
    }
}

void FrameLoop::FixedSteps() {
    auto& t = Time::Mutable();
    // A paused scale adds no fixed time and keeps the remainder in accumulator_; returning here
    // also keeps the division by timeScale below away from zero.
    if (t.timeScale <= 0) return;
    accumulator_ += t.scaledDelta;
    const double step = t.fixedDelta;
    // A small tolerance keeps float sums such as 5 x 0.02 from losing a step.
    while (accumulator_ + 1e-9 >= step) {
        // The remainder carries over to later frames: with a step of 0.02, a scaled delta of 0.05
        // runs two steps and leaves 0.01. The tolerance can leave it a hair below zero, which the
        // next delta absorbs.
        accumulator_ -= step;
        t.fixedTime += step;
        // Real time covered by one step: 0.02 at a timeScale of 0.5 is 0.04 unscaled.
        t.fixedUnscaledDelta = step / t.timeScale;
        t.fixedUnscaledTime += t.fixedUnscaledDelta;
        // Set around ticks, hooks and routines alike, so all three can tell they run inside a
        // fixed step.
        t.inFixedStep = true;
        World::Main().RunFixedTicks();
        RunHooks(FramePhase::FixedStep);
        RoutineScheduler::Main().RunPhase(WaitPhase::FixedStep);
        t.inFixedStep = false;
    }
}

void FrameLoop::RunFrame() {
    auto& t = Time::Mutable();
    Clock& clock = EngineClock();
    // 1. clocks
    if (!started_) {
        started_ = true;
        lastMonotonic_ = clock.Monotonic();
        t.startMonotonic = lastMonotonic_;
    }
    // A virtual clock moves only when told to, so it advances by a constant amount per frame. This
    // comes after the baseline is taken, so even the first frame gets a full delta, while on a
    // real clock the first delta is close to zero.
    if (advancesClock_ && !clock.IsReal()) clock.Advance(Time::kVirtualFrameDelta);
    const double now = clock.Monotonic();
    // A clock that steps backwards gives a delta of zero, never a negative one.
    t.unscaledDelta = std::max(0.0, now - lastMonotonic_);
    lastMonotonic_ = now;
    // The cap applies before the scale and to scaled time only, so a long stall doesn't set off a
    // flood of fixed steps, while unscaledTime still counts it in full.
    t.scaledDelta = std::min(t.unscaledDelta, static_cast<double>(Time::kMaxScaledDelta)) * t.timeScale;
    t.time += t.scaledDelta;
    t.unscaledTime += t.unscaledDelta;
    ++t.frameCount;
    ++frames_;
    RunHooks(FramePhase::Clocks);
    // 2. app events
    ApplyAppEvents();
    RunHooks(FramePhase::AppEvents);
    // 3. main-thread queue: the items posted before this point
    TimerService::Main().Pump(now);
    // Hooks come before the drain here, whereas in the phases around it the built-in work goes
    // first.
    RunHooks(FramePhase::MainThreadQueue);
    MainThreadQueue::Main().Drain();
    // 4. pending scene activation
    SceneManager::Main().ActivatePending();
    RunHooks(FramePhase::SceneActivation);
    // 5. pending OnStart
    World::Main().RunPendingStarts();
    RunHooks(FramePhase::PendingStart);
    // 6. fixed steps
    FixedSteps();
    // 7. input
    RunHooks(FramePhase::Input);
    // 8. pending OnStart of components created since phase 5
    World::Main().RunPendingStarts();
    RunHooks(FramePhase::PendingStartLate);
    // 9. Tick
    World::Main().RunTicks();
    RunHooks(FramePhase::Tick);
    // 10. delayed calls and due routines
    RunHooks(FramePhase::DueRoutines);
    // Runs after the Tick phase, so routines resumed here see the results of this frame's ticks.
    RoutineScheduler::Main().RunPhase(WaitPhase::Frame);
    // 11. tweens  12. animators
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animators);
    // 13. LateTick, then the GUI pass
    World::Main().RunLateTicks();
    World::Main().RunGui();
    RunHooks(FramePhase::LateTick);
    // 14. culling and audio
    RunHooks(FramePhase::CullingAndAudio);
    // 15. end of frame
    RoutineScheduler::Main().RunPhase(WaitPhase::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);
    // 16. deferred destroys
    World::Main().RunDeferredDestroys();
    // Last of all, so objects marked for destruction during the frame stay around for every
    // earlier phase.
    RunHooks(FramePhase::DeferredDestroy);
}

// Quit is checked between frames only: a request made during a frame lets that frame finish, and
// one already pending means no frame runs.
void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count && !Application::QuitRequested(); ++i) RunFrame();
}

}  // namespace Engine
