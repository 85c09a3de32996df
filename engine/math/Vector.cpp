/*
 * Holds the out-of-line parts of the three vector types. Normalizing and stepping towards a target
 * are written once as templates, and the members of each type forward to them, so a change there
 * affects all three. Each Lerp clamps t and hands over to its LerpUnclamped.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

namespace {
// Works for a type with magnitude(), kEpsilon, zero and division by float. A NaN magnitude fails
// the comparison and also gives zero.
template <class V>
V Normalized(const V& v) {
    const float mag = v.magnitude();
    if (mag > V::kEpsilon) return v / mag;
    return V::zero;
}

// From (0, 0) to (3, 4) with a step of 2, the squared distance 25 exceeds 4, so the unit direction
// (0.6, 0.8) is scaled to (1.2, 1.6).
template <class V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V diff = target - current;
    const float sqdist = diff.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // would hide a negative step, which moves away from the target instead.
    if (sqdist == 0.0f || (maxDistanceDelta >= 0.0f && sqdist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + diff / std::sqrt(sqdist) * maxDistanceDelta;
}

// NaN fails both comparisons and is passed through.
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
}  // namespace

// Vector3::SmoothDamp (the scalar form is Mathf::SmoothDamp).
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN time step also returns early, with velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), the decay over this step, and stays between 0 and 1 for positive x.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    // Compares squares so that the root is taken only when cutting. An infinite maxSpeed never
    // cuts, as nothing exceeds infinity.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    // From 0 towards 10 at rest, with smoothTime 1 and deltaTime 0.5: omega = 2, k = 0.368, change
    // = -10 and temp = -10 along the axis, giving velocity 7.37 and output 2.63.
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector3 output = current - change + (change + temp) * k;
    // A positive dot means the output lies beyond the target as seen from current; clearing the
    // velocity stops the next call from carrying on past it.
    if (Vector3::Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3::zero;
    }
    return output;
}

// Vector2
Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const { return Normalized(*this); }
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
std::string Vector2::ToString() const { return Format("({0:F2}, {1:F2})", x, y); }

// Vector3
Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const { return Normalized(*this); }
float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Values of t outside [0, 1] extrapolate: t = 1.5 lands half the distance beyond b.
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
std::string Vector3::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2})", x, y, z); }

// Vector4
Vector4::Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::normalized() const { return Normalized(*this); }
float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
std::string Vector4::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", x, y, z, w); }

}  // namespace Engine
