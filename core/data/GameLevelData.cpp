/*
 * Tracks progress in a map from level id to shared entries, and answers the current-level members
 * from whichever entry _currentLevel selects. Reads go through CurrentEntry, which may create an
 * entry and save it. Setters go through EntryToChange, which creates it without saving, so the
 * setter's own Save covers both the new entry and the change. PeekCurrent serves the stored
 * properties, which see a const record and cannot create anything, so the before-write hook fills
 * the entry first.
 */
#include "core/data/GameLevelData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Vankit::Core {

namespace {
// The arguments are positional. The twelfth is checkPointIndex, which starts at -1 here although
// the constructor's own default is 0.
std::shared_ptr<LevelPlayInfoData> NewEntry(std::int32_t levelId) {
    return std::make_shared<LevelPlayInfoData>(levelId, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0.0f, 0.0f);
}
}  // namespace

void GameLevelData::SetLoseStreak(std::int32_t value) {
    _loseStreak = value;
    Save();
}

void GameLevelData::SetWinStreak(std::int32_t value) {
    _winStreak = value;
    Save();
}

void GameLevelData::SetCurrentLevel(std::int32_t value) {
    _currentLevel = value;
    // With level 5 unlocked, moving to level 3 leaves 5, and moving to level 7 raises it to 7.
    // Both fields change before the one Save.
    if (_levelUnlocked < value) _levelUnlocked = value;
    Save();
}

// Stores the value as given, so unlike SetCurrentLevel this can lower the unlocked level.
void GameLevelData::SetLevelUnlocked(std::int32_t value) {
    _levelUnlocked = value;
    Save();
}

void GameLevelData::SetDictLevelPlayInfoData(LevelMap map) {
    // The whole map is checked before anything is moved, so a refused map leaves the old one
    // untouched.
    for (const auto& [levelId, entry] : map)
        if (!entry) {
            Engine::Log::Error("[GameLevelData] SetDictLevelPlayInfoData: the entry of level " + std::to_string(levelId) +
                               " is null; nothing stored");
            return;
        }
    // Entries held from the old map stay alive through their shared pointers, but changes to them
    // no longer reach this record unless the new map holds them too.
    _dictLevelPlayInfoData = std::move(map);
    Save();
}

// Not const: reading the value can add the current level's entry and save the record.
std::int32_t GameLevelData::CheckPointIndex() { return CurrentEntry()->checkPointIndex; }
void GameLevelData::SetCheckPointIndex(std::int32_t value) {
    EntryToChange().checkPointIndex = value;
    Save();
}
float GameLevelData::CompleteTime() { return CurrentEntry()->completeTime; }
void GameLevelData::SetCompleteTime(float value) {
    EntryToChange().completeTime = value;
    Save();
}
float GameLevelData::CurrentPlayingTime() { return CurrentEntry()->currentPlayingTime; }
void GameLevelData::SetCurrentPlayingTime(float value) {
    EntryToChange().currentPlayingTime = value;
    Save();
}
std::int32_t GameLevelData::DeadCount() { return CurrentEntry()->deadCount; }
void GameLevelData::SetDeadCount(std::int32_t value) {
    EntryToChange().deadCount = value;
    Save();
}

bool GameLevelData::IsHasLevelPlayInfoData(std::int32_t levelId) const {
    return _dictLevelPlayInfoData.count(levelId) > 0;
}

std::shared_ptr<LevelPlayInfoData> GameLevelData::GetLevelPlayInfoData(std::int32_t levelId,
                                                                       bool isCreateIfNotExists) {
    auto it = _dictLevelPlayInfoData.find(levelId);
    // A slot holding null counts as missing. The map is handed out by mutable reference, so such a
    // slot can exist; when creation is asked for, it is overwritten below.
    if (it != _dictLevelPlayInfoData.end() && it->second) return it->second;
    if (!isCreateIfNotExists) return nullptr;
    auto entry = NewEntry(levelId);
    _dictLevelPlayInfoData[levelId] = entry;
    Save();
    return entry;
}

void GameLevelData::SetLevelPlayInfoData(std::int32_t levelId, std::shared_ptr<LevelPlayInfoData> levelPlayInfoData) {
    if (!levelPlayInfoData) {
        Engine::Log::Error("[GameLevelData] SetLevelPlayInfoData: the entry of level " + std::to_string(levelId) +
                           " is null; nothing stored");
        return;
    }
    _dictLevelPlayInfoData[levelId] = std::move(levelPlayInfoData);
    Save();
}

void GameLevelData::RemoveLevelPlayInfoData(std::int32_t levelId) {
    // Removing an unknown level changes nothing and skips the save.
    if (_dictLevelPlayInfoData.erase(levelId) == 0) return;
    Save();
}

void GameLevelData::ClearLevelPlayInfoData() {
    // The before-write hook puts a fresh entry for the current level back before the record is
    // written.
    _dictLevelPlayInfoData.clear();
    Save();
}

bool GameLevelData::IsPickupCollected(std::string_view pickupId) {
    if (pickupId.empty()) return false;
    // The returned shared pointer is a temporary, but the map's own copy keeps the entry, and so
    // this reference, alive.
    const auto& ids = CurrentEntry()->collectedPickupIds;
    return std::find(ids.begin(), ids.end(), pickupId) != ids.end();
}

