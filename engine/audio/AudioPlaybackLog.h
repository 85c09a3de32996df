#pragma once
// What the audio sources did, in order: starts, one-shots, stops, pauses, resumes and clip ends,
// each with the source's object, its output group and the clip's name. Kept for tests and for
// the app's report; holds the latest kCapacity entries. A sink, when set, sees each entry as it
// is added. Main thread only; cleared by a process reset.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Engine {

enum class AudioEventKind {
    Play,         // the source's clip started from its beginning
    PlayOneShot,  // a clip started over the source
    Stop,         // everything on the source stopped
    Pause,
    UnPause,
    End,          // a clip that does not loop reached its end
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::uint64_t sourceId = 0;  // the AudioSource component's instance id
    std::string source;          // its object's name
    std::string group;           // its output group's name ("" for none)
    std::string clip;            // the clip's name ("" for none)
    float volume = 0;            // the source's volume (times the scale of a one-shot)
    bool loop = false;
    std::int64_t frame = 0;

    // "Play bgm_0 on MusicAudioSource (group Music, volume 1, loop)"
    std::string ToString() const;
};

class AudioPlaybackLog {
public:
    static constexpr std::size_t kCapacity = 4096;

    static void Add(AudioEvent event);
    static const std::deque<AudioEvent>& Entries();
    // Entries of one kind, or for one clip name.
    static std::vector<AudioEvent> OfKind(AudioEventKind kind);
    static std::vector<AudioEvent> OfClip(const std::string& clip);
    // Every entry's text, in order.
    static std::vector<std::string> Lines();
    static void Clear();

    using Sink = std::function<void(const AudioEvent&)>;
    static void SetSink(Sink sink);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::AudioEventKind, "AudioEventKind", {Engine::AudioEventKind::Play, "Play"},
                  {Engine::AudioEventKind::PlayOneShot, "PlayOneShot"}, {Engine::AudioEventKind::Stop, "Stop"},
                  {Engine::AudioEventKind::Pause, "Pause"}, {Engine::AudioEventKind::UnPause, "UnPause"},
                  {Engine::AudioEventKind::End, "End"})
