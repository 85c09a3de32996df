#pragma once
// Owns the game's global time scale for effects such as slow motion: clamps requests, eases
// between scales in real time along a curve, and runs timed slow-motion episodes.
// Writes the engine's scale only through EngineUtils, so EngineUtils::LastTimeScale follows it.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Core {

class TimeManager : public Engine::Component {
public:
    static constexpr const char* kTypeName = "TimeManager";
    // The first live instance.
    static Engine::Ref<TimeManager> Instance();

    float defaultTimeScale = 1.0f;
    float minTimeScale = 0.0f;
    float maxTimeScale = 10.0f;
    float slowMotionTimeScale = 0.3f;
    float slowMotionDuration = 3.0f;
    float transitionDuration = 0.2f;
    Engine::AnimationCurve transitionCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void SetTimeScale(float targetScale, bool smooth = true);
    void EnableSlowMotion(float duration = 0, bool smooth = true);
    void DisableSlowMotion(bool smooth = true);
    void PauseTime();
    void ResumeTime();
    void IncreaseTimeScale(float amount);
    void DecreaseTimeScale(float amount);
    bool IsInSlowMotion() const { return isSlowMotionActive_; }
    float GetCurrentTimeScale() const { return currentTimeScale_; }
    // Local wall-clock time as "HH:mm:ss".
    std::string GetCurrentTime() const;
    float GetGameTime() const;
    float GetRealTime() const;

    float OriginalTimeScale() const { return originalTimeScale_; }
    float SlowMotionTimer() const { return slowMotionTimer_; }
    // True for a later copy that destroyed itself at creation; it never acts.
    bool IsDuplicate() const { return duplicate_; }

    void OnCreate() override;
    void Tick() override;

    static void DeclareFields(Engine::Serial::TableBuilder<TimeManager>& t);

private:
    void Apply(float scale);
    Engine::Routine SmoothChange(float targetScale);
    Engine::Routine SlowMotionSequence(float duration, bool smooth);

    float originalTimeScale_ = 1.0f;
    float currentTimeScale_ = 1.0f;
    bool isSlowMotionActive_ = false;
    float slowMotionTimer_ = 0.0f;
    Engine::RoutineHandle slowMotionCoroutine_;
    Engine::RoutineHandle timeScaleCoroutine_;
    bool duplicate_ = false;
};

}  // namespace Vankit::Core
