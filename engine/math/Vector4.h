/*
 * Defines a plain four-float value type in which w is treated like the other components: it counts
 * in lengths, dot products, interpolation and equality. Constexpr arithmetic is inline; square
 * roots, clamping and text formatting are only declared. Binary operators copy their left operand
 * and apply the compound form to it.
 */
#pragma once
// Four-component float vector.
#include <string>

namespace Engine {

struct Vector3;

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Serves as the length below which normalized() gives zero and as the distance limit of
    // operator==.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at 0, matching the conversion from Vector3.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w = 0.
    explicit Vector4(const Vector3& v);

    // The definitions come after the struct, because a constexpr object needs the complete type.
    static const Vector4 zero, one;

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction; zero when the magnitude is below kEpsilon.
    Vector4 normalized() const;
    // Overwrites this vector; one too short to normalize becomes zero.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    // t clamped to [0, 1].
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // With t = 2 the result is as far beyond b as b is from a.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    // Moves at most maxDistanceDelta towards target, never past it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);

    // Exact component equality (operator== is approximate).
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // "(x, y, z, w)" with two decimals.
    std::string ToString() const;

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    // There is no check for zero: dividing by it leaves infinite or NaN components.
    constexpr Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float d) { return a *= d; }
constexpr Vector4 operator*(float d, Vector4 a) { return a *= d; }
constexpr Vector4 operator/(Vector4 a, float d) { return a /= d; }
// Approximate: squared distance below kEpsilon².
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Not transitive: x values of 0, 0.000008 and 0.000016 are equal pairwise in sequence, yet the
    // first and last differ. A NaN component makes the vectors unequal, even to themselves.
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

}  // namespace Engine
