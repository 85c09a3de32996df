#pragma once
// The mixer front of the audio service: linear volumes (0..1) to the decibel parameters of the
// master, music and sound-effect groups, set at once or faded. Each group's exposed parameter
// is named like the group. Mapping: v <= 0 -> 0.0001, v >= 1 -> 1, then 20 * log10(v) dB
// (0 -> -80 dB, 0.5 -> about -6.02 dB, 1 -> 0 dB).
// A missing mixer or group logs an error on channel "AudioSystem" and changes nothing.
#include <functional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/tween/Tween.h"

namespace Vankit::Audio {

class MixerAudioManager : public Engine::Component {
public:
    static constexpr const char* kTypeName = "MixerAudioManager";
    using Action = std::function<void()>;

    Engine::Asset<Engine::AudioMixer> masterMixer;
    Engine::Asset<Engine::AudioMixerGroup> masterMixerGroup;
    Engine::Asset<Engine::AudioMixerGroup> musicMixerGroup;
    Engine::Asset<Engine::AudioMixerGroup> soundFXMixerGroup;

    // The decibel value of a linear volume (the mapping above).
    static float ToDecibel(float value);
    // (value + 80) / 80: -80 dB -> 0, 0 dB -> 1.
    static float Remap(float value);

    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);

    // Linear tweens (in dB, on scaled time) from the group's current value to the target; on
    // completion the callback runs when set. A later fade of the same group replaces an earlier
    // one where it stands (the earlier callback never runs).
    void FadeMusicVolume(float value, float duration, Action callback = {});
    void FadeSFXVolume(float value, float duration, Action callback = {});
    // The same for the master group as a per-frame routine on this component (scaled time steps;
    // replaces an earlier master fade).
    void FadeMasterVolume(float value, float duration, Action callback = {});

    // The group's parameter in dB, written to the engine log as a plain number; returns Remap of it.
    float GetMusicVolumn();
    float GetSoundFXVolumn();

    // The group's parameter in dB; false (value untouched) when the mixer, group or parameter is missing.
    bool TryGetGroupDecibel(const Engine::Asset<Engine::AudioMixerGroup>& group, float& value) const;

    static void DeclareFields(Engine::Serial::TableBuilder<MixerAudioManager>& t);

private:
    // Logs what is missing (mixer, group, exposed parameter) and returns false.
    bool CheckGroup(const Engine::Asset<Engine::AudioMixerGroup>& group) const;
    void SetGroupDecibel(const Engine::Asset<Engine::AudioMixerGroup>& group, float decibel);
    void FadeGroup(Engine::Tween& slot, const Engine::Asset<Engine::AudioMixerGroup>& group, float value,
                   float duration, Action callback);
    float ReadAndLog(const Engine::Asset<Engine::AudioMixerGroup>& group);
    Engine::Routine MasterFade(float value, float duration, Action callback);

    Engine::Tween musicFade_;
    Engine::Tween soundFXFade_;
    Engine::RoutineHandle masterFade_;
};

}  // namespace Vankit::Audio
