#pragma once
// Keyframe curve: cubic Hermite between neighbouring keys, clamped outside the key range.
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable for equal times).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Zero tangents at both ends: on 0..1 to 0..1 this is 3t² − 2t³.
    // Equal times give a single key at (t0, v0).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Straight line; equal times give a single key at (t0, v0).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 for an empty curve; the first or last value outside the key range. A segment whose
    // left out-tangent or right in-tangent is infinite holds the left value (a step).
    float Evaluate(float time) const;

    // Inserts in time order and returns the index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Ignores an index out of range.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
