#pragma once
// Event keys. Each constant's text is the key the bus matches exactly.
#include <string_view>

#include "engine/core/EnumNames.h"

namespace Vankit::Core {

struct EventConstants {
    static constexpr std::string_view UpdateCanvas = "UpdateCanvas";
    static constexpr std::string_view Victory = "Victory";
    static constexpr std::string_view Lose = "Lose";
    static constexpr std::string_view PauseGame = "PauseGame";
    static constexpr std::string_view ResumeGame = "ResumeGame";
    static constexpr std::string_view Dead = "Dead";
    static constexpr std::string_view Revive = "Revive";
    static constexpr std::string_view Mute = "Mute";
    static constexpr std::string_view Unmute = "Unmute";
    // Declared for games; nothing in the SDK sends or hears these.
    static constexpr std::string_view RemoteConfigInit = "RemoteConfig.Init";
    static constexpr std::string_view UpdateData = "UpdateData";
    static constexpr std::string_view StartGame = "StartGame";
    static constexpr std::string_view PlayGame = "PlayGame";
    static constexpr std::string_view EndGame = "EndGame";
    static constexpr std::string_view ReplayGame = "ReplayGame";
    static constexpr std::string_view SkipGame = "SkipGame";
    static constexpr std::string_view UpdateScore = "UpdateScore";
    static constexpr std::string_view UpdateCurrency = "UpdateCurrency";
    static constexpr std::string_view UpdateMusic = "UpdateMusic";
    static constexpr std::string_view UpdateSound = "UpdateSound";
    static constexpr std::string_view UpdateVibration = "UpdateVibration";
    static constexpr std::string_view UpdateSkin = "UpdateSkin";
    static constexpr std::string_view UpdateLanguage = "UpdateLanguage";
};

// Arguments: messages (std::vector<std::string>), ToastItemType, ToastMode.
struct ToastEvent {
    static constexpr std::string_view ShowToast = "Toast";
};

struct AddItemEffectEvent {
    // Argument: the new screen width-to-height ratio (float).
    static constexpr std::string_view UpdateCanvas = "UpdateCanvas";
    // Arguments: AddItemResourceType, value text, spend flag (bool).
    static constexpr std::string_view ShowSpendItemUI = "ShowSpendItemUI";
};

struct TimeBasedResourceEventConstants {
    static constexpr std::string_view UpdateTimeBasedResourceUI = "UpdateTimeBasedResourceUI";
    static constexpr std::string_view BuyTimeBasedResourceUnlimited = "BuyTimeBasedResourceUnlimited";
    static constexpr std::string_view UpdateItemTimeBasedResource = "UpdateItemTimeBasedResource";
};

// Skin events; argument: the item or colour id (int).
struct EventID {
    static constexpr std::string_view UpdateClothes = "UpdateClothes";
    static constexpr std::string_view UpdateHair = "UpdateHair";
    static constexpr std::string_view UpdateClothesColor = "UpdateClothesColor";
    static constexpr std::string_view UpdateHairColor = "UpdateHairColor";
};

namespace UIEvents {
// Enum keys: a member's name is its key text.
enum class GameMenuEvents {
    None = 0,
    UpdateDeadCount = 1,  // int: death count
    UpdateTimePlay = 2,   // text: formatted play time
};
}  // namespace UIEvents

}  // namespace Vankit::Core

ENGINE_ENUM_NAMES(Vankit::Core::UIEvents::GameMenuEvents, "GameMenuEvents",
                  {Vankit::Core::UIEvents::GameMenuEvents::None, "None"},
                  {Vankit::Core::UIEvents::GameMenuEvents::UpdateDeadCount, "UpdateDeadCount"},
                  {Vankit::Core::UIEvents::GameMenuEvents::UpdateTimePlay, "UpdateTimePlay"})
