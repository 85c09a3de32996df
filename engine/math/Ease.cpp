/*
 * Computes each easing curve from a closed formula, after the ends have been handled, so the
 * formulas see only values strictly between 0 and 1.
 */
#include "engine/math/Ease.h"

#include <cmath>

namespace Engine {

float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    // Returns the exact end value, which the sine formulas could miss by a rounding error.
    if (t >= 1.0f) return 1.0f;
    constexpr float kHalfPi = 1.57079632679489661923f;
    constexpr float s = kBackOvershoot;
    constexpr float s2 = kBackOvershoot * 1.525f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(2.0f * kHalfPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // The second half mirrors the first, and they meet at 0.5. For t = 0.75, u is 0.5 and
            // the result 0.875.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        // Dips below zero before rising: t = 0.5 gives about -0.088. Users of the Back eases must
        // accept results outside 0..1.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s2 + 1.0f) * u - s2);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
    }
    // Reached only for a value that is not a named enumerator, which then acts as linear.
    return t;
}

}  // namespace Engine
