#pragma once
// The audio frame hook: in phase 14 (FramePhase::CullingAndAudio) of each frame it advances
// every sounding source by the frame's unscaled delta, unless AudioListener::pause() holds them.
// Install() adds the hook once; a process reset drops it, so the app and the fixtures install
// again after each reset. Main thread only.
#include <cstddef>

namespace Engine {

class AudioSource;
class TypeRegistry;

class AudioSources {
public:
    static void Install();  // idempotent
    static bool Installed();
    // Sources with a clip or one-shot started and not yet ended or stopped (paused ones count).
    static std::size_t SoundingSources();

private:
    friend class AudioSource;
    static void Track(AudioSource& source);
    static void Step();
};

// Registers AudioSource, AudioClip, AudioMixerGroup and AudioMixer for scene files and resources.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Engine
