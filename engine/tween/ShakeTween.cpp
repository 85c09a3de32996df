/*
 * Shakes a 2-vector by walking it through a list of offsets around its start value. Begin draws
 * the whole list when the tween starts and Apply only interpolates between neighbouring entries,
 * so returning to a position writes the same value again.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Random.h"

namespace Engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

class ShakeEvaluator final : public FunctionTweenEvaluator<Vector2> {
public:
    // The step count is fixed here from the duration passed in: vibrato 10 over 0.5 s gives 5
    // steps. The minimum of 2 keeps steps_ - 1, a divisor in Begin, above zero.
    ShakeEvaluator(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                   Vector2 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
        : FunctionTweenEvaluator(std::move(getter), std::move(setter)),
          strength_(strength),
          randomness_(randomness),
          snapping_(snapping),
          fadeOut_(fadeOut),
          steps_(std::max(2, static_cast<int>(std::lround(std::max(0.0f, static_cast<float>(vibrato) * duration))))) {}

    void Begin() override {
        start_ = getter_();
        offsets_.assign(static_cast<std::size_t>(steps_), Vector2::zero);
        Random& random = GlobalRandom();
        float angle = random.Range(0.0f, 360.0f);
        // Stops one short so the last entry keeps the zero from assign. With 5 steps and fadeOut
        // the factors are 1, 0.75, 0.5 and 0.25.
        for (int i = 0; i < steps_ - 1; ++i) {
            if (i > 0) angle += 180.0f + random.Range(-randomness_, randomness_);
            const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(steps_ - 1) : 1.0f;
            offsets_[static_cast<std::size_t>(i)] = Vector2(std::cos(angle * kDegToRad) * strength_.x * fade,
                                                            std::sin(angle * kDegToRad) * strength_.y * fade);
        }
    }

    void Apply(float eased, float /*linear*/) override {
        // Clamped because p becomes an index and eases may overshoot. With 5 steps, eased 0.5
        // gives p 2.5 and k 2: halfway from offsets_[1] to offsets_[2].
        const float p = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(steps_);
        // At eased 1 the cast yields steps_, one past the end; the min holds k on the last step
        // with frac 1, which lands on start_.
        const int k = std::min(steps_ - 1, static_cast<int>(p));
        const float frac = p - static_cast<float>(k);
        const Vector2 from = k == 0 ? Vector2::zero : offsets_[static_cast<std::size_t>(k - 1)];
        Vector2 v = start_ + Vector2::LerpUnclamped(from, offsets_[static_cast<std::size_t>(k)], frac);
        if (snapping_) v = Vector2(std::round(v.x), std::round(v.y));
        setter_(v);
    }

private:
    Vector2 strength_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    int steps_;
    Vector2 start_;
    std::vector<Vector2> offsets_;  // the offset reached at the end of each step; the last is zero
};

}  // namespace

Tween ShakeVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                   Vector2 strength, int vibrato, float randomness, bool snapping, bool fadeOut, TweenTarget target) {
    // A missing accessor yields an empty handle, on which chained options do nothing.
    if (!getter || !setter) return Tween();
    return Tween::Create(std::make_shared<ShakeEvaluator>(std::move(getter), std::move(setter), duration, strength,
                                                          vibrato, randomness, snapping, fadeOut),
                         duration, std::move(target));
}

}  // namespace Engine
