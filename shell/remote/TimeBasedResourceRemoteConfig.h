/*
 * Holds a remote list of item settings and converts entries to and from the core ItemSettingInfo,
 * which lets the remote type carry its own field table.
 */
#pragma once
// Remote overrides of the time-based resource item settings.
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "core/ItemConfig.h"

namespace Palewick {

class TimeBasedResourceRemoteConfig : public Vankit::Remote::RemoteConfig<TimeBasedResourceRemoteConfig> {
public:
    static constexpr const char* kTypeName = "TimeBasedResourceRemoteConfig";

    // The remote form of an item's settings: the same nine fields.
    class RemoteItemSettingInfo : public Vankit::Core::ItemConfig::ItemSettingInfo {
    public:
        static constexpr const char* kTypeName = "RemoteItemSettingInfo";

        // Copies out the base part alone; the derived class adds no data members, so nothing is
        // lost.
        Vankit::Core::ItemConfig::ItemSettingInfo ToItemSettingInfo() const { return *this; }
        static RemoteItemSettingInfo FromItemSettingInfo(const Vankit::Core::ItemConfig::ItemSettingInfo& source) {
            RemoteItemSettingInfo out;
            // Assigns through a base reference because a base object can't be assigned to the
            // derived type directly; all of out's data comes from source.
            static_cast<Vankit::Core::ItemConfig::ItemSettingInfo&>(out) = source;
            return out;
        }
        static void DeclareFields(Engine::Serial::TableBuilder<RemoteItemSettingInfo>& t);
    };

    std::vector<RemoteItemSettingInfo> listItemSettingInfo;

    static void DeclareFields(Engine::Serial::TableBuilder<TimeBasedResourceRemoteConfig>& t) {
        t.Field("listItemSettingInfo", &TimeBasedResourceRemoteConfig::listItemSettingInfo);
    }
};

}  // namespace Palewick
