#pragma once
// An audio source: plays one clip of its own (Play, Stop, Pause, UnPause, time) and any number
// of one-shots over it (PlayOneShot). State only: nothing is heard. Playback advances on
// unscaled time from the audio frame hook (AudioSources::Install), by |pitch| seconds per second;
// AudioListener::pause() holds every source. A clip that does not loop turns isPlaying false at
// its end; a looping one wraps. Paused or stopped sources do not advance.
// Every start, stop, pause, resume and clip end is written to the AudioPlaybackLog.
// Defaults: volume 1, pitch 1, spatialBlend 0, playOnAwake true, loop and mute off.
// Main thread only.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioPlaybackLog.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"

namespace Engine {

class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";

    const Asset<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source's own clip (one-shots go on) and rewinds it.
    void SetClip(Asset<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]; NaN is ignored
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to [-3, 3]; NaN is ignored
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to [0, 1]; NaN is ignored
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const Asset<AudioMixerGroup>& outputAudioMixerGroup() const { return outputGroup_; }
    void SetOutputAudioMixerGroup(Asset<AudioMixerGroup> group) { outputGroup_ = std::move(group); }

    // Starts the clip from its beginning (restarting it when it plays; a pause is lifted).
    // No clip: nothing. A source that is not active and enabled logs a warning and stays silent.
    void Play();
    // Stops the clip and every one-shot and rewinds.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays `clip` once over the source at volume × volumeScale without touching clip(). A null
    // clip logs "PlayOneShot was called with a null AudioClip." and plays nothing.
    void PlayOneShot(const Asset<AudioClip>& clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, seconds; setting clamps to [0, clip length].
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    void OnActivated() override;    // playOnAwake
    void OnDeactivated() override;  // a disabled source stops

    static void DeclareFields(Serial::TableBuilder<AudioSource>& t);

private:
    friend class AudioSources;
    struct OneShot {
        Asset<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
    };
    bool CanPlay() const;
    bool HasVoices() const { return mainPlaying_ || !oneShots_.empty(); }
    void Advance(double seconds);
    void Record(AudioEventKind kind, const Asset<AudioClip>& clip, float volume) const;

    Asset<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    float spatialBlend_ = 0;
    bool playOnAwake_ = true;
    Asset<AudioMixerGroup> outputGroup_;

    bool mainPlaying_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace Engine
