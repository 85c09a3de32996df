#pragma once
// Linear RGBA colour with float channels, and its 8-bit form Color32.
#include <cstdint>
#include <string>

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color white, black, clear, red, green, blue, yellow, cyan, magenta, gray, grey;

    // t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // "RGBA(r, g, b, a)" with three decimals, e.g. "RGBA(1.000, 0.000, 0.000, 1.000)".
    std::string ToString() const;

    constexpr Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(float d) { r *= d; g *= d; b *= d; a *= d; return *this; }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

constexpr Color operator+(Color x, const Color& y) { return x += y; }
constexpr Color operator-(Color x, const Color& y) { return x -= y; }
constexpr Color operator*(Color x, float d) { return x *= d; }
constexpr Color operator*(float d, Color x) { return x *= d; }
// Channel-wise product.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Approximate, like the vectors: squared distance of the channels below 1e-10.
bool operator==(const Color& x, const Color& y);

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1], times 255, rounded half to even.
    explicit Color32(const Color& c);
    // Each channel divided by 255.
    Color ToColor() const;

    // "RGBA(r, g, b, a)" with whole numbers.
    std::string ToString() const;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace Engine
