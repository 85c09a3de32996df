#pragma once
// The engine's global time scale and audio-listener volume, remembering the value in force
// before the last change. Main thread only.

class EngineUtils {
public:
    // The value in force before the last change made through SetTimeScale.
    static inline float LastTimeScale = 1.0f;
    // The listener volume in force before the last change made through SetAudioListenerVolumn.
    static inline float LastAudioListenerVolumn = 1.0f;

    static float TimeScale();
    // Stores the current scale in LastTimeScale when the two differ, then applies `value`.
    static void SetTimeScale(float value);
    static float AudioListenerVolumn();
    static void SetAudioListenerVolumn(float value);

    // |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
    static bool Approximately(float a, float b);
    static void Reset();
};
