/*
 * Fills new items with the current time as text and converts between that text and time points.
 * Writing uses one pattern, while reading tries three in a fixed order.
 */
#include "core/ItemConfig.h"

#include <locale>
#include <sstream>

#include <date/date.h>

#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

ItemConfig::ItemData::ItemData() {
    lastTimeRestore = NowText();
    nextTimeRestore = NowText();
    lastTimeUnlimited = NowText();
    nextTimeUnlimited = NowText();
}

void ItemConfig::ItemData::DeclareFields(Engine::Serial::TableBuilder<ItemData>& t) {
    t.Field("itemType", &ItemData::itemType)
        .Field("value", &ItemData::value)
        .Field("lastTimeRestore", &ItemData::lastTimeRestore)
        .Field("nextTimeRestore", &ItemData::nextTimeRestore)
        .Field("isUnlimited", &ItemData::isUnlimited)
        .Field("lastTimeUnlimited", &ItemData::lastTimeUnlimited)
        .Field("nextTimeUnlimited", &ItemData::nextTimeUnlimited);
}

std::string ItemConfig::FormatTime(Engine::UtcTime localTime) {
    // Dropping the fraction first keeps %S to whole seconds, since the date library prints the
    // decimals of finer time points.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(localTime);
    return date::format(std::locale::classic(), "%m/%d/%Y %H:%M:%S", seconds);
}

std::string ItemConfig::NowText() { return FormatTime(Engine::EngineClock().LocalNow()); }

namespace {
std::optional<Engine::UtcTime> ParseWith(std::string_view text, const char* pattern) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    Engine::UtcTime tp;
    date::from_stream(in, pattern, tp);
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Leftover text rejects the pattern; trailing blanks were skipped just before.
    if (!in.eof()) return std::nullopt;
    return tp;
}
}  // namespace

std::optional<Engine::UtcTime> ItemConfig::ParseTime(std::string_view text) {
    // Order decides ambiguous dates: "03/04/2025 10:00:00" is March 4, while "25/12/2024 08:00:00"
    // fails as month 25 and reaches the day-first pattern.
    for (const char* pattern : {"%m/%d/%Y %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%d/%m/%Y %H:%M:%S"})
        if (auto tp = ParseWith(text, pattern)) return tp;
    return std::nullopt;
}

}  // namespace Vankit::Core
