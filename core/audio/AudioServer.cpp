/*
 * Turns an asset id into a playing audio source. A play call finds the id's row in tracks_, takes
 * the channel's source from usedAudioSource_ or the pool, and ends in PlayStep, which checks the
 * index, fetches the clip and starts it; the ByAudioSource variants skip the channel step.
 * OnCreate has to run before channels can play, since a default pool makes no sources, and InitSO
 * has to have filled tracks_. Volumes take another path: the setters write AudioData and then the
 * mixer, while the per-channel Fade moves one source's own volume.
 */
#include "core/audio/AudioServer.h"

#include <algorithm>
#include <cmath>

#include "core/data/AudioData.h"
#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Vankit::Audio {

using Vankit::Core::AudioData;
using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "AudioSystem";

void NotFound(std::string_view assetId) {
    VLogger::LogError("[Vankit] AudioClip " + std::string(assetId) + " not found", kChannel);
}
}  // namespace

void AudioServer::OnCreate() {
    SingletonComponent<AudioServer>::OnCreate();
    // A duplicate instance stops here and builds no pool.
    if (IsDuplicate()) return;
    // The callbacks hold a Ref instead of this, so they can test whether the server still exists;
    // if it is gone, the create step returns null and the pool's Get passes that on.
    Engine::Ref<AudioServer> self(this);
    audioSourcePool_ = AudioSourcePool(
        [self]() -> Engine::AudioSource* {
            AudioServer* server = self.get();
            if (!server) return nullptr;
            auto& go = Engine::World::Main().CreateObject("AudioSource");
            auto& source = go.AddComponent<Engine::AudioSource>();
            // The get step activates the object, which must not start playback by itself.
            source.SetPlayOnAwake(false);
            go.transform().SetParent(&server->transform());
            return &source;
        },
        [](Engine::AudioSource& source) { source.gameObject().SetActive(true); },
        [self](Engine::AudioSource& source) {
            // The clip is dropped so that an idle source does not carry it to its next user, and
            // the source goes back under the server even if a caller had moved it to another
            // parent.
            source.gameObject().SetActive(false);
            source.SetClip({});
            if (AudioServer* server = self.get()) source.transform().SetParent(&server->transform());
        },
        [](Engine::AudioSource& source) { Engine::Destroy(source.gameObject()); }, true, 10, 10000);
}

void AudioServer::OnStart() {
    auto& data = AudioData::Instance();
    // The setters below write their value back to AudioData, so all three are read first. Without
    // a mixer each setter logs its own error, three in all.
    const float master = data.MasterVolume();
    const float music = data.MusicVolume();
    const float sound = data.SoundVolume();
    SetMasterVolume(master);
    SetMusic(music);
    SetSFX(sound);
}

Engine::Asset<AudioSO> AudioServer::SO() const {
    const AudioSubServer* sub = subServer_.get();
    return sub ? sub->SO : Engine::Asset<AudioSO>();
}

void AudioServer::InitSO(AudioSubServer* subServer) {
    // Remembered even when the check below fails: SO() then gives null, while tracks_ is left
    // alone and the rows loaded earlier stay playable.
    subServer_ = Engine::Ref<AudioSubServer>(subServer);
    if (Engine::IsDead(subServer) || !subServer->SO) {
        VLogger::LogError("[Vankit] AudioSO not found", kChannel);
        return;
    }
    TrackMap tracks;
    // emplace ignores a key already present, so of two rows with Key "BGM" the first stays. Rows
    // are copied into the map, so playing does not depend on the sub server staying alive.
    for (const AudioSOEntry& row : subServer->SO->Entries) tracks.emplace(row.Key, row);
    tracks_ = std::move(tracks);
    VLogger::LogInfo("[Vankit] AudioServer InitSO", kChannel);
}

// The pointer leads into tracks_ and holds only until InitSO replaces the map; use it at once and
// do not store it.
const AudioSOEntry* AudioServer::FindRow(std::string_view assetId) const {
    auto it = tracks_.find(assetId);
    return it == tracks_.end() ? nullptr : &it->second;
}

