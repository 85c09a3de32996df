/*
 * Binds both asset types to their data field names; each string is a data key, separate from the
 * C++ member name.
 */
#include "core/pooling/PoolAssets.h"

#include "engine/scene/SceneCodecs.h"

namespace Vankit::Pooling {

void PoolAssetsEntry::DeclareFields(Engine::Serial::TableBuilder<PoolAssetsEntry>& t) {
    t.Field("Key", &PoolAssetsEntry::Key).Field("Prefabs", &PoolAssetsEntry::Prefabs);
}

void PoolAssets::DeclareFields(Engine::Serial::TableBuilder<PoolAssets>& t) { t.Field("Entries", &PoolAssets::Entries); }

}  // namespace Vankit::Pooling
