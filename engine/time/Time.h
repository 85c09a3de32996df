#pragma once
// Frame time as game code reads it. The frame loop writes these values; inside a fixed step,
// delta() is the fixed delta and time() the fixed time.
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;
    static constexpr float kMaxScaledDelta = 1.0f / 3.0f;
    static constexpr double kVirtualFrameDelta = 1.0 / 60.0;

    static float delta();           // scaled (fixed delta inside a fixed step)
    // The frame's real delta, uncapped; inside a fixed step the step's real length (fixed delta
    // over the time scale), by which fixedUnscaledTime advances.
    static float unscaledDelta();
    static float time();            // scaled time since start (fixed time inside a fixed step)
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float fixedDelta();
    static void SetFixedDelta(float seconds);
    static float fixedTime();
    static float fixedUnscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static std::int64_t frameCount();
    // Engine-clock seconds since the loop started, read now.
    static double realtimeSinceStartup();
    static bool inFixedStep();

    // Written by the frame loop.
    struct State {
        double unscaledDelta = 0, scaledDelta = 0;
        double time = 0, unscaledTime = 0;
        double fixedTime = 0, fixedUnscaledTime = 0;
        double fixedUnscaledDelta = kDefaultFixedDelta;  // the current fixed step's real length
        double fixedDelta = kDefaultFixedDelta;
        double timeScale = 1;
        double startMonotonic = 0;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace Engine
