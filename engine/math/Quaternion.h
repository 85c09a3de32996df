#pragma once
// Rotation quaternion (x, y, z, w). Euler angles are degrees applied Z, then X, then Y.
// An all-zero quaternion (the default value) counts as identity everywhere.
#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 1e-6f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // q = qY * qX * qZ: rotates about Z first, then X, then Y (world axes).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation of angleDeg about axis (normalized here); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // The rotation whose +Z is `forward` and whose +Y lies in the plane of `forward` and `up`.
    // Identity for a zero forward; when forward is parallel to up, the shortest turn from +Z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Inverse of Euler, each angle in [0, 360).
    Vector3 eulerAngles() const;

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations; 0 when they are nearly the same.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shortest path; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Same without clamping t; falls back to a normalized lerp when a and b are nearly parallel.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Unit quaternion; identity for one of (near) zero length.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Exact component equality (operator== compares rotations approximately).
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // "(x, y, z, w)" with five decimals.
    std::string ToString() const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) rotates by b, then by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// The rotation's matrix columns: where it takes +X, +Y and +Z.
struct RotationColumns {
    Vector3 x, y, z;
};
inline RotationColumns ColumnsOf(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {{1.0f - (yy + zz), xy + wz, xz - wy}, {xy - wz, 1.0f - (xx + zz), yz + wx}, {xz + wy, yz - wx, 1.0f - (xx + yy)}};
}
// Inline: transforms and bounds rotate vectors on every query and write.
inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const RotationColumns c = ColumnsOf(q);
    return {c.x.x * v.x + c.y.x * v.y + c.z.x * v.z, c.x.y * v.x + c.y.y * v.y + c.z.y * v.z,
            c.x.z * v.x + c.y.z * v.y + c.z.z * v.z};
}
// True when the dot product of the two (zero read as identity) exceeds 1 - kEpsilon.
bool operator==(const Quaternion& a, const Quaternion& b);

}  // namespace Engine
