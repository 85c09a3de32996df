#pragma once
// A data asset listing template variants by key. Kept for the editor's tooling; nothing reads it.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Pooling {

struct PoolAssetsEntry {
    static constexpr const char* kTypeName = "PoolAssetsEntry";

    std::string Key;
    std::vector<Engine::Asset<Engine::GameObject>> Prefabs;

    static void DeclareFields(Engine::Serial::TableBuilder<PoolAssetsEntry>& t);
};

class PoolAssets {
public:
    static constexpr const char* kTypeName = "PoolAssets";

    std::vector<PoolAssetsEntry> Entries;  // empty at construction

    static void DeclareFields(Engine::Serial::TableBuilder<PoolAssets>& t);
};

}  // namespace Vankit::Pooling
