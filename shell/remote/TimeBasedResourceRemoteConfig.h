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

    class RemoteItemSettingInfo {
    public:
        static constexpr const char* kTypeName = "RemoteItemSettingInfo";
        using ItemType = Vankit::Core::ItemConfig::ItemType;

        ItemType itemType = ItemType::None;
        std::string name;
        std::string description;
        bool canUse = true;
        bool canRestoreValue = true;
        bool setFullValueIfNotExists = true;
        std::int32_t maxValue = 0;
        std::int32_t restoreValueOneTime = 0;
        std::int32_t restoreSeconds = 0;

        Vankit::Core::ItemConfig::ItemSettingInfo ToItemSettingInfo() const;
        static RemoteItemSettingInfo FromItemSettingInfo(const Vankit::Core::ItemConfig::ItemSettingInfo& source);
        static void DeclareFields(Engine::Serial::TableBuilder<RemoteItemSettingInfo>& t);
    };

    std::vector<RemoteItemSettingInfo> listItemSettingInfo;

    static void DeclareFields(Engine::Serial::TableBuilder<TimeBasedResourceRemoteConfig>& t) {
        t.Field("listItemSettingInfo", &TimeBasedResourceRemoteConfig::listItemSettingInfo);
    }
};

}  // namespace Palewick
