/*
 * Sets and fades the volumes of three mixer groups through exposed parameters named after the
 * groups. Callers give linear values, which ToDecibel converts before they reach the mixer. Music
 * and sound fades are tweens kept in one slot per group, while the master fade is a coroutine
 * advanced once per frame. CheckGroup guards the writes and logs what is missing.
 */
#include "core/audio/MixerAudioManager.h"

#include <algorithm>
#include <cmath>

#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace Vankit::Audio {

using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "AudioSystem";
}

float MixerAudioManager::ToDecibel(float value) {
    // 0 becomes 0.0001, which gives -80 dB; 0.5 gives about -6 dB, and 1 or more gives 0 dB.
    if (!(value > 0)) value = 0.0001f;  // NaN counts as silence too
    if (value >= 1) value = 1;
    return 20.0f * std::log10(value);
}

// Maps -80 dB to 0 and 0 dB to 1, linear in decibels. It does not undo ToDecibel: 0.1 becomes -20
// dB, which comes back as 0.75.
float MixerAudioManager::Remap(float value) { return (value + 80.0f) / 80.0f; }

bool MixerAudioManager::CheckGroup(const Engine::Asset<Engine::AudioMixerGroup>& group) const {
    if (!masterMixer) {
        VLogger::LogError("[Vankit] AudioMixer not found", kChannel);
        return false;
    }
    if (!group) {
        VLogger::LogError("[Vankit] AudioMixerGroup not found", kChannel);
        return false;
    }
    if (!masterMixer->IsExposed(group->name())) {
        VLogger::LogError("[Vankit] AudioMixer parameter " + group->name() + " is not exposed", kChannel);
        return false;
    }
    return true;
}

void MixerAudioManager::SetGroupDecibel(const Engine::Asset<Engine::AudioMixerGroup>& group, float decibel) {
    if (CheckGroup(group)) masterMixer->SetFloat(group->name(), decibel);
}

// Unlike CheckGroup this logs nothing, and without a mixer or group it leaves value as it was.
bool MixerAudioManager::TryGetGroupDecibel(const Engine::Asset<Engine::AudioMixerGroup>& group, float& value) const {
    return masterMixer && group && masterMixer->GetFloat(group->name(), value);
}

void MixerAudioManager::ChangeMasterVolume(float value) { SetGroupDecibel(masterMixerGroup, ToDecibel(value)); }
void MixerAudioManager::ChangeMusicVolume(float value) { SetGroupDecibel(musicMixerGroup, ToDecibel(value)); }
void MixerAudioManager::ChangeSFXVolume(float value) { SetGroupDecibel(soundFXMixerGroup, ToDecibel(value)); }

void MixerAudioManager::FadeGroup(Engine::Tween& slot, const Engine::Asset<Engine::AudioMixerGroup>& group,
                                  float value, float duration, Action callback) {
    // A refused fade returns before the running one is killed, and its callback is not called.
    if (!CheckGroup(group)) return;
    // One fade per group: the new one starts from where the earlier one stands.
    slot.Kill();
    // The tween's lambdas keep their own mixer handle and parameter name, as they run after this
    // call has returned. The fade is linear in decibels: from 0 to -80 dB over 2 s it passes -40
    // dB after 1 s.
    auto mixer = masterMixer;
    const std::string parameter = group->name();
    slot = Engine::Tween::To([mixer, parameter] {
                          float v = 0;
                          mixer->GetFloat(parameter, v);
                          return v;
                      },
                      [mixer, parameter](float v) { mixer->SetFloat(parameter, v); }, ToDecibel(value), duration, *this)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void MixerAudioManager::FadeMusicVolume(float value, float duration, Action callback) {
    FadeGroup(musicFade_, musicMixerGroup, value, duration, std::move(callback));
}

void MixerAudioManager::FadeSFXVolume(float value, float duration, Action callback) {
    FadeGroup(soundFXFade_, soundFXMixerGroup, value, duration, std::move(callback));
}

void MixerAudioManager::FadeMasterVolume(float value, float duration, Action callback) {
    // Two routines would write the same parameter each frame, so the earlier one is stopped; its
    // callback then does not run.
    if (masterFade_) StopRoutine(masterFade_);
    masterFade_ = StartRoutine(MasterFade(value, duration, std::move(callback)));
}

Engine::Routine MixerAudioManager::MasterFade(float value, float duration, Action callback) {
    const float target = ToDecibel(value);
    float start = 0;
    if (!CheckGroup(masterMixerGroup) || !TryGetGroupDecibel(masterMixerGroup, start)) co_return;
    float elapsed = 0;
    // From 0 to -80 dB over 2 s with frames of 0.5 s, the loop writes 0, -20, -40 and -60, and the
    // line after it writes -80. A duration of 0 or less skips the loop, so no division by zero
    // occurs and the target is set at once.
    while (elapsed < duration) {
        SetGroupDecibel(masterMixerGroup, start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        elapsed += Engine::Time::delta();
        co_await Engine::NextFrame{};
    }
    SetGroupDecibel(masterMixerGroup, target);
    if (callback) callback();
}

float MixerAudioManager::ReadAndLog(const Engine::Asset<Engine::AudioMixerGroup>& group) {
    float decibel = 0;
    // A failed read returns 0, the same result as a group at -80 dB.
    if (!CheckGroup(group) || !TryGetGroupDecibel(group, decibel)) return 0;
    Engine::Log::Info(Engine::Format("{0}", decibel));
    return Remap(decibel);
}

float MixerAudioManager::GetMusicVolumn() { return ReadAndLog(musicMixerGroup); }
float MixerAudioManager::GetSoundFXVolumn() { return ReadAndLog(soundFXMixerGroup); }

void MixerAudioManager::DeclareFields(Engine::Serial::TableBuilder<MixerAudioManager>& t) {
    t.Field("masterMixer", &MixerAudioManager::masterMixer)
        .Field("masterMixerGroup", &MixerAudioManager::masterMixerGroup)
        .Field("musicMixerGroup", &MixerAudioManager::musicMixerGroup)
        .Field("soundFXMixerGroup", &MixerAudioManager::soundFXMixerGroup);

}

}  // namespace Vankit::Audio
