/*
 * Implements the tween handle: factories that build a shared state, chained options that edit it,
 * and controls and queries on it. The handle holds only a shared pointer, so copies act on one
 * tween. Options pass through Cooled before touching any field and need an active state; some also
 * require that the tween has not started or joined a sequence. A refused option leaves the state's
 * settings alone and still returns the handle for chaining.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenState.h"

namespace Engine {

// Alpha weighs as much as a colour channel: from transparent black to opaque white the distance is
// 2, so a speed-based tween at 1 unit per second takes 2 s.
float TweenValueTraits<Color>::Distance(const Color& a, const Color& b) {
    const float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

namespace {

class CompletionWait final : public Wait {
public:
    explicit CompletionWait(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    // completed is tested besides active, so a tween that has reached its end releases the wait
    // even while still marked active.
    bool Ready() override { return !state_ || !state_->active || state_->completed; }

private:
    std::shared_ptr<detail::TweenState> state_;
};

template <class T>
std::shared_ptr<detail::TweenState> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter,
                                                   const T& end, float duration, TweenTarget target) {
    return detail::MakeBlockTween<ValueTweenEvaluator<T>>(duration, std::move(target), std::move(getter),
                                                          std::move(setter), end);
}

// A running tween's state with its per-frame data back from the packed record: every option,
// control and time read goes through it.
detail::TweenState* Cooled(const std::shared_ptr<detail::TweenState>& s) {
    if (s) detail::CoolTween(*s);
    return s.get();
}

}  // namespace

std::shared_ptr<Wait> TweenCompletion::MakeWait() const { return std::make_shared<CompletionWait>(state); }

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                TweenTarget target) {
    return Tween(MakeValueTween<float>(std::move(getter), std::move(setter), end, duration, std::move(target)));
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration,
                TweenTarget target) {
    return Tween(MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration, std::move(target)));
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration,
                TweenTarget target) {
    return Tween(MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration, std::move(target)));
}
Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration,
                TweenTarget target) {
    return Tween(MakeValueTween<Vector4>(std::move(getter), std::move(setter), end, duration, std::move(target)));
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                TweenTarget target) {
    return Tween(MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration, std::move(target)));
}

Tween Tween::Create(std::shared_ptr<TweenEvaluator> evaluator, float duration, TweenTarget target) {
    if (!evaluator) return Tween();
    auto s = std::make_shared<detail::TweenState>();
    // The raw pointer must be taken before the move below empties evaluator; s->evaluator then
    // keeps the object alive for it.
    s->apply = evaluator.get();
    s->evaluator = std::move(evaluator);
    return Tween(detail::RegisterTweenState(std::move(s), duration, std::move(target), false));
}

Tween& Tween::SetEase(Ease ease) {
    if (Cooled(state_) && state_->active) {
        state_->ease = ease;
        // curvePtr points into curve, so both are cleared together; otherwise a curve set earlier
        // would stay attached.
        state_->curve.reset();
        state_->curvePtr = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (Cooled(state_) && state_->active) {
        state_->curve = std::make_shared<const AnimationCurve>(std::move(curve));
        state_->curvePtr = state_->curve.get();
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Refused once started, when the delay is already spent, and inside a sequence, whose timeline
    // counts it in the tween's span.
    if (Cooled(state_) && state_->active && !state_->started && !state_->parent) {
        state_->delay = seconds > 0 ? seconds : 0.0;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // After the start a change would come too late, because the speed is turned into a duration
    // then.
    if (Cooled(state_) && state_->active && !state_->started && !state_->isSequence && !state_->parent) {
        state_->speedBased = speedBased;
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenUpdate mode) {
    if (Cooled(state_) && state_->active) state_->mode = mode;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Unlike the delay, loops can still change after the start, but not inside a sequence, where
    // they are part of the span.
    if (Cooled(state_) && state_->active && !state_->parent) {
        // Any negative count is stored as -1 and 0 as 1, so -5 loops for ever and 0 plays once.
        state_->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (Cooled(state_) && state_->active) detail::RetargetTweenState(*state_, std::move(target));
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    if (Cooled(state_) && state_->active) state_->Callbacks().onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    if (Cooled(state_) && state_->active) {
        // Read before the move, which leaves fn unspecified. An empty fn clears the flag again.
        state_->hasOnUpdate = static_cast<bool>(fn);
        state_->Callbacks().onUpdate = std::move(fn);
    }
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    if (Cooled(state_) && state_->active) state_->Callbacks().onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    if (Cooled(state_) && state_->active) state_->Callbacks().onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    if (Cooled(state_) && state_->active) state_->Callbacks().onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (state_) detail::KillTween(*state_, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Pause() {
    if (Cooled(state_) && state_->active && !state_->parent) state_->paused = true;
}

void Tween::Play() {
    if (Cooled(state_) && state_->active && !state_->parent) state_->paused = false;
}

bool Tween::IsActive() const { return state_ && state_->active; }

bool Tween::IsPlaying() const {
    // Walks up through the enclosing sequences: a tween whose own paused flag is false still
    // reports false while a sequence above it is paused.
    for (const detail::TweenState* s = state_.get(); s; s = s->parent) {
        if (!s->active || s->paused) return false;
    }
    return state_ != nullptr;
}

bool Tween::IsComplete() const { return state_ && state_->completed; }
bool Tween::IsSequence() const { return state_ && state_->isSequence; }

float Tween::Elapsed() const {
    if (!Cooled(state_)) return 0.0f;
    // time includes the delay: with a delay of 0.5 s, time 0.3 reads as 0 and time 0.8 as 0.3.
    return static_cast<float>(std::max(0.0, state_->time - state_->delay));
}

float Tween::Duration() const {
    if (!state_) return 0.0f;
    // Until the start, duration still holds the speed given at creation, so 0 is reported instead.
    if (state_->speedBased && !state_->started) return 0.0f;
    return static_cast<float>(state_->duration);
}

int Tween::CompletedLoops() const { return state_ ? state_->completedLoops : 0; }

}  // namespace Engine
