#pragma once
// Scalar helpers in the engine's conventions (degrees for angles, float precision).
#include <cfloat>
#include <limits>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    // t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Steps from current towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    // |b - a| < max(1e-6 * max(|a|, |b|), 8 * FLT_EPSILON).
    static bool Approximately(float a, float b);
    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f);
    static float Abs(float f);
    static float Min(float a, float b);
    static float Max(float a, float b);
    // Nearest value; halves go to the even neighbour.
    static float Round(float f);
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Critically damped approach of `target` over about `smoothTime` seconds, never faster than
    // maxSpeed: w = 2 / max(smoothTime, 0.0001), x = w dt, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3);
    // c = current - target cut to +-maxSpeed * smoothTime; u = (v + w c) dt; v = (v - w u) k;
    // out = current - c + (c + u) k, or the target itself with v = 0 when out passes it.
    // `velocity` carries over between calls. dt <= 0 leaves both value and velocity as they are.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

}  // namespace Engine
