#pragma once
// The audio service: plays music and sound effects by asset id from the clip table that the
// last AudioSubServer loaded, one pooled audio source per channel ("Music", "SFX", or the asset
// id itself for a channel of its own), routed to the mixer groups of MixerAudioManager, whose
// volumes follow the saved AudioData. Messages go to VLogger channel "AudioSystem".
// A scene-component singleton; it does not keep itself across scene loads. Main thread only.
//
// Refusals: an asset id missing from the table logs "[Vankit] AudioClip <id> not found", an index
// outside [0, MaxClipIndex) "[Vankit] Index <i> is out of range for music|sound <id>", an empty or
// missing clip its own error; each plays nothing, returns null and leaves the channel's source as
// it was. A missing MixerAudioManager logs "[Vankit] MixerAudioManager not found".
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/audio/AudioSOEntry.h"
#include "core/audio/AudioSourcePool.h"
#include "core/audio/AudioSubServer.h"
#include "core/audio/MixerAudioManager.h"
#include "core/base/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Audio {

class AudioServer : public Vankit::Core::SingletonComponent<AudioServer> {
public:
    static constexpr const char* kTypeName = "AudioServer";
    using Action = std::function<void()>;
    using SourceMap = std::map<std::string, Engine::Ref<Engine::AudioSource>, std::less<>>;
    using TrackMap = std::map<std::string, AudioSOEntry, std::less<>>;

    static constexpr const char* kMusicChannel = "Music";
    static constexpr const char* kSoundChannel = "SFX";

    // The mixer front, set in the scene (scene field "MixerAudioManager").
    Engine::Ref<MixerAudioManager> mixerAudioManager;

    // The clip table of the last sub server (null when it had none).
    Engine::Asset<AudioSO> SO() const;
    // Loads the sub server's table: rows by Key, the first of a duplicated key kept.
    void InitSO(AudioSubServer* subServer);

    // Plays clip `index` (-1: a random one of [0, MaxClipIndex)) of `assetId` on the music channel
    // ("Music", or `assetId` with audioSourceWithAsset). addClipToAudioSource: the clip becomes the
    // source's clip and starts from its beginning; else it plays once over the source.
    Engine::AudioSource* PlayMusic(std::string_view assetId, int index, bool loop, float volume, float pitch,
                                   bool addClipToAudioSource, bool audioSourceWithAsset);
    // The same on the sound channel ("SFX", or `assetId`); a looping sound also becomes the clip.
    Engine::AudioSource* Shot(std::string_view assetId, int index, bool loop, float volume, float pitch,
                              bool addClipToAudioSource, bool audioSourceWithAsset);
    // The playing step on a given source (null: "[Vankit] AudioSource <id> is null").
    Engine::AudioSource* PlayMusicByAudioSource(Engine::AudioSource* source, std::string_view assetId, int index,
                                                bool loop, float volume, float pitch, bool addClipToAudioSource);
    Engine::AudioSource* ShotByAudioSource(Engine::AudioSource* source, std::string_view assetId, int index,
                                           bool loop, float volume, float pitch, bool addClipToAudioSource);
    // Variant `index` of `assetId` (negative: one of the clips at random); null with an error when
    // there is none.
    Engine::Asset<Engine::AudioClip> GetAudioClip(std::string_view assetId, int index);

    // Tweens the volume of channel `assetId`'s source linearly to `volume` (clamped to 0..1) over
    // `duration` seconds, stopping an earlier fade of that source where it stands.
    void Fade(std::string_view assetId, float volume, float duration, Action callback = {});
    // Fades the music or sound mixer group, only while the saved volume of that group is above 0.
    void Fade(float volume, float duration, bool isMusic, Action callback = {});

    // Store the linear value in AudioData (saved at once) and apply it to the group.
    void SetMasterVolume(float value);
    void SetMusic(float value);
    void SetSFX(float value);

    // Unknown channel: Pause logs info "[Vankit] AudioSource <id> not found"; Stop and Resume do nothing.
    void Pause(std::string_view assetId);
    void Stop(std::string_view assetId);
    void Resume(std::string_view assetId);
    // Drops the channel and gives its source back to the pool; unknown channel: nothing.
    void ReleaseAudioSource(std::string_view assetId);
    // Gives `source` back to the pool without touching the channels; false when the pool refused.
    bool ReleaseAudioSource(Engine::AudioSource* source);
    Engine::AudioSource* GetAudioSource();
    Engine::AudioSource* GetAudioSource(std::string_view assetId) const;

    const SourceMap& UsedAudioSource() const { return usedAudioSource_; }
    const TrackMap& Tracks() const { return tracks_; }
    AudioSourcePool& SourcePool() { return audioSourcePool_; }

    void OnCreate() override;  // the source pool
    void OnStart() override;   // the saved volumes

    static void DeclareFields(Engine::Serial::TableBuilder<AudioServer>& t);

private:
    const AudioSOEntry* FindRow(std::string_view assetId) const;
    MixerAudioManager* Mixer() const;
    Engine::AudioSource* LiveSource(std::string_view channel) const;
    Engine::AudioSource* ChannelSource(bool music, std::string_view assetId, bool audioSourceWithAsset);
    Engine::AudioSource* PlayOnChannel(bool music, std::string_view assetId, int index, bool loop, float volume,
                                       float pitch, bool addClipToAudioSource, bool audioSourceWithAsset);
    Engine::AudioSource* PlayOnSource(bool music, Engine::AudioSource* source, std::string_view assetId, int index,
                                      bool loop, float volume, float pitch, bool addClipToAudioSource);
    Engine::AudioSource* PlayStep(bool music, Engine::AudioSource& source, const AudioSOEntry& row,
                                  std::string_view assetId, int index, bool loop, float volume, float pitch,
                                  bool addClipToAudioSource);

    Engine::Ref<AudioSubServer> subServer_;
    TrackMap tracks_;
    AudioSourcePool audioSourcePool_;
    SourceMap usedAudioSource_;
};

}  // namespace Vankit::Audio
