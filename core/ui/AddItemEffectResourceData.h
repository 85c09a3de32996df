#pragma once
// The icons of each resource kind, a data asset:
//   {"type": "AddItemResourceData", "fields": {"listItemResource": [
//     {"name": "Coin", "type": "Coin", "listIcon": ["coin_world"], "listIconBig": [],
//      "listIconUI": ["coin_ui_0", "coin_ui_1"], "listIconUIBig": [], "detail": ""}]}}
// Icons are sprite ids: listIcon for world icons, listIconUI for UI icons.
#include <string>
#include <vector>

#include "core/ui/AddItemEffectTypes.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

struct AddItemResourceInfo {
    static constexpr const char* kTypeName = "AddItemResourceInfo";

    std::string name;
    AddItemResourceType type = AddItemResourceType::None;
    std::vector<std::string> listIcon;
    std::vector<std::string> listIconBig;
    std::vector<std::string> listIconUI;
    std::vector<std::string> listIconUIBig;
    std::string detail;

    static void DeclareFields(Engine::Serial::TableBuilder<AddItemResourceInfo>& t);
};

class AddItemResourceData {
public:
    static constexpr const char* kTypeName = "AddItemResourceData";

    std::vector<AddItemResourceInfo> listItemResource;

    // The first row of the type; null when there is none.
    const AddItemResourceInfo* GetItemResourceInfo(AddItemResourceType type) const;
    // Index of that row; -1 when there is none.
    int GetIndexItemByType(AddItemResourceType type) const;

    static void DeclareFields(Engine::Serial::TableBuilder<AddItemResourceData>& t);
};

}  // namespace Vankit::UISystem
