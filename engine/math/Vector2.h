/*
 * Defines a plain two-float value type with its constants and operators. Simple arithmetic is
 * constexpr and inline, while whatever needs a square root, clamping or text formatting is only
 * declared here. The binary operators are built on the compound ones, so the component arithmetic
 * lives in one place.
 */
#pragma once
// Two-component float vector.
#include <string>

namespace Engine {

// A declaration is enough for a reference parameter and avoids a mutual include.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Shared by normalized() and operator==, so changing it moves both thresholds.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    explicit Vector2(const Vector3& v);

    // Only declared here, since the type is still incomplete; the constexpr definitions follow the
    // struct.
    static const Vector2 zero, one, up, down, left, right;

    float magnitude() const;
    // Avoids the square root, which suits comparing lengths.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; zero when the magnitude is below kEpsilon.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Moves at most maxDistanceDelta towards target, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);

    // Exact component equality (operator== is approximate).
    constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }
    // "(x, y)" with two decimals.
    std::string ToString() const;

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    // The divisor is a copy, so v /= v.x is sound: (2, 4) becomes (1, 2).
    constexpr Vector2& operator/=(float d) { x /= d; y /= d; return *this; }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

// Takes the left operand by value and uses that copy as the result.
constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return a *= d; }
constexpr Vector2 operator*(float d, Vector2 a) { return a *= d; }
constexpr Vector2 operator/(Vector2 a, float d) { return a /= d; }
// Approximate: squared distance below kEpsilon².
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // From a coordinate of 128 upwards, neighbouring floats lie more than 1e-5 apart, so there
    // this amounts to an exact comparison.
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}

}  // namespace Engine
