/*
 * Builds, combines, interpolates and decodes rotations. Most of the maths runs in double and
 * narrows to float only when a result is stored. Degenerate input is turned into identity instead
 * of dividing by zero: products, equality and Inverse swap an all-zero operand for identity, while
 * Angle and the slerps pass their inputs through Normalize, which does the same for near-zero
 * lengths. Euler and eulerAngles are a matched pair and must keep the same Y * X * Z order.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace Engine {

namespace {
// Double-precision factors; the float ones in Mathf would lose digits before the trigonometry
// runs.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Exact comparison on purpose: only the default value counts as unset, so a very short but
// non-zero quaternion is not replaced here.
bool IsZero(const Quaternion& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f; }
// Returns a reference to either q or the static identity, so the result must not outlive the
// argument.
const Quaternion& OrIdentity(const Quaternion& q) { return IsZero(q) ? Quaternion::identity : q; }

// Brings an angle into [0, 360): -90 becomes 270.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle such as -1e-9 becomes 359.999999999 in double, which rounds to 360 as
    // a float; this keeps the upper bound exclusive.
    if (f >= 360.0f) f = 0.0f;
    return f == 0.0f ? 0.0f : f;  // no negative zero
}
}  // namespace

// Dividing the sine by the axis length normalizes the axis in the same step. For 90 degrees about
// (0, 2, 0), s = 0.7071 / 2, so y = 0.7071 and w = 0.7071.
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-12) return identity;
    const double half = angleDeg * kDeg2Rad * 0.5;
    const double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

// Builds an orthonormal basis from forward and up, then reads the quaternion off its matrix.
// Forward (1, 0, 0) with up (0, 1, 0) gives right (0, 0, -1), trace 1 and so y = w = 0.7071, a
// 90-degree turn about Y.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const double fl = std::sqrt(double(forward.x) * forward.x + double(forward.y) * forward.y + double(forward.z) * forward.z);
    if (fl < 1e-12) return identity;
    const double f[3] = {forward.x / fl, forward.y / fl, forward.z / fl};
    // right = up x forward, then up' = forward x right (left-handed, Y up, +Z forward).
    double r[3] = {up.y * f[2] - up.z * f[1], up.z * f[0] - up.x * f[2], up.x * f[1] - up.y * f[0]};
    // The length is |up| times the sine of the angle between up and forward, so a zero up also
    // ends in the fallback below.
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (rl < 1e-9) {
        // Forward along up: no plane to keep; take the shortest turn from +Z.
        const Vector3 axis = Vector3::Cross(Vector3::forward, forward);
        const double dot = f[2];
        // Along the Z axis the cross product vanishes and gives no axis to turn about; facing -Z
        // therefore takes a half turn about Y.
        if (Vector3::Dot(axis, axis) < 1e-18f) return dot > 0 ? identity : Quaternion(0, 1, 0, 0);
        // Rounding can push the dot just past 1, where acos returns NaN, hence the clamp. The axis
        // may have any length because AngleAxis normalizes it.
        return AngleAxis(static_cast<float>(std::acos(std::clamp(dot, -1.0, 1.0)) / kDeg2Rad), axis);
    }
    for (double& v : r) v /= rl;
    const double u[3] = {f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]};
    // Columns of the rotation matrix: right, up', forward.
    const double m00 = r[0], m01 = u[0], m02 = f[0];
    const double m10 = r[1], m11 = u[1], m12 = f[1];
    const double m20 = r[2], m21 = u[2], m22 = f[2];
    double x, y, z, w;
    const double trace = m00 + m11 + m22;
    // The trace equals 4w² - 1. Each branch first solves for a component whose square is at least
    // about 0.25, so s, four times that component, stays near 2 or more and the divisions remain
    // accurate.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        w = 0.25 * s, x = (m21 - m12) / s, y = (m02 - m20) / s, z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        w = (m21 - m12) / s, x = 0.25 * s, y = (m01 + m10) / s, z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        w = (m02 - m20) / s, x = (m01 + m10) / s, y = 0.25 * s, z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        w = (m10 - m01) / s, x = (m02 + m20) / s, y = (m12 + m21) / s, z = 0.25 * s;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

// Works on half angles, and the result has unit length up to rounding without a normalize step.
// Euler(0, 90, 0) gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// Returns one of several equivalent triples, not necessarily the one passed to Euler: x comes from
// asin and lies within 90 degrees of zero before wrapping, so (170, 0, 0) reads back as about (10,
// 180, 180).
Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Rotation matrix of q; for R = Ry * Rx * Rz, m12 = -sin(x).
    const double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz), m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz), m12 = 2 * (qy * qz - qw * qx);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    double ex, ey, ez;
    // The four matrix entries used for y and z all scale with cos(x). Within about 0.03 degrees of
    // the pole they are mostly rounding noise, so the other branch takes over.
    if (std::fabs(sinX) < 0.9999999) {
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined; put it all in y.
        ex = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
        // At x = +90, m01 and m00 are the sine and cosine of y - z, so y = 50 with z = 20 comes
        // back as y = 30, z = 0. At -90, m01 is the negated sine of y + z, hence the sign change.
        ey = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

// Conjugate divided by the squared length, which also inverts non-unit input: (0, 0, 0, 2) has n =
// 4 and gives w = 0.5.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    const Quaternion& p = OrIdentity(q);
    const float n = Dot(p, p);
    if (n < 1e-30f) return identity;
    return {-p.x / n, -p.y / n, -p.z / n, p.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot is dropped; the cap at 1 keeps acos
    // in its domain.
    const float dot = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // With this cutoff, angles under about 0.16 degrees read as exactly 0.
    if (dot > 1.0f - kEpsilon) return 0.0f;
    return static_cast<float>(std::acos(double(dot)) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const double mag = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (mag < 1e-12) return identity;
    return {static_cast<float>(q.x / mag), static_cast<float>(q.y / mag), static_cast<float>(q.z / mag),
            static_cast<float>(q.w / mag)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Outside [0, 1] the weights go on past the end points and the rotation is extrapolated along the
// same arc.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion p = Normalize(a);
    Quaternion q = Normalize(b);
    double cosTheta = double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z + double(p.w) * q.w;
    // A negative dot means the inputs sit on opposite halves of the sphere; negating one keeps its
    // rotation but avoids the long way round.
    if (cosTheta < 0.0) {  // shortest path
        q = {-q.x, -q.y, -q.z, -q.w};
        cosTheta = -cosTheta;
    }
    double wp, wq;
    // Here sin(theta) is close to zero and the division below would be unstable; plain linear
    // weights differ negligibly at so small an angle.
    if (cosTheta > 1.0 - 1e-6) {
        wp = 1.0 - t;
        wq = t;
    } else {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 gives both weights 0.3827
        // / 0.7071 = 0.541.
        wp = std::sin((1.0 - t) * theta) / sinTheta;
        wq = std::sin(t * theta) / sinTheta;
    }
    const Quaternion r{static_cast<float>(wp * p.x + wq * q.x), static_cast<float>(wp * p.y + wq * q.y),
                       static_cast<float>(wp * p.z + wq * q.z), static_cast<float>(wp * p.w + wq * q.w)};
    // Linear weights cut across the arc and shorten the result; this restores unit length.
    return Normalize(r);
}

std::string Quaternion::ToString() const { return Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", x, y, z, w); }

// Hamilton product, so operand order matters. The result is not renormalized: lengths multiply,
// and rounding drift builds up over long chains of products.
Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
    const Quaternion& a = OrIdentity(lhs);
    const Quaternion& b = OrIdentity(rhs);
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expanded q * v * q^-1 for a unit q; an all-zero q leaves v unchanged.
bool operator==(const Quaternion& a, const Quaternion& b) {
    // The dot keeps its sign here, unlike in Angle, so q and -q compare as different.
    return Quaternion::Dot(OrIdentity(a), OrIdentity(b)) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace Engine
