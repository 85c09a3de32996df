/*
 * Builds the serial table for an item's remote settings, naming nine members that
 * RemoteItemSettingInfo inherits from ItemSettingInfo; a setting added to the base needs its own
 * line here to be serialized.
 */
#include "shell/remote/TimeBasedResourceRemoteConfig.h"

namespace Palewick {

using Info = TimeBasedResourceRemoteConfig::RemoteItemSettingInfo;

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