MixerAudioManager* AudioServer::Mixer() const {
    MixerAudioManager* mixer = mixerAudioManager.get();
    if (!mixer) VLogger::LogError("[Vankit] MixerAudioManager not found", kChannel);
    return mixer;
}

// Null stands for an unknown channel as well as for one whose source was destroyed. In the second
// case the entry remains until ChannelSource overwrites it or ReleaseAudioSource erases it.
Engine::AudioSource* AudioServer::LiveSource(std::string_view channel) const {
    auto it = usedAudioSource_.find(channel);
    return it == usedAudioSource_.end() ? nullptr : it->second.get();
}

Engine::Asset<Engine::AudioClip> AudioServer::GetAudioClip(std::string_view assetId, int index) {
    const AudioSOEntry* row = FindRow(assetId);
    if (!row) {
        NotFound(assetId);
        return {};
    }
    // The bound here is the number of clips, not MaxClipIndex. With 3 clips and MaxClipIndex 2,
    // index 2 is served here though PlayStep refuses it; with MaxClipIndex 5, index 4 passes
    // PlayStep's check and is refused here.
    const int count = static_cast<int>(row->Clips.size());
    if (count == 0) {
        VLogger::LogError("[Vankit] AudioClip " + std::string(assetId) + " clips is empty", kChannel);
        return {};
    }
    if (index < 0) {
        index = Engine::GlobalRandom().Range(0, count);
    } else if (index >= count) {
        VLogger::LogError(Engine::Format("[Vankit] AudioClip {0} index {1} not found", assetId, index), kChannel);
        return {};
    }
    const auto& clip = row->Clips[static_cast<std::size_t>(index)];
    // An empty slot is logged but still returned, so callers have to test the asset they get.
    if (!clip) VLogger::LogError(Engine::Format("[Vankit] AudioClip {0} index {1} is null", assetId, index), kChannel);
    return clip;
}

Engine::AudioSource* AudioServer::ChannelSource(bool music, std::string_view assetId, bool audioSourceWithAsset) {
    // Music "BGM" gets the key "Music", or "BGM" with audioSourceWithAsset, in which case a newly
    // taken object is named "BGMAudioSource".
    const std::string key = audioSourceWithAsset ? std::string(assetId) : music ? kMusicChannel : kSoundChannel;
    // A channel with a live source keeps that source's mixer group and name; both are set only
    // when a source is newly taken.
    if (Engine::AudioSource* source = LiveSource(key)) return source;
    Engine::AudioSource* source = audioSourcePool_.Get();
    if (!source) return nullptr;
    // Reads the reference directly instead of through Mixer(), so a missing mixer logs nothing
    // here and does not prevent playing.
    if (MixerAudioManager* mixer = mixerAudioManager.get())
        source->SetOutputAudioMixerGroup(music ? mixer->musicMixerGroup : mixer->soundFXMixerGroup);
    source->gameObject().SetName(audioSourceWithAsset ? std::string(assetId) + "AudioSource"
                                 : music              ? "MusicAudioSource"
                                                      : "SFXAudioSource");
    usedAudioSource_[key] = Engine::Ref<Engine::AudioSource>(source);
    return source;
}

Engine::AudioSource* AudioServer::PlayOnChannel(bool music, std::string_view assetId, int index, bool loop,
                                                float volume, float pitch, bool addClipToAudioSource,
                                                bool audioSourceWithAsset) {
    // The row is looked up before a source is taken, so an unknown id neither draws on the pool
    // nor opens a channel.
    const AudioSOEntry* row = FindRow(assetId);
    if (!row) {
        NotFound(assetId);
        return nullptr;
    }
    Engine::AudioSource* source = ChannelSource(music, assetId, audioSourceWithAsset);
    if (!source) return nullptr;
    return PlayStep(music, *source, *row, assetId, index, loop, volume, pitch, addClipToAudioSource);
}

