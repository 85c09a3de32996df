/*
 * Holds a source's playback state: a main clip with its position, and a list of one-shot voices
 * that share the source's pitch, pause flag and volume. Play and PlayOneShot start voices and hand
 * the source to AudioSources::Track, whose frame step then calls Advance until HasVoices turns
 * false. Each change of playback goes through Record, which writes one event to the log.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSources.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// Steps of 1/60 s do not sum exactly to whole seconds; a clip ends within a microsecond of its end.
constexpr double kEndTolerance = 1e-6;
}

void AudioSource::SetClip(Asset<AudioClip> clip) {
    // Setting the clip already in use keeps the position and lets it play on.
    if (clip.get() == clip_.get()) {
        clip_ = std::move(clip);
        return;
    }
    if (mainPlaying_) {
        // Logged before clip_ is replaced, so the Stop event names the old clip.
        Record(AudioEventKind::Stop, clip_, volume_);
        mainPlaying_ = false;
    }
    clip_ = std::move(clip);
    time_ = 0;
}

void AudioSource::SetVolume(float volume) {
    // NaN has to be caught first: it compares false with both bounds, so std::clamp would hand it
    // back.
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isnan(pitch)) pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!std::isnan(blend)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

bool AudioSource::CanPlay() const { return isActiveAndEnabled() && !gameObject().isTemplate(); }

void AudioSource::Play() {
    if (!CanPlay()) {
        Log::Warning("Can not play a disabled audio source", alive() ? name() : std::string());
        return;
    }
    if (!clip_) return;
    paused_ = false;
    mainPlaying_ = true;
    time_ = 0;
    // Restarting a playing clip logs a second Play with no Stop between them, and the one-shots
    // carry on.
    Record(AudioEventKind::Play, clip_, volume_);
    AudioSources::Track(*this);
}

void AudioSource::Stop() {
    // Read before the voices are cleared, as HasVoices is false afterwards. An idle source
    // therefore logs nothing, and a single Stop event covers the clip and its one-shots.
    const bool sounding = HasVoices();
    mainPlaying_ = false;
    paused_ = false;
    oneShots_.clear();
    time_ = 0;
    if (sounding) Record(AudioEventKind::Stop, clip_, volume_);
}

void AudioSource::Pause() {
    if (paused_ || !HasVoices()) return;
    paused_ = true;
    Record(AudioEventKind::Pause, clip_, volume_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Record(AudioEventKind::UnPause, clip_, volume_);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot was called with a null AudioClip.", alive() ? name() : std::string());
        return;
    }
    if (!CanPlay()) {
        Log::Warning("Can not play a disabled audio source", alive() ? name() : std::string());
        return;
    }
    if (std::isnan(volumeScale)) volumeScale = 1;
    // A one-shot added while the source is paused waits at 0 until UnPause or Play lifts the
    // pause.
    oneShots_.push_back({clip, 0.0, volumeScale});
    // The logged volume is the product: volume 0.5 with scale 0.4 gives 0.2. The scale is not
    // clamped.
    Record(AudioEventKind::PlayOneShot, clip, volume_ * volumeScale);
    AudioSources::Track(*this);
}

bool AudioSource::isPlaying() const { return !paused_ && HasVoices(); }

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    // Without a clip the length is 0, so any position becomes 0.
    const double length = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::OnActivated() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

void AudioSource::Advance(double seconds) {
    if (paused_ || seconds <= 0) return;
    // Negative pitch also moves forward: pitch -2 over 0.5 s advances 1 s.
    const double step = seconds * std::fabs(static_cast<double>(pitch_));
    if (mainPlaying_) {
        const double length = clip_ ? clip_->length() : 0.0;
        time_ += step;
        if (time_ + kEndTolerance >= length) {
            if (loop_) {
                // Keeps the overshoot: in a 2 s clip, 2.4 becomes 0.4. The length test keeps fmod
                // from dividing by zero, which gives NaN.
                time_ = length > 0 ? std::fmod(time_, length) : 0.0;
                // fmod leaves a position just short of the end unchanged, such as 1.9999995 of 2,
                // so it is moved to the start here.
                if (time_ + kEndTolerance >= length) time_ = 0;
            } else {
                // State changes before the event is written, so a log sink that calls Play on End
                // is not undone afterwards.
                mainPlaying_ = false;
                time_ = 0;
                Record(AudioEventKind::End, clip_, volume_);
            }
        }
    }
    // The size is read again on each pass and the index moves only past kept voices, because erase
    // shifts the next one into slot i.
    for (std::size_t i = 0; i < oneShots_.size();) {
        OneShot& shot = oneShots_[i];
        shot.position += step;
        if (shot.position + kEndTolerance >= shot.clip->length()) {
            // Copied because erase invalidates the reference while the event still needs the clip
            // and scale.
            const OneShot ended = shot;
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            Record(AudioEventKind::End, ended.clip, volume_ * ended.volumeScale);
        } else {
            ++i;
        }
    }
}

void AudioSource::Record(AudioEventKind kind, const Asset<AudioClip>& clip, float volume) const {
    AudioEvent e;
    e.kind = kind;
    e.sourceId = InstanceId();
    e.source = gameObject().name();
    e.group = outputGroup_ ? outputGroup_->name() : std::string();
    e.clip = clip ? clip->name() : std::string();
    e.volume = volume;
    e.loop = kind == AudioEventKind::Play && loop_;
    e.frame = Time::frameCount();
    AudioPlaybackLog::Add(std::move(e));
}

void AudioSource::DeclareFields(Serial::TableBuilder<AudioSource>& t) {
    using S = AudioSource;
    t.Private("clip", &S::clip_)
        .Private("outputAudioMixerGroup", &S::outputGroup_)
        .Private("mute", &S::mute_)
        .Private("playOnAwake", &S::playOnAwake_)
        .Private("loop", &S::loop_)
        .Private("volume", &S::volume_)
        .Private("pitch", &S::pitch_)
        .Private("spatialBlend", &S::spatialBlend_)
        .AfterRead([](S& s) {
            // Values from the data obey the setters' ranges.
            const float volume = s.volume_, pitch = s.pitch_, blend = s.spatialBlend_;
            // The setters ignore NaN, so the defaults go in first; a NaN volume in the data ends
            // as 1.
            s.volume_ = 1;
            s.pitch_ = 1;
            s.spatialBlend_ = 0;
            s.SetVolume(volume);
            s.SetPitch(pitch);
            s.SetSpatialBlend(blend);
        });
}

}  // namespace Engine
