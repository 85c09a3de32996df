/*
 * Keeps a few flags and a day counter, and saves the record after each change. The counter works
 * from text: the stored day is parsed into a calendar day, compared with today's local date and
 * written back in the same form. FormatDay and ParseDay therefore have to agree on that form, or
 * each check would reset the count.
 */
#include "core/data/GameData.h"

#include <limits>
#include <locale>

namespace Vankit::Core {

void GameData::SetFirstOpen(bool value) {
    firstOpen = value;
    Save();
}

void GameData::SetFirstPlay(bool value) {
    firstPlay = value;
    Save();
}

void GameData::SetActiveDayN(std::int32_t value) {
    activeDayN = value;
    Save();
}

void GameData::SetLastActiveDay(std::string value) {
    lastActiveDay = std::move(value);
    Save();
}

void GameData::SetIsRated(bool value) {
    isRated = value;
    Save();
}

std::string GameData::FormatDay(date::sys_days day) {
    return date::format(std::locale::classic(), "%d/%m/%Y", day);
}

std::optional<date::sys_days> GameData::ParseDay(std::string_view text) {
    // The length is tested first, so the fixed positions read below are always inside the text.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int d = 0, m = 0, y = 0;
    if (!number(0, 2, d) || !number(3, 2, m) || !number(6, 4, y)) return std::nullopt;
    const date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(m)},
                                   date::day{static_cast<unsigned>(d)}};
    // The calendar check refuses dates such as 31/02/2024. Year 0 passes that check in the date
    // library, so it is refused separately.
    if (!ymd.ok() || y < 1) return std::nullopt;
    return date::sys_days{ymd};
}

void GameData::CheckAndUpdateActiveDay() {
    const auto today = std::chrono::floor<date::days>(Engine::EngineClock().LocalNow());
    const std::string todayText = FormatDay(today);
    const auto last = ParseDay(lastActiveDay);
    if (!last) {
        activeDayN = 0;
    } else if (today > *last) {
        // Stops at the largest value, because signed overflow is undefined.
        if (activeDayN < std::numeric_limits<std::int32_t>::max()) activeDayN += 1;
    } else {
        // With the clock set back, the later stored day stays, so days already counted are not
        // counted again.
        return;
    }
    lastActiveDay = todayText;
    Save();
}

void GameData::DeclareFields(Engine::Serial::TableBuilder<GameData>& t) {
    using G = GameData;
    t.Base<Data<GameData>>()
        .Private("firstOpen", &G::firstOpen)
        .Private("firstPlay", &G::firstPlay)
        .Private("activeDayN", &G::activeDayN)
        .Private("lastActiveDay", &G::lastActiveDay)
        .Private("isRated", &G::isRated)
        .Property("FirstOpen", [](const G& d) { return d.firstOpen; })
        .Property("FirstPlay", [](const G& d) { return d.firstPlay; })
        .Property("ActiveDayN", [](const G& d) { return d.activeDayN; })
        .Property("LastActiveDay", [](const G& d) -> const std::string& { return d.lastActiveDay; })
        .Property("IsRated", [](const G& d) { return d.isRated; });
}

}  // namespace Vankit::Core