// Uses the caller's source as it is: no pool, no entry in usedAudioSource_ and no change of mixer
// group.
Engine::AudioSource* AudioServer::PlayOnSource(bool music, Engine::AudioSource* source, std::string_view assetId,
                                               int index, bool loop, float volume, float pitch,
                                               bool addClipToAudioSource) {
    if (Engine::IsDead(source)) {
        VLogger::LogError("[Vankit] AudioSource " + std::string(assetId) + " is null", kChannel);
        return nullptr;
    }
    const AudioSOEntry* row = FindRow(assetId);
    if (!row) {
        NotFound(assetId);
        return nullptr;
    }
    return PlayStep(music, *source, *row, assetId, index, loop, volume, pitch, addClipToAudioSource);
}

Engine::AudioSource* AudioServer::PlayStep(bool music, Engine::AudioSource& source, const AudioSOEntry& row,
                                           std::string_view assetId, int index, bool loop, float volume, float pitch,
                                           bool addClipToAudioSource) {
    // With MaxClipIndex 2, index -1 draws 0 or 1, while a given 2 is refused below. The separate
    // test for MaxClipIndex <= 0 refuses a row without playable indices whatever the draw
    // returned.
    if (index < 0) index = Engine::GlobalRandom().Range(0, row.MaxClipIndex);
    if (row.MaxClipIndex <= 0 || index >= row.MaxClipIndex) {
        VLogger::LogError(Engine::Format(music ? "[Vankit] Index {0} is out of range for music {1}"
                                               : "[Vankit] Index {0} is out of range for sound {1}",
                                         index, assetId),
                          kChannel);
        return nullptr;
    }
    // The index is no longer negative, so GetAudioClip makes no second draw. Loop, volume and
    // pitch are set only once the clip is known to exist, which leaves the source untouched on a
    // refusal.
    Engine::Asset<Engine::AudioClip> clip = GetAudioClip(assetId, index);
    if (!clip) return nullptr;  // GetAudioClip said why
    source.SetLoop(loop);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    // A one-shot plays once, so a looping sound has to become the source's clip. Music becomes the
    // clip only through addClipToAudioSource.
    if (addClipToAudioSource || (!music && loop)) {
        source.SetClip(clip);
        source.Play();
    } else {
        source.PlayOneShot(clip);
    }
    return &source;
}

Engine::AudioSource* AudioServer::PlayMusic(std::string_view assetId, int index, bool loop, float volume, float pitch,
                                            bool addClipToAudioSource, bool audioSourceWithAsset) {
    return PlayOnChannel(true, assetId, index, loop, volume, pitch, addClipToAudioSource, audioSourceWithAsset);
}

Engine::AudioSource* AudioServer::Shot(std::string_view assetId, int index, bool loop, float volume, float pitch,
                                       bool addClipToAudioSource, bool audioSourceWithAsset) {
    return PlayOnChannel(false, assetId, index, loop, volume, pitch, addClipToAudioSource, audioSourceWithAsset);
}

Engine::AudioSource* AudioServer::PlayMusicByAudioSource(Engine::AudioSource* source, std::string_view assetId,
                                                         int index, bool loop, float volume, float pitch,
                                                         bool addClipToAudioSource) {
    return PlayOnSource(true, source, assetId, index, loop, volume, pitch, addClipToAudioSource);
}

Engine::AudioSource* AudioServer::ShotByAudioSource(Engine::AudioSource* source, std::string_view assetId, int index,
                                                    bool loop, float volume, float pitch, bool addClipToAudioSource) {
    return PlayOnSource(false, source, assetId, index, loop, volume, pitch, addClipToAudioSource);
}

