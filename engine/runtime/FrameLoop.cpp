#include "engine/runtime/FrameLoop.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorldInternal.h"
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

void FrameLoop::Reset() {
    lastMonotonic_ = 0;
    accumulator_ = 0;
    started_ = false;
    advancesClock_ = true;
    frames_ = 0;
}

void FrameLoop::ApplyAppEvents() {
    for (const AppEvent& e : FrameHooks::Main().TakeAppEvents()) {
        switch (e.kind) {
            case AppEventKind::Focus:
                if (Application::isFocused() == e.value) break;
                Application::SetFocused(e.value);
                WorldLifecycle::SendAppFocus(e.value);
                break;
            case AppEventKind::Pause:
                if (Application::isPaused() == e.value) break;
                Application::SetPaused(e.value);
                WorldLifecycle::SendAppPause(e.value);
                break;
            case AppEventKind::Quit:
                Application::Quit();
                break;
        }
    }
}

void FrameLoop::FixedSteps() {
    auto& t = Time::Mutable();
    FrameHooks& hooks = FrameHooks::Main();
    if (t.timeScale <= 0) return;
    accumulator_ += t.scaledDelta;
    const double step = t.fixedDelta;
    // A small tolerance keeps float sums such as 5 x 0.02 from losing a step.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        t.fixedTime += step;
        t.fixedUnscaledDelta = step / t.timeScale;
        t.fixedUnscaledTime += t.fixedUnscaledDelta;
        t.inFixedStep = true;
        WorldLifecycle::RunFixedTicks();
        hooks.Run(FramePhase::FixedStep);
        RoutineScheduler::Main().RunPhase(WaitPhase::FixedStep);
        t.inFixedStep = false;
    }
}

void FrameLoop::RunFrame() {
    auto& t = Time::Mutable();
    FrameHooks& hooks = FrameHooks::Main();
    Clock& clock = EngineClock();
    // 1. clocks
    if (!started_) {
        started_ = true;
        lastMonotonic_ = clock.Monotonic();
        t.startMonotonic = lastMonotonic_;
    }
    if (advancesClock_ && !clock.IsReal()) clock.Advance(Time::kVirtualFrameDelta);
    const double now = clock.Monotonic();
    t.unscaledDelta = std::max(0.0, now - lastMonotonic_);
    lastMonotonic_ = now;
    t.scaledDelta = std::min(t.unscaledDelta, static_cast<double>(Time::kMaxScaledDelta)) * t.timeScale;
    t.time += t.scaledDelta;
    t.unscaledTime += t.unscaledDelta;
    ++t.frameCount;
    ++frames_;
    hooks.Run(FramePhase::Clocks);
    // 2. app events
    ApplyAppEvents();
    hooks.Run(FramePhase::AppEvents);
    // 3. main-thread queue: the items posted before this point
    TimerService::Main().Pump(now);
    hooks.Run(FramePhase::MainThreadQueue);
    MainThreadQueue::Main().Drain();
    // 4. pending scene activation
    SceneManager::Main().ActivatePending();
    hooks.Run(FramePhase::SceneActivation);
    // 5. pending OnStart
    WorldLifecycle::RunPendingStarts();
    hooks.Run(FramePhase::PendingStart);
    // 6. fixed steps
    FixedSteps();
    // 7. input
    hooks.Run(FramePhase::Input);
    // 8. pending OnStart of components created since phase 5
    WorldLifecycle::RunPendingStarts();
    hooks.Run(FramePhase::PendingStartLate);
    // 9. Tick
    WorldLifecycle::RunTicks();
    hooks.Run(FramePhase::Tick);
    // 10. delayed calls and due routines
    hooks.Run(FramePhase::DueRoutines);
    RoutineScheduler::Main().RunPhase(WaitPhase::Frame);
    // 11. tweens  12. animators
    hooks.Run(FramePhase::Tweens);
    hooks.Run(FramePhase::Animators);
    // 13. LateTick, then the GUI pass
    WorldLifecycle::RunLateTicks();
    WorldLifecycle::RunGui();
    hooks.Run(FramePhase::LateTick);
    // 14. culling and audio
    hooks.Run(FramePhase::CullingAndAudio);
    // 15. end of frame
    RoutineScheduler::Main().RunPhase(WaitPhase::EndOfFrame);
    hooks.Run(FramePhase::EndOfFrame);
    // 16. deferred destroys
    WorldLifecycle::RunDeferredDestroys();
    hooks.Run(FramePhase::DeferredDestroy);
}

void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count && !Application::QuitRequested(); ++i) RunFrame();
}

}  // namespace Engine
