/*
 * Keeps one live instance that turns time-scale requests into writes of the engine's scale, either
 * at once or as a fade spread over frames. Public calls pass through SetTimeScale, which clamps
 * the target and then uses Apply directly or through the SmoothChange routine. Slow motion sits on
 * top of that path: its routine saves the current scale and requests the slow one, Tick runs the
 * countdown, and DisableSlowMotion requests the saved scale again. Fades and the countdown use
 * unscaled time, so a scale of 0 cannot stall them.
 */
#include "core/services/TimeManager.h"

#include <algorithm>

#include <date/date.h>

#include "engine/scene/GameObject.h"
#include "core/services/EngineUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/routine/Waits.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Vankit::Core {

namespace {
Engine::Ref<TimeManager>& Stored() {
    // The Ref lives on the heap and is not deleted, so no static destructor runs for it at exit;
    // the registered callback empties it instead.
    static Engine::Ref<TimeManager>* r = [] {
        auto* ref = new Engine::Ref<TimeManager>();
        Engine::ProcessState::Register("Vankit.TimeManager", [ref] { ref->Reset(); });
        return ref;
    }();
    return *r;
}
}  // namespace

Engine::Ref<TimeManager> TimeManager::Instance() { return Stored(); }

void TimeManager::OnCreate() {
    auto& stored = Stored();
    // A stored Ref whose object has died does not count, so a new instance can take over after the
    // old one is gone.
    if (stored.alive() && stored.get() != this) {
        // A later copy removes itself and must not touch the live instance's time scale.
        duplicate_ = true;
        Engine::Destroy(gameObject());
        return;
    }
    stored = Engine::Ref<TimeManager>(this);
    Engine::DontDestroyOnLoad(gameObject());
    // Read before the fade below begins, so it holds the scale that was in force when this object
    // was created.
    originalTimeScale_ = EngineUtils::TimeScale();
    currentTimeScale_ = defaultTimeScale;
    SetTimeScale(defaultTimeScale, true);
}

// Sets the engine's scale and the cached copy together, so GetCurrentTimeScale also follows the
// steps of a fade.
void TimeManager::Apply(float scale) {
    EngineUtils::SetTimeScale(scale);
    currentTimeScale_ = scale;
}

void TimeManager::SetTimeScale(float targetScale, bool smooth) {
    if (duplicate_) return;
    // A fade still running would go on writing its own values each frame and overwrite the new
    // request.
    if (timeScaleCoroutine_) StopRoutine(timeScaleCoroutine_);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids. With the default bounds of 0 and 10, a request of 12 becomes 10 and one of -1
    // becomes 0.
    const float clamped = std::clamp(targetScale, minTimeScale, std::max(minTimeScale, maxTimeScale));
    // An object that is inactive in the hierarchy takes the new scale at once instead of starting
    // a routine.
    if (smooth && gameObject().activeInHierarchy()) {
        timeScaleCoroutine_ = StartRoutine(SmoothChange(clamped));
    } else {
        Apply(clamped);
    }
}

// Interpolates from the scale found at its start. Going from 1 to 0.3, a curve value of 0.5 gives
// 1 + (0.3 - 1) * 0.5 = 0.65.
Engine::Routine TimeManager::SmoothChange(float targetScale) {
    const float start = EngineUtils::TimeScale();
    float elapsed = 0;
    while (elapsed < transitionDuration) {
        elapsed += Engine::Time::unscaledDelta();
        // Limiting the curve's result to 0..1 keeps an overshooting curve from pushing the scale
        // outside the range between start and target.
        const float value = std::clamp(transitionCurve.Evaluate(elapsed / transitionDuration), 0.0f, 1.0f);
        Apply(start + (targetScale - start) * value);
        co_await Engine::NextFrame{};
    }
    // Lands exactly on the target even if the curve does not end at 1, and does the whole change
    // when transitionDuration is 0 or less.
    Apply(targetScale);
}

void TimeManager::EnableSlowMotion(float duration, bool smooth) {
    if (duplicate_) return;
    // The default argument of 0 ends up here and selects the configured slowMotionDuration.
    if (duration <= 0) duration = slowMotionDuration;
    if (slowMotionCoroutine_) StopRoutine(slowMotionCoroutine_);
    slowMotionCoroutine_ = StartRoutine(SlowMotionSequence(duration, smooth));
}

Engine::Routine TimeManager::SlowMotionSequence(float duration, bool smooth) {
    slowMotionTimer_ = duration;
    isSlowMotionActive_ = true;
    // Must come before the slow scale is requested, since this is the value DisableSlowMotion goes
    // back to.
    originalTimeScale_ = EngineUtils::TimeScale();
    SetTimeScale(slowMotionTimeScale, smooth);
    while (slowMotionTimer_ > 0) co_await Engine::NextFrame{};
    if (isSlowMotionActive_) DisableSlowMotion(smooth);
}

void TimeManager::DisableSlowMotion(bool smooth) {
    if (duplicate_) return;
    if (slowMotionCoroutine_) StopRoutine(slowMotionCoroutine_);
    slowMotionCoroutine_ = {};
    isSlowMotionActive_ = false;
    SetTimeScale(originalTimeScale_, smooth);
}

void TimeManager::PauseTime() { SetTimeScale(0, true); }
void TimeManager::ResumeTime() { SetTimeScale(defaultTimeScale, true); }
// Works from the scale applied last, so a call in the middle of a fade adds to the intermediate
// value, not to that fade's target.
void TimeManager::IncreaseTimeScale(float amount) { SetTimeScale(currentTimeScale_ + amount, true); }
void TimeManager::DecreaseTimeScale(float amount) { SetTimeScale(currentTimeScale_ - amount, true); }

// Counts in unscaled seconds, so an episode of 3 lasts 3 real seconds and not 10 at a scale of
// 0.3.
void TimeManager::Tick() {
    if (!isSlowMotionActive_) return;
    slowMotionTimer_ -= Engine::Time::unscaledDelta();
    if (slowMotionTimer_ <= 0) DisableSlowMotion(true);
}

std::string TimeManager::GetCurrentTime() const {
    // Flooring to whole seconds matters because %S would otherwise print the fraction too.
    return date::format("%H:%M:%S", std::chrono::floor<std::chrono::seconds>(Engine::EngineClock().LocalNow()));
}

float TimeManager::GetGameTime() const { return Engine::Time::time(); }
float TimeManager::GetRealTime() const { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }

void TimeManager::DeclareFields(Engine::Serial::TableBuilder<TimeManager>& t) {
    t.Field("defaultTimeScale", &TimeManager::defaultTimeScale)
        .Field("minTimeScale", &TimeManager::minTimeScale)
        .Field("maxTimeScale", &TimeManager::maxTimeScale)
        .Field("slowMotionTimeScale", &TimeManager::slowMotionTimeScale)
        .Field("slowMotionDuration", &TimeManager::slowMotionDuration)
        .Field("transitionDuration", &TimeManager::transitionDuration)
        .Field("transitionCurve", &TimeManager::transitionCurve);

}

}  // namespace Vankit::Core
