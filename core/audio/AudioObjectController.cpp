/*
 * Wraps one audio source with guards, so callers can play, fade and adjust it without checking it
 * themselves. Calls by name first fetch a clip from the audio server, while calls with a clip go
 * straight to the source. At start the component subscribes to the pause and mute events and finds
 * its source if none is assigned; on destruction it unsubscribes. The event handlers use the same
 * guarded methods as outside callers.
 */
#include "core/audio/AudioObjectController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "core/audio/AudioServer.h"
#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/logger/VLogger.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Vankit::Audio {

using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;
using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "Audio";

// Without an audio server this gives an empty clip, so callers handle a missing service and an
// unknown clip by the same test.
Engine::Asset<Engine::AudioClip> ClipFromService(std::string_view name, int index) {
    AudioServer* server = AudioServer::Instance().get();
    return server ? server->GetAudioClip(name, index) : Engine::Asset<Engine::AudioClip>();
}
}  // namespace

bool AudioObjectController::HaveAudioSource() const {
    if (!audioSource.alive()) {
        VLogger::LogError("AudioSource is Null", kChannel);
        return false;
    }
    return true;
}

bool AudioObjectController::CanControlAudioSource() const {
    // The existence check must come first, because the next test dereferences the source.
    if (!HaveAudioSource()) return false;
    if (!audioSource->isActiveAndEnabled()) {
        VLogger::LogError("AudioSource is Disable", kChannel);
        return false;
    }
    return true;
}

bool AudioObjectController::PlayableClip(const Engine::Asset<Engine::AudioClip>& clip) const {
    if (clip) return true;
    VLogger::LogError("AudioClip is Null", kChannel);
    return false;
}

void AudioObjectController::Play() {
    if (CanControlAudioSource()) audioSource->Play();
}

// Stopping, pausing and clearing ask only that the source exists, so they get through to a
// disabled source as well, where Play would be refused.
void AudioObjectController::StopAudioClip() {
    if (HaveAudioSource()) audioSource->Stop();
}

void AudioObjectController::ClearAudioClip() {
    if (HaveAudioSource()) audioSource->SetClip({});
}

void AudioObjectController::Pause() {
    if (HaveAudioSource()) audioSource->Pause();
}

void AudioObjectController::UnPause() {
    if (HaveAudioSource()) audioSource->UnPause();
}

void AudioObjectController::ShotAudioClip(std::string_view name, int index, float volume) {
    if (!CanControlAudioSource()) return;
    auto clip = ClipFromService(name, index);
    if (!clip) return;  // the service logged why
    // Volume and clip are set before Play so that the sound starts with both in place. The volume
    // stays on the source afterwards and also applies to later plays.
    audioSource->SetVolume(volume);
    audioSource->SetClip(clip);
    audioSource->Play();
}

void AudioObjectController::ShotAudioClip(const Engine::Asset<Engine::AudioClip>& clip, float volume) {
    if (!CanControlAudioSource() || !PlayableClip(clip)) return;
    audioSource->SetVolume(volume);
    audioSource->SetClip(clip);
    audioSource->Play();
}

void AudioObjectController::ShotAudioClipNoAddAudioSource(std::string_view name, int index) {
    if (!CanControlAudioSource()) return;
    auto clip = ClipFromService(name, index);
    if (!clip) return;
    audioSource->PlayOneShot(clip);
}

void AudioObjectController::ShotAudioClipNoAddAudioSource(const Engine::Asset<Engine::AudioClip>& clip) {
    if (!CanControlAudioSource() || !PlayableClip(clip)) return;
    audioSource->PlayOneShot(clip);
}

void AudioObjectController::FadeVolume(float volume, float fadeSpeed, Action callback) {
    if (!HaveAudioSource()) return;
    // The lambdas hold their own copy of the reference rather than this, so the tween doesn't
    // reach back into the controller.
    const Engine::Ref<Engine::AudioSource> ref = audioSource;
    // Has to run before the new tween is created: both use this source as target, so killing
    // afterwards would end the new fade too. Without it, two fades would write the volume in turn.
    Engine::Tweens::Kill(Engine::TweenTarget(ref));
    // NaN needs its own case because it fails every comparison and std::clamp would hand it on. So
    // 1.4 becomes 1, -0.2 becomes 0 and NaN becomes 0.
    const float target = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Engine::Tween::To([ref] { return ref->volume(); }, [ref](float v) { ref->SetVolume(v); }, target, fadeSpeed, ref)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([callback] {
            // Calling an empty std::function throws std::bad_function_call, and the callback is
            // empty by default.
            if (callback) callback();
        });
}

