/*
 * Keeps one shared item per resource type. The value setters look the item up, change it in place
 * through the shared pointer and hand it to SetItemData, which saves the record.
 */
#include "core/data/TimeBasedResourceGameData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace Vankit::Core {

void TimeBasedResourceGameData::SetListTimeResourceData(ItemMap map) {
    // The whole map is checked before the move, so a refused one leaves the stored items as they
    // were.
    for (const auto& [type, item] : map)
        if (!item) {
            Engine::Log::Error("[TimeBasedResourceGameData] SetListTimeResourceData: the item " +
                               Engine::EnumToString(type) + " is null; nothing stored");
            return;
        }
    listItemData = std::move(map);
    Save();
}

std::shared_ptr<ItemConfig::ItemData> TimeBasedResourceGameData::GetItemData(ItemConfig::ItemType itemType,
                                                                             bool isCreateIfNotExists) {
    auto it = listItemData.find(itemType);
    // A null entry counts as missing: it is replaced below, or gives null when creation is off.
    if (it != listItemData.end() && it->second) return it->second;
    if (!isCreateIfNotExists) return nullptr;
    auto item = std::make_shared<ItemConfig::ItemData>();
    item->itemType = itemType;
    item->value = 0;
    item->isUnlimited = false;
    listItemData[itemType] = item;
    Save();
    return item;
}

std::int32_t TimeBasedResourceGameData::GetItemValue(ItemConfig::ItemType itemType, bool createIfNotExists) {
    // Reading can write: with createIfNotExists a missing item is added and saved before its 0 is
    // returned.
    auto item = GetItemData(itemType, createIfNotExists);
    return item ? item->value : 0;
}

void TimeBasedResourceGameData::SetItemValue(ItemConfig::ItemType itemType, std::int32_t value,
                                             bool createIfNotExists) {
    auto item = GetItemData(itemType, createIfNotExists);
    if (!item) return;
    item->value = std::max<std::int32_t>(0, value);
    // The item is already in the map, so this call only saves.
    SetItemData(item);
}

void TimeBasedResourceGameData::AddItemValue(ItemConfig::ItemType itemType, std::int32_t value,
                                             bool createIfNotExists) {
    auto item = GetItemData(itemType, createIfNotExists);
    if (!item) return;
    // With 2147483600 stored, adding 100 gives 2147483700, kept as 2147483647; 5 and -8 give -3,
    // kept as 0.
    const std::int64_t sum = static_cast<std::int64_t>(item->value) + value;
    item->value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    SetItemData(item);
}

void TimeBasedResourceGameData::SetItemData(std::shared_ptr<ItemConfig::ItemData> dataSet) {
    if (!dataSet) {
        Engine::Log::Error("[TimeBasedResourceGameData] SetItemData: the item is null");
        return;
    }
    // For a new type operator[] makes a null slot, which the next line fills. The type is read
    // here, before dataSet is moved from.
    auto& slot = listItemData[dataSet->itemType];
    if (!slot) slot = std::move(dataSet);
    Save();
}

bool TimeBasedResourceGameData::CheckRead(TimeBasedResourceGameData& record, Engine::Serial::ReadContext& ctx) {
    DropNullEntries(record.listItemData, "listItemData", ctx);
    return true;
}

void TimeBasedResourceGameData::DeclareFields(Engine::Serial::TableBuilder<TimeBasedResourceGameData>& t) {
    using R = TimeBasedResourceGameData;
    // These names differ by more than case, so they are not twins and the map is written under
    // both.
    t.Base<Data<TimeBasedResourceGameData>>()
        .Private("listItemData", &R::listItemData)
        .Property("ListTimeResourceData", [](const R& d) -> const ItemMap& { return d.listItemData; });
}

}  // namespace Vankit::Core
