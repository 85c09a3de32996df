/*
 * Declares the serialized fields of the audio table and of its entries. The table's single field
 * is a list of entries, so its data is described by both declarations together.
 */
#include "core/audio/AudioAssets.h"

#include "engine/scene/SceneCodecs.h"

namespace Vankit::Audio {

void AudioAssetEntry::DeclareFields(Engine::Serial::TableBuilder<AudioAssetEntry>& t) {
    t.Field("EntryID", &AudioAssetEntry::EntryID)
        .Field("Enum", &AudioAssetEntry::Enum)
        .Field("Locations", &AudioAssetEntry::Locations)
        .Field("Clips", &AudioAssetEntry::Clips)
        .Field("MaxClipIndex", &AudioAssetEntry::MaxClipIndex);
}

void AudioAssets::DeclareFields(Engine::Serial::TableBuilder<AudioAssets>& t) {
 t.Field("Assets", &AudioAssets::Assets); 
}

}  // namespace Vankit::Audio
