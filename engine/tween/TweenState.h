#pragma once
// Internal: the shared state behind Tween handles and the entries of a sequence's timeline.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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

struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

struct TweenState {
    // Read by every update: the first 64 bytes.
    bool active = true;        // made and not ended
    bool paused = false;
    bool touched = false;      // had an update (its delay may still run)
    bool started = false;      // delay over, start value read
    bool isSequence = false;
    bool hasOnUpdate = false;  // onUpdate is set
    TweenUpdate mode = TweenUpdate::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    int completedLoops = 0;
    double time = 0;           // seconds since the start of the delay, clamped to the span
    double loopTime = 0;       // seconds into the current loop, once started
    double duration = 0;       // one loop, seconds (set through SetDuration)
    double inverseDuration = 0;
    std::int64_t bornFrame = 0;
    TweenState* parent = nullptr;  // the sequence that drives it
    // The next 64 bytes.
    void (*write)(TweenEvaluator&, float eased) = nullptr;  // `apply` without the virtual call
    const AnimationCurve* curvePtr = nullptr;     // curve.get()
    TweenTarget target;
    TweenEvaluator* apply = nullptr;              // what it animates (null for sequences)
    double delay = 0;
    int loops = 1;             // -1: infinite
    bool completed = false;    // reached its end
    bool completing = false;   // Kill(true) / Complete() in progress
    bool ending = false;       // its end callbacks are running
    bool speedBased = false;
    double bornFixedTime = 0;  // Time's fixed time when it was made (names the fixed step)
    // `write` from the packed record (null: through `write`), and what fills the record's copy.
    void (*put)(TweenEvaluator&, const TweenWriteData&, float eased) = nullptr;
    void (*fill)(const TweenEvaluator&, TweenWriteData&, const ObjectLife* checked) = nullptr;

    // Owns `apply` when it lives apart from the state.
    std::shared_ptr<TweenEvaluator> evaluator;
    std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set

    float given = 0;           // duration, or speed when speed-based
    std::uint64_t serial = 0;  // creation order

    // Made when the first callback is set, so that tweens without callbacks stay small.
    std::unique_ptr<TweenCallbacks> callbacks;
    TweenCallbacks& Callbacks() {
        if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
        return *callbacks;
    }

    std::weak_ptr<TweenState> self;  // the owning pointer (states may live inside a larger block)

    // The slot of the running list whose packed per-frame record drives this tween (-1: none).
    // While set, that record holds the tween's `time` and `loopTime`; CoolTween writes them back
    // here and drops the record's claim, which every change and read of a running tween does first.
    std::int32_t hot = -1;

    // The index by target: the active tweens of one target form a list from its liveness record.
    TweenState* prevOfTarget = nullptr;
    TweenState* nextOfTarget = nullptr;
    bool indexed = false;
    void LinkToTarget() {
        const ObjectLife* life = target.key();
        if (indexed || !life) return;
        indexed = true;
        prevOfTarget = nullptr;
        nextOfTarget = life->tweens;
        if (nextOfTarget) nextOfTarget->prevOfTarget = this;
        life->tweens = this;
    }
    void UnlinkFromTarget() {
        if (!indexed) return;
        indexed = false;
        if (prevOfTarget) prevOfTarget->nextOfTarget = nextOfTarget;
        else target.key()->tweens = nextOfTarget;
        if (nextOfTarget) nextOfTarget->prevOfTarget = prevOfTarget;
        prevOfTarget = nextOfTarget = nullptr;
    }
    TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;
    ~TweenState() { UnlinkFromTarget(); }

    // Sequences.
    std::vector<SequenceEntry> entries;  // timeline order: start, then insertion
    double lastAddedStart = 0;
    double lastPosition = 0;             // timeline position rendered last

    void SetDuration(double seconds) {
        duration = seconds;
        inverseDuration = seconds > 0 ? 1.0 / seconds : 0.0;
    }
    float EaseAt(float t) const { return curvePtr ? curvePtr->Evaluate(t) : EvaluateEase(ease, t); }
};

// A tween's state and its evaluator in one allocation; the evaluator first, next to the state's
// hot members.
template <class E>
struct EvaluatorBlock {
    E evaluator;
    TweenState state;
    template <class... Args>
    explicit EvaluatorBlock(Args&&... args) : evaluator(std::forward<Args>(args)...) {}
};

// Hands a tween's per-frame data back from the packed record to its state (see `hot`).
void CoolTweenState(TweenState& s);
inline void CoolTween(TweenState& s) {
    if (s.hot >= 0) CoolTweenState(s);
}

// Registers a new playing tween (or empty sequence) with the running tweens; `s->apply` (and
// `s->evaluator` when it owns it) are set by the caller.
std::shared_ptr<TweenState> RegisterTweenState(std::shared_ptr<TweenState> s, float duration, TweenTarget target,
                                               bool sequence);
// Gives a running tween another target (Tween::SetTarget), keeping the index by target in step.
void RetargetTweenState(TweenState& s, TweenTarget target);
// Ends a tween as Tween::Kill does.
void KillTween(TweenState& s, bool complete);
// The running list holds tweens that left it (joined a sequence); drop them at the next flush.
void MarkRunningDirty();

// Makes and registers a value tween whose evaluator E (with a static Write) lives in the state's
// allocation.
template <class E, class... Args>
std::shared_ptr<TweenState> MakeBlockTween(float duration, TweenTarget target, Args&&... args) {
    auto block = std::make_shared<EvaluatorBlock<E>>(std::forward<Args>(args)...);
    std::shared_ptr<TweenState> s(block, &block->state);
    s->apply = &block->evaluator;
    s->write = &E::Write;
    if constexpr (requires { &E::Put; &E::Fill; }) {
        if constexpr (TweenWriteData::Fits<typename E::Value>) {
            s->put = &E::Put;
            s->fill = [](const TweenEvaluator& e, TweenWriteData& d, const ObjectLife* checked) {
                static_cast<const E&>(e).Fill(d, checked);
            };
        }
    }
    return RegisterTweenState(std::move(s), duration, std::move(target), false);
}

// Held by every entry point that may run tween code: when the outermost scope closes, ended
// tweens release their callbacks and evaluators; the running list drops ended entries at the end
// of each pass, or sooner once they make up half of it. Checks that `call` runs on the main thread
// (checked builds abort otherwise).
class TweenCallScope {
public:
    explicit TweenCallScope(const char* call);
    ~TweenCallScope();
    TweenCallScope(const TweenCallScope&) = delete;
    TweenCallScope& operator=(const TweenCallScope&) = delete;
};

}  // namespace Engine::detail
