#pragma once
// The regenerating resources of the game (hearts): their kinds, the saved state of one resource,
// and the one text form their times are stored in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/serial/Fwd.h"
#include "engine/time/Clock.h"

namespace Vankit::Core {

class ItemConfig {
public:
    enum class ItemType : std::int32_t { None = 0, Heart = 1 };

    // Saved state of one regenerating resource. The times are local wall-clock times as text
    // (FormatTime); a new item has all four set to the current local time.
    class ItemData {
    public:
        static constexpr const char* kTypeName = "ItemData";

        ItemType itemType = ItemType::None;
        std::int32_t value = 0;
        std::string lastTimeRestore;
        std::string nextTimeRestore;
        bool isUnlimited = false;
        std::string lastTimeUnlimited;
        std::string nextTimeUnlimited;

        ItemData();

        static void DeclareFields(Engine::Serial::TableBuilder<ItemData>& t);
    };

    // Settings of one regenerating resource (overridable remotely).
    class ItemSettingInfo {
    public:
        static constexpr const char* kTypeName = "ItemSettingInfo";

        ItemType itemType = ItemType::None;
        std::string name;
        std::string description;
        bool canUse = true;
        bool canRestoreValue = true;
        bool setFullValueIfNotExists = true;
        std::int32_t maxValue = 0;
        std::int32_t restoreValueOneTime = 0;
        std::int32_t restoreSeconds = 0;

        bool operator==(const ItemSettingInfo&) const = default;
    };

    // "MM/dd/yyyy HH:mm:ss" of a local time (Clock::LocalNow form), whatever the locale.
    static std::string FormatTime(Engine::UtcTime localTime);
    // FormatTime of the engine clock's local time now.
    static std::string NowText();
    // Reads "MM/dd/yyyy HH:mm:ss", then ISO 8601 "yyyy-MM-ddTHH:mm:ss", then "dd/MM/yyyy HH:mm:ss".
    // One-digit fields and fractional seconds are accepted; anything left over is not.
    static std::optional<Engine::UtcTime> ParseTime(std::string_view text);
};

}  // namespace Vankit::Core

ENGINE_ENUM_NAMES(Vankit::Core::ItemConfig::ItemType, "ItemType", {Vankit::Core::ItemConfig::ItemType::None, "None"},
                  {Vankit::Core::ItemConfig::ItemType::Heart, "Heart"})
