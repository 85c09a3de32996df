/*
 * Ties the pool table and its rows to the keys used in the asset data, so renaming a string here
 * needs the same change in the assets.
 */
#include "core/pooling/PoolSO.h"

#include "engine/scene/SceneCodecs.h"

namespace Vankit::Pooling {

void PoolSOEntry::DeclareFields(Engine::Serial::TableBuilder<PoolSOEntry>& t) {
    t.Field("Key", &PoolSOEntry::Key)
        .Field("Prefabs", &PoolSOEntry::Prefabs)
        .Field("MaxPrefabIndex", &PoolSOEntry::MaxPrefabIndex)
        .Field("CountStartSpawn", &PoolSOEntry::CountStartSpawn);
}

void PoolSO::DeclareFields(Engine::Serial::TableBuilder<PoolSO>& t) { t.Field("Entries", &PoolSO::Entries); }

}  // namespace Vankit::Pooling
