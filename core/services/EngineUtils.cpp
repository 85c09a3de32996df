#include "core/services/EngineUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/ProcessState.h"
#include "engine/time/Time.h"

namespace {
void RegisterOnce() {
    static bool done = [] {
        Engine::ProcessState::Register("EngineUtils", [] { EngineUtils::Reset(); });
        return true;
    }();
    (void)done;
}
}  // namespace

bool EngineUtils::Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

float EngineUtils::TimeScale() { return Engine::Time::timeScale(); }

void EngineUtils::SetTimeScale(float value) {
    RegisterOnce();
    const float current = Engine::Time::timeScale();
    if (!Approximately(value, current)) LastTimeScale = current;
    Engine::Time::SetTimeScale(value);
}

float EngineUtils::AudioListenerVolumn() { return Engine::AudioListener::volume(); }

void EngineUtils::SetAudioListenerVolumn(float value) {
    RegisterOnce();
    const float current = Engine::AudioListener::volume();
    if (!Approximately(value, current)) LastAudioListenerVolumn = current;
    Engine::AudioListener::SetVolume(value);
}

void EngineUtils::Reset() {
    LastTimeScale = 1.0f;
    LastAudioListenerVolumn = 1.0f;
}
