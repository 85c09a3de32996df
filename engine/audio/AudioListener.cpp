/*
 * Holds the global volume and pause flag in one process-wide state, which a reset returns to
 * volume 1 and not paused.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProcessState.h"

namespace Engine {

namespace {
struct ListenerState {
    float volume = 1;
    bool pause = false;
};
ListenerState& S() {
    static ListenerState* s = [] {
        auto* state = new ListenerState();
        ProcessState::Register("Engine.AudioListener", [state] { *state = ListenerState{}; });
        return state;
    }();
    return *s;
}
}  // namespace

float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float v) {
    // std::clamp does not stop NaN, because comparisons with it are false, so it must be caught
    // first.
    if (std::isnan(v)) return;
    S().volume = std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() { return S().pause; }
void AudioListener::SetPause(bool paused) { S().pause = paused; }

}  // namespace Engine
