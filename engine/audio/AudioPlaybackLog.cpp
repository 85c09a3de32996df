/*
 * Records audio events in a bounded queue, hands each one to an optional sink and answers queries
 * over what is held. The filtered queries return copies, while Entries returns the live queue.
 */
#include "engine/audio/AudioPlaybackLog.h"

#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"

namespace Engine {

namespace {
struct LogState {
    std::deque<AudioEvent> entries;
    AudioPlaybackLog::Sink sink;
};
LogState& S() {
    static LogState* s = [] {
        auto* state = new LogState();
        ProcessState::Register("Engine.AudioPlaybackLog", [state] {
            state->entries.clear();
            state->sink = nullptr;
        });
        return state;
    }();
    return *s;
}
}  // namespace

// Empty parts are left out with their separators: a Stop with no clip or group reads "Stop on
// Music (volume 1)".
std::string AudioEvent::ToString() const {
    std::string text = EnumToString(kind);
    if (!clip.empty()) text += " " + clip;
    text += " on " + source + " (";
    if (!group.empty()) text += "group " + group + ", ";
    text += Format("volume {0}", volume);
    if (loop) text += ", loop";
    text += ")";
    return text;
}

void AudioPlaybackLog::Add(AudioEvent event) {
    auto& s = S();
    s.entries.push_back(std::move(event));
    // Each call adds one entry, so dropping one is enough: the 4097th pushes out the first.
    if (s.entries.size() > kCapacity) s.entries.pop_front();
    if (s.sink) {
        auto sink = s.sink;  // the sink may replace itself or add entries
        // Copied because a sink that calls Clear or Add could remove the entry while still reading
        // it. A sink that adds entries is called again for each, so it needs its own stopping
        // condition.
        const AudioEvent added = s.entries.back();
        sink(added);
    }
}

// Adding an entry invalidates iterators into this deque, so do not call Add while looping over it.
const std::deque<AudioEvent>& AudioPlaybackLog::Entries() { return S().entries; }

std::vector<AudioEvent> AudioPlaybackLog::OfKind(AudioEventKind kind) {
    std::vector<AudioEvent> out;
    for (const auto& e : S().entries)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<AudioEvent> AudioPlaybackLog::OfClip(const std::string& clip) {
    std::vector<AudioEvent> out;
    for (const auto& e : S().entries)
        if (e.clip == clip) out.push_back(e);
    return out;
}

std::vector<std::string> AudioPlaybackLog::Lines() {
    std::vector<std::string> out;
    for (const auto& e : S().entries) out.push_back(e.ToString());
    return out;
}

void AudioPlaybackLog::Clear() { S().entries.clear(); }

void AudioPlaybackLog::SetSink(Sink sink) { S().sink = std::move(sink); }

}  // namespace Engine
