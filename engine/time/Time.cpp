/*
 * Keeps the frame-time values in one shared State and serves them through static getters. The
 * float getters for delta and time, scaled and unscaled, return the fixed-step values while
 * inFixedStep is set and the frame values otherwise.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace {
Time::State& S() {
    // Allocated on first use and never freed, so the state stays readable during static
    // destruction.
    static Time::State* state = [] {
        auto* s = new Time::State();
        ProcessState::Register("Engine.Time", [] { Time::Reset(); });
        return s;
    }();
    return *state;
}
}  // namespace

Time::State& Time::Mutable() { return S(); }
void Time::Reset() {
    S() = State{};
    // The fresh State has an origin of 0, so the clock's present reading replaces it. If the clock
    // shows 12.5 at the reset and 15 later, realtimeSinceStartup() returns 2.5.
    S().startMonotonic = EngineClock().Monotonic();
}

float Time::delta() { return static_cast<float>(S().inFixedStep ? S().fixedDelta : S().scaledDelta); }
float Time::unscaledDelta() {
    return static_cast<float>(S().inFixedStep ? S().fixedUnscaledDelta : S().unscaledDelta);
}
float Time::time() { return static_cast<float>(S().inFixedStep ? S().fixedTime : S().time); }
float Time::unscaledTime() { return static_cast<float>(S().inFixedStep ? S().fixedUnscaledTime : S().unscaledTime); }
double Time::timeAsDouble() { return S().inFixedStep ? S().fixedTime : S().time; }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
float Time::fixedDelta() { return static_cast<float>(S().fixedDelta); }
// The floor keeps the fixed step above zero. As the first argument of std::max it is also the
// result for NaN.
void Time::SetFixedDelta(float seconds) { S().fixedDelta = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::fixedUnscaledTime() { return static_cast<float>(S().fixedUnscaledTime); }
float Time::timeScale() { return static_cast<float>(S().timeScale); }
// NaN fails the comparison and becomes 0 as well.
void Time::SetTimeScale(float scale) { S().timeScale = scale > 0 ? scale : 0.0; }
std::int64_t Time::frameCount() { return S().frameCount; }
double Time::realtimeSinceStartup() { return EngineClock().Monotonic() - S().startMonotonic; }
bool Time::inFixedStep() { return S().inFixedStep; }

}  // namespace Engine
