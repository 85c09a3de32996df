/*
 * Small scalar helpers that build on one another: interpolation rests on Clamp01, and PingPong and
 * DeltaAngle on Repeat.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Mathf::Clamp(float value, float min, float max) {
    // NaN fails both comparisons and is returned unchanged.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A reversed range works: from 20 to 10, the value 15 gives 0.5.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents stepping past it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 at 1000, and has a fixed floor for values
    // near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 5 stays 5 in the doubled range and folds back to 1.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round: from 10 to 350 the raw 340 becomes -20. Exactly opposite angles
    // give 180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
float Mathf::Abs(float f) { return std::fabs(f); }
float Mathf::Min(float a, float b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }

// nearbyint follows the default rounding mode, round-to-nearest-even.
float Mathf::Round(float f) { return std::nearbyint(f); }
int Mathf::RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
int Mathf::FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
int Mathf::CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

// A damped spring step in which k approximates exp(-x). The caller must pass the same velocity
// variable on each step, as it carries the motion over.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negation so that NaN also returns here, leaving velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float output = current - change + (change + temp) * k;
    // On passing the target, the value snaps to it and stops, so it does not swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace Engine
