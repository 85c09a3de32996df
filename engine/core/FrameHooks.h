#pragma once
// What the frame loop (engine/runtime/FrameLoop.h) runs besides the engine's own steps: the phase
// hooks through which facilities plug in (web requests, tweens, audio, animators, input, UI,
// physics, ...), and the app events queued for phase 2. Facilities include this header, never the
// loop itself, so they stay below the runtime that assembles them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class FramePhase : int {
    Clocks = 1,
    AppEvents,
    MainThreadQueue,  // hooks run before the drain (timer pump, waits for requests in flight)
    SceneActivation,
    PendingStart,
    FixedStep,        // hooks run inside each fixed step, after FixedTick
    Input,
    PendingStartLate,
    Tick,
    DueRoutines,      // hooks (delayed calls) run before the due routines
    Tweens,
    Animators,
    LateTick,         // hooks run after LateTick and the GUI pass
    CullingAndAudio,
    EndOfFrame,       // hooks (end-of-frame actions) run after the end-of-frame waits
    DeferredDestroy,
};

enum class AppEventKind { Focus, Pause, Quit };

struct AppEvent {
    AppEventKind kind;
    bool value = false;
};

class FrameHooks {
public:
    static FrameHooks& Main();

    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, std::string name, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Runs the hooks of `phase` in the order added; a hook that throws is logged and the others
    // run. Hooks added while running start next time.
    void Run(FramePhase phase);

    // App events are applied in phase 2 of the next frame, in the order given.
    void QueueAppEvent(AppEvent e);
    // Going to the background: focus false, then pause true. Back: pause false, then focus true.
    void QueueBackground();
    void QueueForeground();
    // The events queued so far, in order; the queue is left empty.
    std::vector<AppEvent> TakeAppEvents();

    void Reset();

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    std::vector<AppEvent> appEvents_;
    HookId nextHook_ = 1;
};

}  // namespace Engine
