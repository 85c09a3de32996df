/*
 * Keeps a list of sources that have live voices and advances them from one frame hook. A source
 * enters through Track when it starts a voice, and Step drops it once it is destroyed or has no
 * voices left. The list and the installed flag share one process-wide state, which a process reset
 * puts back to its defaults.
 */
#include "engine/audio/AudioSources.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipAtPoint.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
struct SystemState {
    bool installed = false;
    std::vector<Ref<AudioSource>> sounding;  // in the order they started
};
SystemState& S() {
    static SystemState* s = [] {
        auto* state = new SystemState();
        // Reset assigns in place, so the pointer held by S() stays valid.
        ProcessState::Register("Engine.AudioSources", [state] { *state = SystemState{}; });
        return state;
    }();
    return *s;
}
}  // namespace

void AudioSources::Step() {
    auto& s = S();
    if (!AudioListener::pause()) {
        const double delta = Time::unscaledDelta();
        // Looping over a copy keeps the iterators valid when Track appends; a source newly added
        // during the loop first advances on the next step.
        const auto sounding = s.sounding;  // entries log; sinks may start or stop sources
        for (const auto& ref : sounding)
            if (AudioSource* source = ref.get()) source->Advance(delta);
    }
    // Runs even while the listener is paused, so stopped sources still leave the list.
    std::erase_if(s.sounding, [](const Ref<AudioSource>& ref) {
        const AudioSource* source = ref.get();
        return !source || !source->HasVoices();
    });
}

void AudioSources::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    FrameHooks::Main().AddHook(FramePhase::CullingAndAudio, "Audio", [] { Step(); });
}

bool AudioSources::Installed() { return S().installed; }

std::size_t AudioSources::SoundingSources() {
    std::size_t n = 0;
    // HasVoices is checked again because a source may have stopped since the last prune.
    for (const auto& ref : S().sounding)
        if (const AudioSource* source = ref.get(); source && source->HasVoices()) ++n;
    return n;
}

void AudioSources::Track(AudioSource& source) {
    auto& list = S().sounding;
    // One entry per source; a second would advance it twice per frame.
    for (const auto& ref : list)
        if (ref.get() == &source) return;
    list.emplace_back(&source);
}

void RegisterAudioTypes(TypeRegistry& registry) {
    RegisterComponent<AudioSource>(registry);
    RegisterComponent<OneShotAudio>(registry);
    RegisterType<AudioClip>(registry);
    RegisterType<AudioMixerGroup>(registry);
    RegisterType<AudioMixer>(registry);
}

}  // namespace Engine
