#pragma once
// Three-component float vector. Y up, +Z forward, left-handed (right x up = forward).
#include <string>

namespace Engine {

struct Vector2;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // z = 0.
    explicit Vector3(const Vector2& v);

    static const Vector3 zero, one, up, down, left, right, forward, back;

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; zero when the magnitude is below kEpsilon.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b);
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Moves at most maxDistanceDelta towards target, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Mathf::SmoothDamp on vectors: the change is cut to length maxSpeed * smoothTime, and the
    // output snaps to the target (velocity zero) when it would pass it.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // Exact component equality (operator== is approximate).
    constexpr bool Equals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    // "(x, y, z)" with two decimals.
    std::string ToString() const;

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    constexpr Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float d) { return a *= d; }
constexpr Vector3 operator*(float d, Vector3 a) { return a *= d; }
constexpr Vector3 operator/(Vector3 a, float d) { return a /= d; }
// Approximate: squared distance below kEpsilon².
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}

}  // namespace Engine
