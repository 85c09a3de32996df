#pragma once
// Debug counters of the save store: saves and loads per record type (filled in debug mode).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/base/Singleton.h"

namespace Vankit::Core {

struct DataStats {
    std::string TypeName;
    std::int32_t SaveCount = 0;
    std::int32_t LoadCount = 0;
    std::string LastSavedTime;   // local time text of the last save
    std::string LastLoadedTime;  // local time text of the last load
    std::int64_t LastSavedTicks = 0;
};

// A declared entry that nothing creates.
struct MonitoredScript {
    std::string TypeName;
    std::string LastModifiedTime;  // the local time when made
    bool IsActive = true;
    MonitoredScript();
};

class DataMonitorInfo : public Singleton<DataMonitorInfo> {
public:
    std::vector<std::string> MonitoredScripts;  // never filled
    std::map<std::string, DataStats> StatsMap;

    void TrackSave(const std::string& typeName, std::int64_t lastSavedTicks);
    void TrackLoad(const std::string& typeName);

private:
    DataStats& StatsOf(const std::string& typeName);
};

}  // namespace Vankit::Core
