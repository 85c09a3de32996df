#pragma once
// The pool table of a scene: rows of (key, template variants, how many variants a random pick
// draws from, copies made in advance per variant). A data asset:
//   {"type": "PoolSO", "fields": {"Entries": [
//     {"Key": "vfx_gun", "Prefabs": [{"asset": "prefabs/Pool/vfx_gun"}], "MaxPrefabIndex": 0, "CountStartSpawn": 3}]}}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Pooling {

struct PoolSOEntry {
    static constexpr const char* kTypeName = "PoolSOEntry";

    std::string Key;
    std::vector<Engine::Asset<Engine::GameObject>> Prefabs;
    std::int32_t MaxPrefabIndex = 0;
    std::int32_t CountStartSpawn = 1;

    static void DeclareFields(Engine::Serial::TableBuilder<PoolSOEntry>& t);
};

class PoolSO {
public:
    static constexpr const char* kTypeName = "PoolSO";

    std::vector<PoolSOEntry> Entries;

    static void DeclareFields(Engine::Serial::TableBuilder<PoolSO>& t);
};

}  // namespace Vankit::Pooling
