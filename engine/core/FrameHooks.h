#pragma once
// What the frame loop (engine/runtime/FrameLoop.h) runs besides the engine's own steps: the phase
// hooks through which facilities plug in (web requests, tweens, audio, animators, input, UI,
// physics, ...), and the app events queued for phase 2. Facilities include this header, never the
// loop itself, so they stay below the runtime that assembles them.
#include <array>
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
    // run. Hooks added while running start next time; hooks removed while running do not run.
    void Run(FramePhase phase);
    // Names of the hooks, in the order they were added.
    std::vector<std::string> HookNames() const;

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
        HookId id;  // 0: removed while a run was under way, dropped once none is
        FramePhase phase;
        std::string name;
        std::function<void()> fn;
    };
    static constexpr int kPhases = static_cast<int>(FramePhase::DeferredDestroy) + 1;
    // One list per phase, each in the order added, so a phase walks only its own hooks.
    std::vector<Hook>& ListOf(FramePhase phase);
    std::array<std::vector<Hook>, kPhases> hooks_;
    int running_ = 0;       // Run calls under way (hooks may run phases themselves)
    bool removed_ = false;  // a hook was removed while one was
    std::vector<AppEvent> appEvents_;
    HookId nextHook_ = 1;
};

}  // namespace Engine
