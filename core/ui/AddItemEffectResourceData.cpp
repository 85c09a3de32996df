/*
 * Declares the serialised fields of the icon table and finds a resource kind's row by linear
 * search. The row lookup goes through the index lookup, so both agree when a type occurs twice.
 */
#include "core/ui/AddItemEffectResourceData.h"

#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

void AddItemResourceInfo::DeclareFields(Engine::Serial::TableBuilder<AddItemResourceInfo>& t) {
    t.Field("name", &AddItemResourceInfo::name)
        .Field("type", &AddItemResourceInfo::type)
        .Field("listIcon", &AddItemResourceInfo::listIcon)
        .Field("listIconBig", &AddItemResourceInfo::listIconBig)
        .Field("listIconUI", &AddItemResourceInfo::listIconUI)
        .Field("listIconUIBig", &AddItemResourceInfo::listIconUIBig)
        .Field("detail", &AddItemResourceInfo::detail);
}

void AddItemResourceData::DeclareFields(Engine::Serial::TableBuilder<AddItemResourceData>& t) {
    t.Field("listItemResource", &AddItemResourceData::listItemResource);
}

const AddItemResourceInfo* AddItemResourceData::GetItemResourceInfo(AddItemResourceType type) const {
    const int i = GetIndexItemByType(type);
    // The pointer leads into listItemResource itself, so adding or removing rows can leave it
    // dangling. The -1 is tested before the cast, which would turn it into a huge index.
    return i < 0 ? nullptr : &listItemResource[static_cast<std::size_t>(i)];
}

int AddItemResourceData::GetIndexItemByType(AddItemResourceType type) const {
    for (std::size_t i = 0; i < listItemResource.size(); ++i)
        if (listItemResource[i].type == type) return static_cast<int>(i);
    return -1;
}

}  // namespace Vankit::UISystem
