#pragma once
// Plays sounds through an object's own audio source (the player, some trees). The source is the
// `audioSource` field, else the AudioSource on the same object, found when the component starts.
// Every operation first checks the source: none logs "AudioSource is Null" (channel "Audio") and
// does nothing (getters give false or 0); the play operations also need it active and enabled,
// else "AudioSource is Disable". A missing clip logs an error and plays nothing.
// Hears "PauseGame", "ResumeGame", "Mute" and "Unmute" on the event bus from its start on.
#include <functional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Audio {

class AudioObjectController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "AudioObjectController";
    using Action = std::function<void()>;

    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::AudioSource* AudioSource() const { return audioSource.get(); }

    void Play();
    void StopAudioClip();
    void ClearAudioClip();
    void Pause();
    void UnPause();

    // Fetches the clip from the audio service (index -1: a random one), sets the volume, makes it
    // the source's clip and plays it.
    void ShotAudioClip(std::string_view name, int index, float volume);
    void ShotAudioClip(const Engine::Asset<Engine::AudioClip>& clip, float volume);
    // Plays the clip once over the source, leaving the source's clip as it is.
    void ShotAudioClipNoAddAudioSource(std::string_view name, int index);
    void ShotAudioClipNoAddAudioSource(const Engine::Asset<Engine::AudioClip>& clip);
    // Stops earlier fades of the source and tweens its volume linearly to `volume` (clamped to
    // 0..1) over `fadeSpeed` seconds; then the callback, when set.
    void FadeVolume(float volume, float fadeSpeed, Action callback = {});
    // Length in seconds of the clip the service gives for (name, index); 0 when there is none.
    float LengthOfClip(std::string_view name, int index);

    bool Mute() const;
    void SetMute(bool mute);
    bool IsPlaying() const;
    bool Loop() const;
    void SetLoop(bool loop);
    float Volume() const;
    void SetVolume(float volume);  // as given (the source keeps 0..1)
    float SpatialBlend() const;
    void SetSpatialBlend(float blend);  // clamped to 0..1
    float Pitch() const;
    void SetPitch(float pitch);  // clamped to -3..3

    bool HaveAudioSource() const;
    bool CanControlAudioSource() const;

    // Event-bus listeners.
    void PauseGameListener();
    void ContinueGameListener();
    void MuteEventRegisterListener();
    void UnmuteEventRegisterListener();

    void OnStart() override;
    void OnDestroyed() override;

    static void DeclareFields(Engine::Serial::TableBuilder<AudioObjectController>& t);

private:
    bool PlayableClip(const Engine::Asset<Engine::AudioClip>& clip) const;
};

}  // namespace Vankit::Audio
