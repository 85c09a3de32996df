/*
 * Keeps the debug counters behind the save store's tracking calls. Both trackers get their entry
 * from StatsOf, which adds it on first use, so StatsMap gains a type once it is first tracked.
 */
#include "core/data/DataMonitorInfo.h"

#include "core/ItemConfig.h"
#include "engine/core/Format.h"

namespace Vankit::Core {

MonitoredScript::MonitoredScript() : LastModifiedTime(ItemConfig::NowText()) {}

DataStats& DataMonitorInfo::StatsOf(const std::string& typeName) {
    auto it = StatsMap.find(typeName);
    if (it == StatsMap.end()) {
        DataStats stats;
        stats.TypeName = typeName;
        // Map entries stay where they are when others are added, so the reference returned below
        // remains usable while a tracker fills it in.
        it = StatsMap.emplace(typeName, std::move(stats)).first;
    }
    return it->second;
}

void DataMonitorInfo::TrackSave(const std::string& typeName, std::int64_t lastSavedTicks) {
    DataStats& stats = StatsOf(typeName);
    Vankit::Logger::VLogger::LogInfo(
        Engine::Format("TrackSave: typeName: {0}-lastSavedTicks: {1}", typeName, lastSavedTicks), "default");
    stats.SaveCount += 1;
    stats.LastSavedTime = ItemConfig::NowText();
    stats.LastSavedTicks = lastSavedTicks;
}

void DataMonitorInfo::TrackLoad(const std::string& typeName) {
    DataStats& stats = StatsOf(typeName);
    Vankit::Logger::VLogger::LogInfo("TrackLoad: typeName: " + typeName, "default");
    stats.LoadCount += 1;
    stats.LastLoadedTime = ItemConfig::NowText();
}

}  // namespace Vankit::Core
