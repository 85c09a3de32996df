#include "shell/remote/TimeBasedResourceRemoteConfig.h"

namespace Palewick {

using Info = TimeBasedResourceRemoteConfig::RemoteItemSettingInfo;

Vankit::Core::ItemConfig::ItemSettingInfo Info::ToItemSettingInfo() const {
    Vankit::Core::ItemConfig::ItemSettingInfo out;
    out.itemType = itemType;
    out.name = name;
    out.description = description;
    out.canUse = canUse;
    out.canRestoreValue = canRestoreValue;
    out.setFullValueIfNotExists = setFullValueIfNotExists;
    out.maxValue = maxValue;
    out.restoreValueOneTime = restoreValueOneTime;
    out.restoreSeconds = restoreSeconds;
    return out;
}

Info Info::FromItemSettingInfo(const Vankit::Core::ItemConfig::ItemSettingInfo& source) {
    Info out;
    out.itemType = source.itemType;
    out.name = source.name;
    out.description = source.description;
    out.canUse = source.canUse;
    out.canRestoreValue = source.canRestoreValue;
    out.setFullValueIfNotExists = source.setFullValueIfNotExists;
    out.maxValue = source.maxValue;
    out.restoreValueOneTime = source.restoreValueOneTime;
    out.restoreSeconds = source.restoreSeconds;
    return out;
}

void Info::DeclareFields(Engine::Serial::TableBuilder<Info>& t) {
    t.Field("itemType", &Info::itemType)
        .Field("name", &Info::name)
        .Field("description", &Info::description)
        .Field("canUse", &Info::canUse)
        .Field("canRestoreValue", &Info::canRestoreValue)
        .Field("setFullValueIfNotExists", &Info::setFullValueIfNotExists)
        .Field("maxValue", &Info::maxValue)
        .Field("restoreValueOneTime", &Info::restoreValueOneTime)
        .Field("restoreSeconds", &Info::restoreSeconds);
}

}  // namespace Palewick