void GameLevelData::MarkPickupCollected(std::string_view pickupId) {
    if (pickupId.empty()) return;
    auto& ids = EntryToChange().collectedPickupIds;
    // A duplicate returns without a save. An entry just created has an empty list and cannot take
    // this path, so it is always saved below.
    if (std::find(ids.begin(), ids.end(), pickupId) != ids.end()) return;
    ids.emplace_back(pickupId);
    Save();
}

void GameLevelData::ClearCollectedPickups() {
    // CurrentEntry saves an entry it has to create, so the early return below leaves nothing
    // unsaved.
    auto& ids = CurrentEntry()->collectedPickupIds;
    if (ids.empty()) return;
    ids.clear();
    Save();
}

std::vector<std::string>& GameLevelData::GetCollectedPickupIds() { return CurrentEntry()->collectedPickupIds; }

// The reference points into the entry's vector, so use it before another check point is added,
// which may move the elements.
CheckPointInfoData& GameLevelData::CheckPoint(std::int32_t checkPointIndex) {
    return *CurrentEntry()->GetCheckPointInfo(checkPointIndex, true);
}

// A check point not seen before gets an entry with replay count 1, so this returns 1 for it, while
// the lose count starts at 0.
std::int32_t GameLevelData::GetCheckPointReplayCount(std::int32_t checkPointIndex) {
    return CheckPoint(checkPointIndex).replayCount;
}

void GameLevelData::AddCheckPointReplayCount(std::int32_t checkPointIndex) {
    // For a missing check point the entry is made with 1 and then raised, so the first call leaves
    // 2.
    EntryToChange().GetCheckPointInfo(checkPointIndex, true)->replayCount += 1;
    Save();
}

std::int32_t GameLevelData::GetCheckPointLoseCount(std::int32_t checkPointIndex) {
    return CheckPoint(checkPointIndex).loseCount;
}

void GameLevelData::AddCheckPointLoseCount(std::int32_t checkPointIndex) {
    EntryToChange().GetCheckPointInfo(checkPointIndex, true)->loseCount += 1;
    Save();
}

// In a new level entry the index is -1, so until a check point is set these four methods use the
// counters filed under -1.
std::int32_t GameLevelData::GetCurrentCheckPointReplayCount() { return GetCheckPointReplayCount(CheckPointIndex()); }
void GameLevelData::AddCurrentCheckPointReplayCount() { AddCheckPointReplayCount(CheckPointIndex()); }
std::int32_t GameLevelData::GetCurrentCheckPointLoseCount() { return GetCheckPointLoseCount(CheckPointIndex()); }
void GameLevelData::AddCurrentCheckPointLoseCount() { AddCheckPointLoseCount(CheckPointIndex()); }

void GameLevelData::EnsureCurrentEntry() {
    // Indexing inserts a null slot when the level is absent, so the one test below handles both an
    // absent level and a null entry.
    auto& entry = _dictLevelPlayInfoData[_currentLevel];
    if (!entry) entry = NewEntry(_currentLevel);
}

LevelPlayInfoData& GameLevelData::EntryToChange() {
    EnsureCurrentEntry();
    return *_dictLevelPlayInfoData[_currentLevel];
}

const LevelPlayInfoData* GameLevelData::PeekCurrent() const {
    // Uses find because indexing would insert a slot and is not allowed on a const map. The result
    // is also null when the slot itself holds null.
    auto it = _dictLevelPlayInfoData.find(_currentLevel);
    return it == _dictLevelPlayInfoData.end() ? nullptr : it->second.get();
}

bool GameLevelData::CheckRead(GameLevelData& record, Engine::Serial::ReadContext& ctx) {
    DropNullEntries(record._dictLevelPlayInfoData, "_dictLevelPlayInfoData", ctx);
    return true;
}

void GameLevelData::DeclareFields(Engine::Serial::TableBuilder<GameLevelData>& t) {
    using G = GameLevelData;
    // The current-level properties fall back to the values a new entry starts with, -1 for the
    // check point and 0 for the rest, so a record without the entry can still be described.
    t.Base<Data<GameLevelData>>()
        .Private("_currentLevel", &G::_currentLevel)
        .Private("_levelUnlocked", &G::_levelUnlocked)
        .Private("_loseStreak", &G::_loseStreak)
        .Private("_winStreak", &G::_winStreak)
        .Private("_dictLevelPlayInfoData", &G::_dictLevelPlayInfoData)
        .Property("LoseStreak", [](const G& d) { return d._loseStreak; })
        .Property("WinStreak", [](const G& d) { return d._winStreak; })
        .Property("CurrentLevel", [](const G& d) { return d._currentLevel; })
        .Property("LevelUnlocked", [](const G& d) { return d._levelUnlocked; })
        .Property("DictLevelPlayInfoData", [](const G& d) -> const LevelMap& { return d._dictLevelPlayInfoData; })
        // Members 8 to 11 read the entry that the before-write hook made sure of.
        .Property("CheckPointIndex",
                  [](const G& d) { return d.PeekCurrent() ? d.PeekCurrent()->checkPointIndex : std::int32_t{-1}; })
        .Property("CompleteTime", [](const G& d) { return d.PeekCurrent() ? d.PeekCurrent()->completeTime : 0.0f; })
        .Property("CurrentPlayingTime",
                  [](const G& d) { return d.PeekCurrent() ? d.PeekCurrent()->currentPlayingTime : 0.0f; })
        .Property("DeadCount", [](const G& d) { return d.PeekCurrent() ? d.PeekCurrent()->deadCount : std::int32_t{0}; })
        .BeforeWrite([](G& d) { d.EnsureCurrentEntry(); });
}

}  // namespace Vankit::Core
