/*
 * Gives each screen's buttons their event numbers and attaches printable names to them. A button
 * stores one of these values as a plain int, put there by UIButton::SetClickEvent or by scene
 * data, and on a click sends it as a decimal string. The enumeration type is lost on the way, so
 * only the number tells screens apart, and nonzero values must stay unique across all the
 * enumerations here. The name tables at the end repeat every member and must be kept in step with
 * the declarations.
 */
#pragma once
// Click-event numbers of the screens' buttons (one enumeration per screen, each from a block
// of its own) and the in-level menu's bus keys (GameMenuEvents, sent by member name).
#include "engine/core/EnumNames.h"

namespace Vankit::UISystem {

// None is 0 in each enumeration, the value for which UIButton::DispatchEvent sends nothing.
// Existing numbers may be stored in scenes through the serialized onClickEvent field, so
// renumbering a member would silently redirect or disconnect those buttons; add new members with
// unused numbers instead.
struct UIEvents {
    // Sound here travels as "1001", while Sound in the in-game settings popup travels as "2001",
    // so a listener for one does not hear the other.
    enum class PopupSettingHomeEvents { None = 0, Close = 1000, Sound = 1001, Vibrate = 1002, Consent = 1003 };
    // Has the same first four actions as the home version at an offset of 1000, then Replay and
    // Home, which exist only here.
    enum class PopupSettingInGameEvents { None = 0, Close = 2000, Sound = 2001, Vibrate = 2002, Consent = 2003, Replay = 2004, Home = 2005 };
    // No member has 3003, so Heart is 3004. Values are written out because counting on from the
    // previous member would give a different number.
    enum class PopupLevelFailedEvents { None = 0, Close = 3000, PlayOn = 3001, GiveUp = 3002, Heart = 3004 };
    enum class PopupRefillHeartEvents { None = 0, Close = 4000, FreeRefill = 4001 };
    // The values jump from 5002 to 5005; Play must keep its explicit number.
    enum class MenuHomeEvents { None = 0, Settings = 5000, HeartPlus = 5001, GoldPlus = 5002, Play = 5005 };
    // Numbering starts at 6001 here, not at the round 6000 as in the blocks above.
    enum class NavigationBarEvents { None = 0, TabHome = 6001, TabLocked = 6002 };
    // The three boosters are consecutive, 7001 to 7003, in order of their names.
    enum class MenuInGameEvents { None = 0, Settings = 7000, Booster1 = 7001, Booster2 = 7002, Booster3 = 7003, Heart = 7004 };
    // PlayOn is 8002 here and 3001 in the level failed popup: the same name but two separate
    // events, so code handling both popups must listen for both.
    enum class PopupGiveUpEvents { None = 0, Close = 8000, Retry = 8001, PlayOn = 8002 };
    // Heart appears in three enumerations, as 3004, 7004 and 9001; always qualify it with the
    // enumeration meant.
    enum class PopupLevelFailedNoHeartEvents { None = 0, TryAgain = 9000, Heart = 9001 };
    enum class PopupLevelWinEvents { None = 0, CoinBonus = 10010, Coin = 10011 };
    // These are sent by member name, so renaming a member changes its bus key, while its number
    // plays no part in the key.
    enum class GameMenuEvents { None = 0, UpdateDeadCount = 1, UpdateTimePlay = 2 };
};

using GameMenuEvents = UIEvents::GameMenuEvents;

}  // namespace Vankit::UISystem

