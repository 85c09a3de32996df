/*
 * Ties each row field to its name in resource files; a changed string here needs the same change
 * there.
 */
#include "core/audio/AudioSOEntry.h"

#include "engine/scene/SceneCodecs.h"

namespace Vankit::Audio {

void AudioSOEntry::DeclareFields(Engine::Serial::TableBuilder<AudioSOEntry>& t) {
    t.Field("Key", &AudioSOEntry::Key)
        .Field("Clips", &AudioSOEntry::Clips)
        .Field("MaxClipIndex", &AudioSOEntry::MaxClipIndex)
        .Field("Locations", &AudioSOEntry::Locations);
}

}  // namespace Vankit::Audio
