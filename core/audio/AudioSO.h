#pragma once
// The clip table of a scene: a data asset with its rows in order. Resource files read
//   {"type": "AudioSO", "fields": {"Entries": [{"Key": "BGM", "MaxClipIndex": 1,
//     "Clips": [{"asset": "resources/Audio/Clips/bgm_home"}]}]}}
#include <vector>

#include "core/audio/AudioSOEntry.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Audio {

class AudioSO {
public:
    static constexpr const char* kTypeName = "AudioSO";

    std::vector<AudioSOEntry> Entries;

    static void DeclareFields(Engine::Serial::TableBuilder<AudioSO>& t) { t.Field("Entries", &AudioSO::Entries); }
};

}  // namespace Vankit::Audio
