#pragma once
// One row of the clip table: an asset id and its clip variants.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Audio {

struct AudioSOEntry {
    static constexpr const char* kTypeName = "AudioSOEntry";

    std::string Key;                                  // asset id (an eAudio name)
    std::vector<Engine::Asset<Engine::AudioClip>> Clips;  // the variants; a slot may be empty
    int MaxClipIndex = 0;                             // play indices must lie in [0, MaxClipIndex)
    std::vector<std::string> Locations;               // editor data, never read

    static void DeclareFields(Engine::Serial::TableBuilder<AudioSOEntry>& t);
};

}  // namespace Vankit::Audio
