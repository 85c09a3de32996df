#pragma once
// A level record with `entries` play entries, each with five check points and three pickups:
// the record the save benchmarks encode and decode.
#include <memory>
#include <string>

#include "core/data/GameLevelData.h"

namespace BenchSupport {

inline std::shared_ptr<Vankit::Core::GameLevelData> LevelRecord(int entries) {
    using namespace Vankit::Core;
    auto record = std::make_shared<GameLevelData>();
    auto& map = record->DictLevelPlayInfoData();
    for (int level = 1; level <= entries; ++level) {
        auto e = std::make_shared<LevelPlayInfoData>(level, 12, 3, 9, 14, 2, 0, 5, 1200, 3400, 2, 3, 93.25f, 17.5f);
        for (int cp = -1; cp < 4; ++cp) e->GetCheckPointInfo(cp, true)->loseCount = cp + 2;
        e->collectedPickupIds = {"gem_" + std::to_string(level), "coin_a", "coin_b"};
        map[level] = e;
    }
    record->LastSavedTime = 639028548000000000LL;
    return record;
}

}  // namespace BenchSupport
