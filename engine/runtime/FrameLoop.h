#pragma once
// The frame loop. One frame runs these phases in order:
//  1 clocks  2 app events  3 main-thread queue  4 pending scene activation  5 pending OnStart
//  6 fixed steps (FixedTick, fixed-step hooks, fixed-step routines)  7 input  8 pending OnStart
//  9 Tick  10 delayed calls and due routines  11 tweens  12 animators  13 LateTick (+ GUI pass)
//  14 culling and audio  15 end-of-frame waits and actions  16 deferred destroys
// Facilities that come with later steps (scene loading, input, tweens, animators, physics,
// audio, web requests) plug in through phase hooks (engine/core/FrameHooks.h).
#include <cstdint>

#include "engine/core/FrameHooks.h"

namespace Engine {

class FrameLoop {
public:
    static FrameLoop& Main();

    // Runs one frame. With a clock that is not real, the clock first advances by the
    // virtual frame delta (1/60 s), whatever the target frame rate.
    void RunFrame();
    void RunFrames(int count);
    // Keeps the clock where it is (tests that step the clock themselves).
    void SetAdvancesClock(bool advances) { advancesClock_ = advances; }

    std::int64_t FramesRun() const { return frames_; }
    void Reset();

private:
    void ApplyAppEvents();
    void FixedSteps();

    double lastMonotonic_ = 0;
    double accumulator_ = 0;
    bool started_ = false;
    bool advancesClock_ = true;
    std::int64_t frames_ = 0;
};

}  // namespace Engine
