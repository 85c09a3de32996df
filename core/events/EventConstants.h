#pragma once
// Event keys. Each constant's text is the key the bus matches exactly. Keys owned by one
// service live with it: ToastEvent (core/toast/ToastEvent.h), AddItemEffectEvent
// (core/ui/AddItemEffectEvent.h), UIEvents::GameMenuEvents (core/ui/UIEvents.h).
#include <string_view>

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

}  // namespace Vankit::Core
