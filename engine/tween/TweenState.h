#pragma once
// Internal: the shared state behind Tween handles and the entries of a sequence's timeline.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine::detail {

struct SequenceEntry {
    double start = 0;                    // on the sequence's timeline
    double span = 0;                     // the tween's delay plus its loops
    std::shared_ptr<TweenState> tween;   // null for a callback
    std::function<void()> callback;
    bool fired = false;                  // callback passed in the current loop
};

struct TweenState : std::enable_shared_from_this<TweenState> {
    // Read by every update, kept together.
    bool active = true;        // made and not ended
    bool paused = false;
    bool touched = false;      // had an update (its delay may still run)
    bool started = false;      // delay over, start value read
    bool isSequence = false;
    bool completed = false;    // reached its end
    bool completing = false;   // Kill(true) / Complete() in progress
    bool ending = false;       // its end callbacks are running
    TweenUpdate mode = TweenUpdate::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    int loops = 1;             // -1: infinite
    int completedLoops = 0;
    TweenState* parent = nullptr;  // the sequence that drives it
    double time = 0;           // seconds since the start of the delay, clamped to the span
    double duration = 0;       // one loop, seconds
    double delay = 0;
    std::int64_t bornFrame = 0;
    double bornFixedTime = 0;  // Time's fixed time when it was made (names the fixed step)
    TweenEvaluator* apply = nullptr;              // evaluator.get()
    const AnimationCurve* curvePtr = nullptr;     // curve.get()
    TweenTarget target;
    std::function<void()> onUpdate;

    // What it animates (null for sequences).
    std::shared_ptr<TweenEvaluator> evaluator;
    std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set

    // Options.
    float given = 0;           // duration, or speed when speed-based
    bool speedBased = false;

    std::function<void()> onStart, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<SequenceEntry> entries;  // timeline order: start, then insertion
    double lastAddedStart = 0;
    double lastPosition = 0;             // timeline position rendered last

    float EaseAt(float t) const { return curvePtr ? curvePtr->Evaluate(t) : EvaluateEase(ease, t); }
};

// Registers a new playing tween (or empty sequence) with the running tweens.
std::shared_ptr<TweenState> MakeTweenState(std::shared_ptr<TweenEvaluator> evaluator, float duration,
                                           TweenTarget target, bool sequence);
// Ends a tween as Tween::Kill does.
void KillTween(TweenState& s, bool complete);
// The running list holds tweens that left it (joined a sequence); drop them at the next flush.
void MarkRunningDirty();

// Held by every entry point that may run tween code: when the outermost scope closes, ended
// tweens release their callbacks and evaluators, and the running list drops ended entries.
class TweenCallScope {
public:
    TweenCallScope();
    ~TweenCallScope();
    TweenCallScope(const TweenCallScope&) = delete;
    TweenCallScope& operator=(const TweenCallScope&) = delete;
};

}  // namespace Engine::detail
