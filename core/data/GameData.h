#pragma once
// General game flags: first open, first play, the active-day counter and the rated flag.
// Stored members: LastSavedTime, IsDirty, Key, FirstOpen, FirstPlay, ActiveDayN, LastActiveDay, IsRated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

#include "core/data/Data.h"

namespace Vankit::Core {

class GameData : public Data<GameData> {
public:
    static constexpr const char* kTypeName = "GameData";

    // Every setter saves.
    bool FirstOpen() const { return firstOpen; }
    void SetFirstOpen(bool value);
    bool FirstPlay() const { return firstPlay; }
    void SetFirstPlay(bool value);
    std::int32_t ActiveDayN() const { return activeDayN; }
    void SetActiveDayN(std::int32_t value);
    // A day as "dd/MM/yyyy".
    const std::string& LastActiveDay() const { return lastActiveDay; }
    void SetLastActiveDay(std::string value);
    bool IsRated() const { return isRated; }
    void SetIsRated(bool value);

    // Counts the distinct local days on which the game started: 0 on the first day, +1 on each
    // later day (however many passed), unchanged (and not saved) on the same or an earlier day;
    // a stored day in any other form resets the count to 0.
    void CheckAndUpdateActiveDay();

    // "dd/MM/yyyy" of a local day, Gregorian and fixed whatever the locale.
    static std::string FormatDay(date::sys_days day);
    // Reads exactly "dd/MM/yyyy" (two-digit day and month, four-digit year) of a valid date.
    static std::optional<date::sys_days> ParseDay(std::string_view text);

    static void DeclareFields(Engine::Serial::TableBuilder<GameData>& t);

private:
    bool firstOpen = false;
    bool firstPlay = false;
    std::int32_t activeDayN = 0;
    std::string lastActiveDay;
    bool isRated = false;
};

}  // namespace Vankit::Core
