#pragma once
// Saved state of the regenerating resources (hearts), one item per kind.
// Stored members: LastSavedTime, IsDirty, ListTimeResourceData, Key, listItemData (the map twice;
// the later one decides when read).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/ItemConfig.h"
#include "core/data/Data.h"

namespace Vankit::Core {

class TimeBasedResourceGameData : public Data<TimeBasedResourceGameData> {
public:
    static constexpr const char* kTypeName = "TimeBasedResourceGameData";
    using ItemMap = std::map<ItemConfig::ItemType, std::shared_ptr<ItemConfig::ItemData>>;

    // The live map; the setter replaces it and saves (a map holding a null item is refused with
    // an error line, nothing stored).
    ItemMap& ListTimeResourceData() { return listItemData; }
    void SetListTimeResourceData(ItemMap map);

    // The stored item (the live object); when missing, a new item of that type (value 0, times
    // now) is added and the record saved when asked, else null.
    std::shared_ptr<ItemConfig::ItemData> GetItemData(ItemConfig::ItemType itemType, bool isCreateIfNotExists);
    // The item's value, or 0 when there is none.
    std::int32_t GetItemValue(ItemConfig::ItemType itemType, bool createIfNotExists);
    // Stores max(0, value) in the item (made when asked) and saves; nothing without an item.
    void SetItemValue(ItemConfig::ItemType itemType, std::int32_t value, bool createIfNotExists);
    // Adds in 64 bits and stores the sum clamped to 0..2147483647; nothing without an item.
    void AddItemValue(ItemConfig::ItemType itemType, std::int32_t value, bool createIfNotExists);
    // Adds the item under its type when that type has none (a stored item stays); saves either way.
    void SetItemData(std::shared_ptr<ItemConfig::ItemData> dataSet);

    static void DeclareFields(Engine::Serial::TableBuilder<TimeBasedResourceGameData>& t);
    // A null stored item is dropped with a warning (the other items load).
    static bool CheckRead(TimeBasedResourceGameData& record, Engine::Serial::ReadContext& ctx);

private:
    ItemMap listItemData;
};

}  // namespace Vankit::Core
