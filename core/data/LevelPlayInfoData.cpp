// GCC 12 at -O2 reports a false -Wrestrict (GCC bug 105329) inside the list reader's
// "[" + index + "]" member path, instantiated here by the two list fields.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "core/data/LevelPlayInfoData.h"

#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

// Only the index goes through the constructor. The constructor leaves the replay count at 1 and
// the lose count at 0, and these are plain fields.
void CheckPointInfoData::DeclareFields(Engine::Serial::TableBuilder<CheckPointInfoData>& t) {
    t.Field("checkPointIndex", &CheckPointInfoData::checkPointIndex)
        .CtorParam()
        .Field("replayCount", &CheckPointInfoData::replayCount)
        .Field("loseCount", &CheckPointInfoData::loseCount);
}

// Twelve integers in a row mean that two swapped arguments still compile. Keep this order in step
// with the field table below and with callers that pass values by position.
LevelPlayInfoData::LevelPlayInfoData(std::int32_t levelId_, std::int32_t playCount_, std::int32_t victoryCount_,
                                     std::int32_t loseCount_, std::int32_t deadCount_, std::int32_t reviveCount_,
                                     std::int32_t skipCount_, std::int32_t replayCount_, std::int32_t score_,
                                     std::int32_t bestScore_, std::int32_t star_, std::int32_t checkPointIndex_,
                                     float completeTime_, float currentPlayingTime_)
    : levelId(levelId_),
      playCount(playCount_),
      victoryCount(victoryCount_),
      loseCount(loseCount_),
      deadCount(deadCount_),
      reviveCount(reviveCount_),
      skipCount(skipCount_),
      replayCount(replayCount_),
      score(score_),
      bestScore(bestScore_),
      star(star_),
      checkPointIndex(checkPointIndex_),
      completeTime(completeTime_),
      currentPlayingTime(currentPlayingTime_) {}

// The index is a key and not a position: in a list holding check points 2 and 0, asking for 0
// returns the second element. Negative keys such as -1 work the same way.
CheckPointInfoData* LevelPlayInfoData::GetCheckPointInfo(std::int32_t index, bool createIfNotExists) {
    for (auto& entry : checkPointInfoList)
        if (entry.checkPointIndex == index) return &entry;
    if (!createIfNotExists) return nullptr;
    checkPointInfoList.emplace_back(index);
    // The pointer stays valid only until the list next grows or is changed in a way that moves its
    // elements, so callers should use it at once and not keep it.
    return &checkPointInfoList.back();
}

void LevelPlayInfoData::DeclareFields(Engine::Serial::TableBuilder<LevelPlayInfoData>& t) {
    using L = LevelPlayInfoData;
    // The constructor members are declared in the order of the constructor's parameters. A stored
    // entry lacking checkPointIndex gets 0, unlike an entry newly made for a level, which starts
    // at -1. The two lists are not constructor parameters.
    t.Field("levelId", &L::levelId).CtorParam()
        .Field("playCount", &L::playCount).CtorParam()
        .Field("victoryCount", &L::victoryCount).CtorParam()
        .Field("loseCount", &L::loseCount).CtorParam()
        .Field("deadCount", &L::deadCount).CtorParam()
        .Field("reviveCount", &L::reviveCount).CtorParam()
        .Field("skipCount", &L::skipCount).CtorParam()
        .Field("replayCount", &L::replayCount).CtorParam()
        .Field("score", &L::score).CtorParam()
        .Field("bestScore", &L::bestScore).CtorParam()
        .Field("star", &L::star).CtorParam()
        .Field("checkPointIndex", &L::checkPointIndex).CtorParam()
        .Field("completeTime", &L::completeTime).CtorParam()
        .Field("currentPlayingTime", &L::currentPlayingTime).CtorParam()
        .Field("checkPointInfoList", &L::checkPointInfoList)
        .Field("collectedPickupIds", &L::collectedPickupIds);
}

}  // namespace Vankit::Core
