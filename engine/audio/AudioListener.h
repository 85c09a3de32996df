#pragma once
// The listener's global volume (0..1) and pause flag, kept apart. Audio ignores the time scale.
namespace Engine {

class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to [0, 1]; NaN is ignored
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace Engine