// The tables stand outside the namespace and therefore spell every name in full. Each one pairs
// the members of a single enumeration with strings equal to their identifiers. A member added
// above needs a row here as well, and a renamed one needs its string changed to match. Names such
// as "Close" and "None" recur between tables, so a name identifies a value only together with its
// enumeration.
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupSettingHomeEvents, "PopupSettingHomeEvents",
                  {Vankit::UISystem::UIEvents::PopupSettingHomeEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupSettingHomeEvents::Close, "Close"},
                  {Vankit::UISystem::UIEvents::PopupSettingHomeEvents::Sound, "Sound"},
                  {Vankit::UISystem::UIEvents::PopupSettingHomeEvents::Vibrate, "Vibrate"},
                  {Vankit::UISystem::UIEvents::PopupSettingHomeEvents::Consent, "Consent"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupSettingInGameEvents, "PopupSettingInGameEvents",
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Close, "Close"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Sound, "Sound"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Vibrate, "Vibrate"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Consent, "Consent"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Replay, "Replay"},
                  {Vankit::UISystem::UIEvents::PopupSettingInGameEvents::Home, "Home"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupLevelFailedEvents, "PopupLevelFailedEvents",
                  {Vankit::UISystem::UIEvents::PopupLevelFailedEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedEvents::Close, "Close"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedEvents::PlayOn, "PlayOn"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedEvents::GiveUp, "GiveUp"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedEvents::Heart, "Heart"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupRefillHeartEvents, "PopupRefillHeartEvents",
                  {Vankit::UISystem::UIEvents::PopupRefillHeartEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupRefillHeartEvents::Close, "Close"},
                  {Vankit::UISystem::UIEvents::PopupRefillHeartEvents::FreeRefill, "FreeRefill"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::MenuHomeEvents, "MenuHomeEvents",
                  {Vankit::UISystem::UIEvents::MenuHomeEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::MenuHomeEvents::Settings, "Settings"},
                  {Vankit::UISystem::UIEvents::MenuHomeEvents::HeartPlus, "HeartPlus"},
                  {Vankit::UISystem::UIEvents::MenuHomeEvents::GoldPlus, "GoldPlus"},
                  {Vankit::UISystem::UIEvents::MenuHomeEvents::Play, "Play"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::NavigationBarEvents, "NavigationBarEvents",
                  {Vankit::UISystem::UIEvents::NavigationBarEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::NavigationBarEvents::TabHome, "TabHome"},
                  {Vankit::UISystem::UIEvents::NavigationBarEvents::TabLocked, "TabLocked"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::MenuInGameEvents, "MenuInGameEvents",
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::Settings, "Settings"},
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::Booster1, "Booster1"},
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::Booster2, "Booster2"},
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::Booster3, "Booster3"},
                  {Vankit::UISystem::UIEvents::MenuInGameEvents::Heart, "Heart"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupGiveUpEvents, "PopupGiveUpEvents",
                  {Vankit::UISystem::UIEvents::PopupGiveUpEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupGiveUpEvents::Close, "Close"},
                  {Vankit::UISystem::UIEvents::PopupGiveUpEvents::Retry, "Retry"},
                  {Vankit::UISystem::UIEvents::PopupGiveUpEvents::PlayOn, "PlayOn"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupLevelFailedNoHeartEvents, "PopupLevelFailedNoHeartEvents",
                  {Vankit::UISystem::UIEvents::PopupLevelFailedNoHeartEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedNoHeartEvents::TryAgain, "TryAgain"},
                  {Vankit::UISystem::UIEvents::PopupLevelFailedNoHeartEvents::Heart, "Heart"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::PopupLevelWinEvents, "PopupLevelWinEvents",
                  {Vankit::UISystem::UIEvents::PopupLevelWinEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::PopupLevelWinEvents::CoinBonus, "CoinBonus"},
                  {Vankit::UISystem::UIEvents::PopupLevelWinEvents::Coin, "Coin"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIEvents::GameMenuEvents, "GameMenuEvents",
                  {Vankit::UISystem::UIEvents::GameMenuEvents::None, "None"},
                  {Vankit::UISystem::UIEvents::GameMenuEvents::UpdateDeadCount, "UpdateDeadCount"},
                  {Vankit::UISystem::UIEvents::GameMenuEvents::UpdateTimePlay, "UpdateTimePlay"})
