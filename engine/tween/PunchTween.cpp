/*
 * Computes a fading swing around a start value and wraps it as a tween. PunchVector3 builds a
 * PunchEvaluator, which reads the start value in Begin and adds PunchOffset to it in each Apply.
 * PunchOffset blends two neighbouring SwingOffset values and keeps no state, so it also works
 * without a tween.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

// The offset at the end of step `k` of `steps` (= vibrato + 1): the swings, then rest.
Vector3 SwingOffset(const Vector3& punch, int vibrato, float elasticity, long long k) {
    // The first step asks for k = -1 and the last for k = vibrato. Both mean rest, so the motion
    // begins and ends at the start value.
    if (k < 0 || k >= vibrato) return Vector3::zero;
    // With vibrato 4 and elasticity 0.5 the swings are 1, -0.375, 0.5 and -0.125 times the punch.
    const float amplitude = 1.0f - static_cast<float>(static_cast<double>(k) / vibrato);
    const float side = (k & 1) ? -elasticity : 1.0f;
    return punch * (amplitude * side);
}

class PunchEvaluator final : public FunctionTweenEvaluator<Vector3> {
public:
    PunchEvaluator(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& punch,
                   int vibrato, float elasticity, bool snapping)
        : FunctionTweenEvaluator(std::move(getter), std::move(setter)),
          punch_(punch),
          vibrato_(vibrato),
          elasticity_(elasticity),
          snapping_(snapping) {}

    void Begin() override { start_ = getter_(); }

    void Apply(float eased, float /*linear*/) override {
        Vector3 v = start_ + PunchOffset(punch_, vibrato_, elasticity_, eased);
        // Rounds the sum, not the offset, so a fractional start value is rounded too.
        if (snapping_) v = Vector3(std::round(v.x), std::round(v.y), std::round(v.z));
        setter_(v);
    }

private:
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
    bool snapping_;
    Vector3 start_;
};

}  // namespace

Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float t) {
    if (!(t < 1.0f)) return Vector3::zero;  // the end (and NaN) rests on the start
    vibrato = std::max(1, vibrato);
    // std::clamp would let NaN through, so it is replaced first.
    elasticity = std::isnan(elasticity) ? 0.0f : std::clamp(elasticity, 0.0f, 1.0f);
    const double steps = static_cast<double>(vibrato) + 1.0;
    const double p = static_cast<double>(std::max(0.0f, t)) * steps;
    // With vibrato 4 and t = 0.5, p is 2.5, k is 2 and f is 0.5, so the result lies halfway
    // between swings 1 and 2.
    const long long k = std::min(static_cast<long long>(vibrato), static_cast<long long>(p));
    const float f = static_cast<float>(p - static_cast<double>(k));
    const float smooth = f * f * (3.0f - 2.0f * f);
    const Vector3 from = SwingOffset(punch, vibrato, elasticity, k - 1);
    const Vector3 to = SwingOffset(punch, vibrato, elasticity, k);
    return from + (to - from) * smooth;
}

Tween PunchVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
                   int vibrato, float elasticity, bool snapping, TweenTarget target) {
    if (!getter || !setter) return Tween();
    return Tween::Create(std::make_shared<PunchEvaluator>(std::move(getter), std::move(setter), punch, vibrato,
                                                          elasticity, snapping),
                         duration, std::move(target));
}

}  // namespace Engine
