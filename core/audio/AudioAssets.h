#pragma once
// An editor-side table of audio assets. Declared so its data loads; nothing reads it.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Audio {

struct AudioAssetEntry {
    static constexpr const char* kTypeName = "AudioAssetEntry";

    std::string EntryID = "None";
    int Enum = 0;
    std::vector<std::string> Locations;
    std::vector<Engine::Asset<Engine::AudioClip>> Clips;
    int MaxClipIndex = 0;

    static void DeclareFields(Engine::Serial::TableBuilder<AudioAssetEntry>& t);
};

class AudioAssets {
public:
    static constexpr const char* kTypeName = "AudioAssets";

    std::vector<AudioAssetEntry> Assets;

    static void DeclareFields(Engine::Serial::TableBuilder<AudioAssets>& t);
};

}  // namespace Vankit::Audio
