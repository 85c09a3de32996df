/*
 * Keeps the keys sorted by time, which the binary searches in Evaluate and AddKey rely on. The
 * factories build one or two keys and pass through the constructors to SetKeys, which does the
 * sorting.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    return AnimationCurve{Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) { return Linear(t0, value, t1, value); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    // With the test above, this ensures the search finds neither the first key nor the end, so
    // both neighbours exist.
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time; its predecessor starts the segment, so dt > 0.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    // An infinite tangent would turn the polynomial below into infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 segment. With flat
    // tangents, keys (0, 0) and (2, 4) at time 0.5 give s = 0.25, h01 = 0.15625 and the result
    // 0.625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    // Later keys move up by one: adding time 1 between 0 and 2 returns 1, and the old index 1
    // becomes 2.
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
