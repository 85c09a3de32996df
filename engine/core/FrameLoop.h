#pragma once
// The frame loop. One frame runs these phases in order:
//  1 clocks  2 app events  3 main-thread queue  4 pending scene activation  5 pending OnStart
//  6 fixed steps (FixedTick, fixed-step hooks, fixed-step routines)  7 input  8 pending OnStart
//  9 Tick  10 delayed calls and due routines  11 tweens  12 animators  13 LateTick (+ GUI pass)
//  14 culling and audio  15 end-of-frame waits and actions  16 deferred destroys
// Facilities that come with later steps (scene loading, input, tweens, animators, physics,
// audio, web requests) plug in through phase hooks.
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

class FrameLoop {
public:
    static FrameLoop& Main();

    // Runs one frame. With a clock that is not real, the clock first advances by the
    // virtual frame delta (1/60 s), whatever the target frame rate.
    void RunFrame();
    void RunFrames(int count);
    // Keeps the clock where it is (tests that step the clock themselves).
    void SetAdvancesClock(bool advances) { advancesClock_ = advances; }

    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, std::string name, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Names of the hooks, in the order they were added.
    std::vector<std::string> HookNames() const;

    // App events are applied in phase 2 of the next frame, in the order given.
    void QueueAppEvent(AppEvent e);
    // Going to the background: focus false, then pause true. Back: pause false, then focus true.
    void QueueBackground();
    void QueueForeground();

    std::int64_t FramesRun() const { return frames_; }
    void Reset();

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::string name;
        std::function<void()> fn;
    };
    void RunHooks(FramePhase phase);
    void ApplyAppEvents();
    void FixedSteps();

    std::vector<Hook> hooks_;
    std::vector<AppEvent> appEvents_;
    HookId nextHook_ = 1;
    double lastMonotonic_ = 0;
    double accumulator_ = 0;
    bool started_ = false;
    bool advancesClock_ = true;
    std::int64_t frames_ = 0;
};

}  // namespace Engine
