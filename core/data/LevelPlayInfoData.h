#pragma once
// Play information of one level, and the counters of one check point in it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/Fwd.h"

namespace Vankit::Core {

class CheckPointInfoData {
public:
    static constexpr const char* kTypeName = "CheckPointInfoData";

    std::int32_t checkPointIndex = 0;
    std::int32_t replayCount = 1;
    std::int32_t loseCount = 0;

    // Read back through this constructor: a missing "checkPointIndex" passes 0.
    explicit CheckPointInfoData(std::int32_t index = 0) : checkPointIndex(index) {}

    static void DeclareFields(Engine::Serial::TableBuilder<CheckPointInfoData>& t);
};

class LevelPlayInfoData {
public:
    static constexpr const char* kTypeName = "LevelPlayInfoData";

    std::int32_t levelId = 0;
    std::int32_t playCount = 0;
    std::int32_t victoryCount = 0;
    std::int32_t loseCount = 0;
    std::int32_t deadCount = 0;
    std::int32_t reviveCount = 0;
    std::int32_t skipCount = 0;
    std::int32_t replayCount = 0;
    std::int32_t score = 0;
    std::int32_t bestScore = 0;
    std::int32_t star = 0;
    std::int32_t checkPointIndex = 0;
    float completeTime = 0;
    float currentPlayingTime = 0;
    std::vector<CheckPointInfoData> checkPointInfoList;
    std::vector<std::string> collectedPickupIds;

    // Read back through this constructor: each of its fourteen members missing from the text
    // passes 0; the two lists start empty and are read afterwards.
    explicit LevelPlayInfoData(std::int32_t levelId = 0, std::int32_t playCount = 0, std::int32_t victoryCount = 0,
                               std::int32_t loseCount = 0, std::int32_t deadCount = 0, std::int32_t reviveCount = 0,
                               std::int32_t skipCount = 0, std::int32_t replayCount = 0, std::int32_t score = 0,
                               std::int32_t bestScore = 0, std::int32_t star = 0, std::int32_t checkPointIndex = 0,
                               float completeTime = 0, float currentPlayingTime = 0);

    // The first check-point entry of `index`; when there is none, a new one (replay count 1) is
    // appended when asked, else null. Nothing is saved here.
    CheckPointInfoData* GetCheckPointInfo(std::int32_t index, bool createIfNotExists);

    static void DeclareFields(Engine::Serial::TableBuilder<LevelPlayInfoData>& t);
};

}  // namespace Vankit::Core