float AudioObjectController::LengthOfClip(std::string_view name, int index) {
    auto clip = ClipFromService(name, index);
    return clip ? clip->length() : 0.0f;
}

// The getters go through the logging check too, so polling one without a source logs an error on
// each call. A result of false or 0 may therefore mean "no source".
bool AudioObjectController::Mute() const { return HaveAudioSource() && audioSource->mute(); }
void AudioObjectController::SetMute(bool mute) {
    if (HaveAudioSource()) audioSource->SetMute(mute);
}
bool AudioObjectController::IsPlaying() const { return HaveAudioSource() && audioSource->isPlaying(); }
bool AudioObjectController::Loop() const { return HaveAudioSource() && audioSource->loop(); }
void AudioObjectController::SetLoop(bool loop) {
    if (HaveAudioSource()) audioSource->SetLoop(loop);
}
float AudioObjectController::Volume() const { return HaveAudioSource() ? audioSource->volume() : 0.0f; }
void AudioObjectController::SetVolume(float volume) {
    if (HaveAudioSource()) audioSource->SetVolume(volume);
}
float AudioObjectController::SpatialBlend() const { return HaveAudioSource() ? audioSource->spatialBlend() : 0.0f; }
void AudioObjectController::SetSpatialBlend(float blend) {
    if (HaveAudioSource()) audioSource->SetSpatialBlend(std::clamp(blend, 0.0f, 1.0f));
}
float AudioObjectController::Pitch() const { return HaveAudioSource() ? audioSource->pitch() : 0.0f; }
void AudioObjectController::SetPitch(float pitch) {
    // Negative values down to -3 are kept; 5 becomes 3.
    if (HaveAudioSource()) audioSource->SetPitch(std::clamp(pitch, -3.0f, 3.0f));
}

void AudioObjectController::PauseGameListener() { Pause(); }
void AudioObjectController::ContinueGameListener() { UnPause(); }
void AudioObjectController::MuteEventRegisterListener() { SetMute(true); }
// Unmuting is unconditional: the event also lifts a mute that was set directly through SetMute.
// ContinueGameListener likewise resumes a source that was paused by a direct call.
void AudioObjectController::UnmuteEventRegisterListener() { SetMute(false); }

void AudioObjectController::OnStart() {
    auto& bus = EventDispatcher::Instance();
    // Each registration has its counterpart in OnDestroyed with the same event, object and method;
    // a listener added here needs a matching removal there.
    bus.AddListener(EventConstants::PauseGame, this, &AudioObjectController::PauseGameListener);
    bus.AddListener(EventConstants::ResumeGame, this, &AudioObjectController::ContinueGameListener);
    bus.AddListener(EventConstants::Mute, this, &AudioObjectController::MuteEventRegisterListener);
    bus.AddListener(EventConstants::Unmute, this, &AudioObjectController::UnmuteEventRegisterListener);
    // A live source assigned beforehand is kept; the object's own component is only the fallback.
    if (!audioSource.alive()) {
        audioSource = Engine::Ref<Engine::AudioSource>(GetComponent<Engine::AudioSource>());
        if (!audioSource.alive()) VLogger::LogError("AudioSource is Null", kChannel);
    }
}

void AudioObjectController::OnDestroyed() {
    auto& bus = EventDispatcher::Instance();
    // The listeners were registered with a plain this pointer, so they have to go before the
    // object does, or a later event could reach a destroyed controller.
    bus.RemoveListener(EventConstants::PauseGame, this, &AudioObjectController::PauseGameListener);
    bus.RemoveListener(EventConstants::ResumeGame, this, &AudioObjectController::ContinueGameListener);
    bus.RemoveListener(EventConstants::Mute, this, &AudioObjectController::MuteEventRegisterListener);
    bus.RemoveListener(EventConstants::Unmute, this, &AudioObjectController::UnmuteEventRegisterListener);
}

void AudioObjectController::DeclareFields(Engine::Serial::TableBuilder<AudioObjectController>& t) {
    t.Field("audioSource", &AudioObjectController::audioSource);

}

}  // namespace Vankit::Audio
