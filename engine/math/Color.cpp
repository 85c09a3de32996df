/*
 * Blends, compares and formats float colours and converts them to and from bytes.
 */
#include "engine/math/Color.h"

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"

namespace Engine {

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::string Color::ToString() const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

// One channel off by 0.000009 still compares equal, while 0.00002 does not. Equals is the exact
// test.
bool operator==(const Color& x, const Color& y) {
    const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

std::string Color32::ToString() const { return Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }

}  // namespace Engine