void AudioServer::Fade(std::string_view assetId, float volume, float duration, Action callback) {
    auto it = usedAudioSource_.find(assetId);
    if (it == usedAudioSource_.end()) {
        VLogger::LogInfo("[Vankit] AudioSource " + std::string(assetId) + " not found", kChannel);
        return;
    }
    Engine::AudioSource* source = it->second.get();
    if (!source) {
        VLogger::LogError("[Vankit] AudioSource " + std::string(assetId) + " is null", kChannel);
        return;
    }
    // Stops the old fade before the volume is read, so that the new one starts from where it stood
    // and the two do not both write to the source.
    Engine::Tweens::Kill(Engine::TweenTarget(*source));
    const float from = source->volume();
    // std::clamp passes NaN through, so it is turned into 0 first; 1.5 becomes 1 and -0.2 becomes
    // 0.
    const float target = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The tween runs on after this call returns. Its callbacks therefore hold a Ref and a string
    // of their own, since assetId is only a view of the caller's text.
    const Engine::Ref<Engine::AudioSource> ref(source);
    const std::string id(assetId);
    Engine::Tween::To([ref] { return ref->volume(); }, [ref](float v) { ref->SetVolume(v); }, target, duration, ref)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([ref, id, callback] {
            VLogger::LogInfo(Engine::Format("[Vankit] AudioSource {0} fade completed. Final volume: {1}", id,
                                            ref->volume()),
                             kChannel);
            if (callback) callback();
        });
    VLogger::LogInfo(Engine::Format("[Vankit] AudioSource {0} fade started from {1} to {2} over {3}s", id, from, target,
                                    duration),
                     kChannel);
}

void AudioServer::Fade(float volume, float duration, bool isMusic, Action callback) {
    const auto& data = AudioData::Instance();
    // With a saved volume of 0 the call ends without a fade and without running the callback. A
    // fade that does run moves only the mixer parameter; the value in AudioData stays.
    if ((isMusic ? data.MusicVolume() : data.SoundVolume()) <= 0) return;
    MixerAudioManager* mixer = Mixer();
    if (!mixer) return;
    if (isMusic) mixer->FadeMusicVolume(volume, duration, std::move(callback));
    else mixer->FadeSFXVolume(volume, duration, std::move(callback));
}

void AudioServer::SetMasterVolume(float value) {
    // Stored before the mixer is looked up, so a missing mixer does not lose the setting.
    AudioData::Instance().SetMasterVolume(value);
    if (MixerAudioManager* mixer = Mixer()) mixer->ChangeMasterVolume(value);
}

void AudioServer::SetMusic(float value) {
    AudioData::Instance().SetMusicVolume(value);
    if (MixerAudioManager* mixer = Mixer()) mixer->ChangeMusicVolume(value);
}

void AudioServer::SetSFX(float value) {
    AudioData::Instance().SetSoundVolume(value);
    if (MixerAudioManager* mixer = Mixer()) mixer->ChangeSFXVolume(value);
}

void AudioServer::Pause(std::string_view assetId) {
    if (Engine::AudioSource* source = LiveSource(assetId)) source->Pause();
    else VLogger::LogInfo("[Vankit] AudioSource " + std::string(assetId) + " not found", kChannel);
}

void AudioServer::Stop(std::string_view assetId) {
    if (Engine::AudioSource* source = LiveSource(assetId)) source->Stop();
}

void AudioServer::Resume(std::string_view assetId) {
    if (Engine::AudioSource* source = LiveSource(assetId)) source->UnPause();
}

void AudioServer::ReleaseAudioSource(std::string_view assetId) {
    auto it = usedAudioSource_.find(assetId);
    if (it == usedAudioSource_.end()) return;
    // Read before erase invalidates the iterator. If the source was destroyed meanwhile, only the
    // entry goes; handing it to the pool would log an error.
    Engine::AudioSource* source = it->second.get();
    usedAudioSource_.erase(it);
    if (source) audioSourcePool_.Release(source);
}

// For a channel's source use the overload by id: this one leaves the entry in usedAudioSource_, so
// the channel would still point at a source the pool can hand out again.
bool AudioServer::ReleaseAudioSource(Engine::AudioSource* source) { return audioSourcePool_.Release(source); }

// The source is not entered in usedAudioSource_, so Pause, Stop and Fade by id cannot reach it;
// the caller gives it back by pointer.
Engine::AudioSource* AudioServer::GetAudioSource() { return audioSourcePool_.Get(); }

Engine::AudioSource* AudioServer::GetAudioSource(std::string_view assetId) const { return LiveSource(assetId); }

void AudioServer::DeclareFields(Engine::Serial::TableBuilder<AudioServer>& t) {
    t.Field("MixerAudioManager", &AudioServer::mixerAudioManager);

}

}  // namespace Vankit::Audio
