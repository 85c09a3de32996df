#pragma once
// The player's progress through the levels: current and unlocked level, streaks, and per level a
// play-information entry. Entries are shared objects: the level run keeps the one it is given
// and changes it in place; it stays valid across inserts, loads and a replaced map.
//
// Stored members (in order): LastSavedTime, IsDirty, LoseStreak, WinStreak, CurrentLevel,
// LevelUnlocked, DictLevelPlayInfoData, CheckPointIndex, CompleteTime, CurrentPlayingTime,
// DeadCount, Key, _currentLevel, _levelUnlocked, _loseStreak, _winStreak, _dictLevelPlayInfoData.
// Before a write the current level's entry is added when missing (without a save of its own),
// so every stored record holds it; the later "_" members decide what is read back.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Data.h"
#include "core/data/LevelPlayInfoData.h"

namespace Vankit::Core {

class GameLevelData : public Data<GameLevelData> {
public:
    static constexpr const char* kTypeName = "GameLevelData";
    using LevelMap = std::map<std::int32_t, std::shared_ptr<LevelPlayInfoData>>;

    // Properties; every setter saves.
    std::int32_t LoseStreak() const { return _loseStreak; }
    void SetLoseStreak(std::int32_t value);
    std::int32_t WinStreak() const { return _winStreak; }
    void SetWinStreak(std::int32_t value);
    std::int32_t CurrentLevel() const { return _currentLevel; }
    // Also raises LevelUnlocked to the value when it is lower (never lowers it).
    void SetCurrentLevel(std::int32_t value);
    std::int32_t LevelUnlocked() const { return _levelUnlocked; }
    void SetLevelUnlocked(std::int32_t value);
    LevelMap& DictLevelPlayInfoData() { return _dictLevelPlayInfoData; }
    // A map holding a null entry is refused (an error line, nothing stored).
    void SetDictLevelPlayInfoData(LevelMap map);
    // The current level's entry values; the entry is made (and saved) when missing.
    std::int32_t CheckPointIndex();
    void SetCheckPointIndex(std::int32_t value);
    float CompleteTime();
    void SetCompleteTime(float value);
    float CurrentPlayingTime();
    void SetCurrentPlayingTime(float value);
    std::int32_t DeadCount();
    void SetDeadCount(std::int32_t value);

    bool IsHasLevelPlayInfoData(std::int32_t levelId) const;
    // The level's entry; when missing, a new one (counters 0, check point -1) is added and the
    // record saved when asked, else null.
    std::shared_ptr<LevelPlayInfoData> GetLevelPlayInfoData(std::int32_t levelId, bool isCreateIfNotExists);
    // A null entry is refused (an error line, nothing stored).
    void SetLevelPlayInfoData(std::int32_t levelId, std::shared_ptr<LevelPlayInfoData> levelPlayInfoData);
    void RemoveLevelPlayInfoData(std::int32_t levelId);
    void ClearLevelPlayInfoData();

    // Pickups of the current level (its entry made when missing); empty ids are ignored.
    bool IsPickupCollected(std::string_view pickupId);
    void MarkPickupCollected(std::string_view pickupId);
    void ClearCollectedPickups();
    // The live list; changes made to it are saved by the next save of the record.
    std::vector<std::string>& GetCollectedPickupIds();

    // Check-point counters of the current level; missing entries are made in memory by the getters.
    std::int32_t GetCheckPointReplayCount(std::int32_t checkPointIndex);
    void AddCheckPointReplayCount(std::int32_t checkPointIndex);
    std::int32_t GetCheckPointLoseCount(std::int32_t checkPointIndex);
    void AddCheckPointLoseCount(std::int32_t checkPointIndex);
    std::int32_t GetCurrentCheckPointReplayCount();
    void AddCurrentCheckPointReplayCount();
    std::int32_t GetCurrentCheckPointLoseCount();
    void AddCurrentCheckPointLoseCount();

    static void DeclareFields(Engine::Serial::TableBuilder<GameLevelData>& t);
    // A null stored entry is dropped with a warning (the other levels load).
    static bool CheckRead(GameLevelData& record, Engine::Serial::ReadContext& ctx);

private:
    std::shared_ptr<LevelPlayInfoData> CurrentEntry() { return GetLevelPlayInfoData(_currentLevel, true); }
    CheckPointInfoData& CheckPoint(std::int32_t checkPointIndex);
    // Adds the current level's entry when missing, without saving (before a write).
    void EnsureCurrentEntry();
    // The current level's entry for a setter that saves right after (made when missing, without
    // a save of its own: one save per setter).
    LevelPlayInfoData& EntryToChange();
    // The current level's entry as it is (null when missing); no side effects.
    const LevelPlayInfoData* PeekCurrent() const;

    std::int32_t _currentLevel = 1;
    std::int32_t _levelUnlocked = 1;
    std::int32_t _loseStreak = 0;
    std::int32_t _winStreak = 0;
    LevelMap _dictLevelPlayInfoData;
};

}  // namespace Vankit::Core
