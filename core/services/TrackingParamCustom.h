/*
 * Defines the fixed sets of words used in tracking and ties each enumerator to its text. The enums
 * come first, nested in one struct; the name tables after them repeat every enumerator through a
 * helper macro that turns its spelling into the string. Spelling is therefore data: renaming an
 * enumerator changes the text that is sent. A new value has to be added in both places, in the
 * enum and in its table.
 */
#pragma once
// The game's tracking vocabularies; every value is sent as its name.
#include "engine/core/EnumNames.h"

// Serves purely as a scope and holds no data. The enums are scoped too, which lets `none` appear
// in many of them without a clash and stops a value of one set from being passed where another is
// expected.
struct TrackingParamCustom {
    // A mode's number is also its level id.
    enum class GameModeName : int { none = 0, mode_1 = 1, mode_2 = 2, mode_3 = 3, mode_4 = 4 };
    // Has the same members as Location below but is a separate type, so the two do not convert
    // into each other without a cast.
    enum class LocationStartType : int { none = 0, home = 1, gameplay = 2 };
    // Separates the ways a level can end without a win: `replay`, `game_back_home` and `quit` have
    // their own values and are not folded into `lose`.
    enum class LevelFailedReason : int { none = 0, lose = 1, replay = 2, game_back_home = 3, quit = 4 };
    enum class ItemResourceType : int { none = 0, coin = 1, diamond = 2, skin = 3 };
    // The members are capitalised, unlike those of the other sets, and the text keeps that: the
    // names are "None", "Earn" and "Spend".
    enum class ResourceState : int { None = 0, Earn = 1, Spend = 2 };
    // Values follow from position, so `none` is 0, `spin` is 3 and `victory` is 7. Appending at
    // the end keeps the existing numbers, while inserting in the middle shifts those behind it.
    enum class TypeGetResource : int {
        none, reward_end_level, reward, spin, buy_song, unlock_skin, x2_reward, victory,
    };
    enum class TypeItem : int { none, reward, continuity };
    // Has just the placeholder value, which still gets a name table so that the type can be used
    // like the others.
    enum class Booster : int { none };
    // Numbered by position as well: `btn_close` is 2 and `btn_five_star` is 9. The rating buttons
    // form two groups, one value for one to four stars and another for five.
    enum class ButtonName : int {
        none, btn_setting_home, btn_close, btn_music_setting, btn_sound_setting, btn_vibration_setting,
        btn_back_home, btn_retry_no_internet, btn_one_to_four_star, btn_five_star,
    };
    // The prefixes tell full screens (`menu_`) from popups (`popup_`) and are part of the text.
    enum class ScreenName : int { none, menu_home, menu_gameplay, popup_setting, popup_lose, popup_victory, popup_rate };
    enum class ButtonState : int { none, click, show };
    enum class Location : int { none, home, gameplay };
    enum class SkinType : int { none, skin };
    // `get` is an ordinary enumerator here with the value 3, not an accessor.
    enum class SkinState : int { none, selected, preview, get };
    enum class FeatureName : int { none, loading };
    enum class FeatureState : int { none };
    // The trailing `_n` in three of the names is literal text; nothing here replaces it with a
    // number.
    enum class UserProperties : int {
        none = 0, current_level = 1, current_play_mode = 2, connection_type = 3, active_day_n = 4, win_streak_n = 5,
        lose_streak_n = 6,
    };
    // `none` (0) and `unknown` (4) are different values with different texts, as is `offline` (1),
    // so the three should not be used for one another.
    enum class TypeConnection : int { none = 0, offline = 1, mobile_data = 2, wifi = 3, unknown = 4 };
};

// Builds one table entry from an enum and a member. TPC_NAME(ButtonName, btn_close) gives
// {TrackingParamCustom::ButtonName::btn_close, "btn_close"}, so value and text cannot drift apart.
// It is undefined again after the last table to keep it out of including files.
#define TPC_NAME(E, m) {TrackingParamCustom::E::m, #m}
// The tables stand outside the struct and name each enum in full. They are written by hand, so a
// table has to be extended together with its enum.
ENGINE_ENUM_NAMES(TrackingParamCustom::GameModeName, "GameModeName", TPC_NAME(GameModeName, none),
                  TPC_NAME(GameModeName, mode_1), TPC_NAME(GameModeName, mode_2), TPC_NAME(GameModeName, mode_3),
                  TPC_NAME(GameModeName, mode_4))
ENGINE_ENUM_NAMES(TrackingParamCustom::LocationStartType, "LocationStartType", TPC_NAME(LocationStartType, none),
                  TPC_NAME(LocationStartType, home), TPC_NAME(LocationStartType, gameplay))
ENGINE_ENUM_NAMES(TrackingParamCustom::LevelFailedReason, "LevelFailedReason", TPC_NAME(LevelFailedReason, none),
                  TPC_NAME(LevelFailedReason, lose), TPC_NAME(LevelFailedReason, replay),
                  TPC_NAME(LevelFailedReason, game_back_home), TPC_NAME(LevelFailedReason, quit))
ENGINE_ENUM_NAMES(TrackingParamCustom::ItemResourceType, "ItemResourceType", TPC_NAME(ItemResourceType, none),
                  TPC_NAME(ItemResourceType, coin), TPC_NAME(ItemResourceType, diamond),
                  TPC_NAME(ItemResourceType, skin))
ENGINE_ENUM_NAMES(TrackingParamCustom::ResourceState, "ResourceState", TPC_NAME(ResourceState, None),
                  TPC_NAME(ResourceState, Earn), TPC_NAME(ResourceState, Spend))
ENGINE_ENUM_NAMES(TrackingParamCustom::TypeGetResource, "TypeGetResource", TPC_NAME(TypeGetResource, none),
                  TPC_NAME(TypeGetResource, reward_end_level), TPC_NAME(TypeGetResource, reward),
                  TPC_NAME(TypeGetResource, spin), TPC_NAME(TypeGetResource, buy_song),
                  TPC_NAME(TypeGetResource, unlock_skin), TPC_NAME(TypeGetResource, x2_reward),
                  TPC_NAME(TypeGetResource, victory))
ENGINE_ENUM_NAMES(TrackingParamCustom::TypeItem, "TypeItem", TPC_NAME(TypeItem, none), TPC_NAME(TypeItem, reward),
                  TPC_NAME(TypeItem, continuity))
ENGINE_ENUM_NAMES(TrackingParamCustom::Booster, "Booster", TPC_NAME(Booster, none))
ENGINE_ENUM_NAMES(TrackingParamCustom::ButtonName, "ButtonName", TPC_NAME(ButtonName, none),
                  TPC_NAME(ButtonName, btn_setting_home), TPC_NAME(ButtonName, btn_close),
                  TPC_NAME(ButtonName, btn_music_setting), TPC_NAME(ButtonName, btn_sound_setting),
                  TPC_NAME(ButtonName, btn_vibration_setting), TPC_NAME(ButtonName, btn_back_home),
                  TPC_NAME(ButtonName, btn_retry_no_internet), TPC_NAME(ButtonName, btn_one_to_four_star),
                  TPC_NAME(ButtonName, btn_five_star))
ENGINE_ENUM_NAMES(TrackingParamCustom::ScreenName, "ScreenName", TPC_NAME(ScreenName, none),
                  TPC_NAME(ScreenName, menu_home), TPC_NAME(ScreenName, menu_gameplay),
                  TPC_NAME(ScreenName, popup_setting), TPC_NAME(ScreenName, popup_lose),
                  TPC_NAME(ScreenName, popup_victory), TPC_NAME(ScreenName, popup_rate))
ENGINE_ENUM_NAMES(TrackingParamCustom::ButtonState, "ButtonState", TPC_NAME(ButtonState, none),
                  TPC_NAME(ButtonState, click), TPC_NAME(ButtonState, show))
ENGINE_ENUM_NAMES(TrackingParamCustom::Location, "Location", TPC_NAME(Location, none), TPC_NAME(Location, home),
                  TPC_NAME(Location, gameplay))
ENGINE_ENUM_NAMES(TrackingParamCustom::SkinType, "SkinType", TPC_NAME(SkinType, none), TPC_NAME(SkinType, skin))
ENGINE_ENUM_NAMES(TrackingParamCustom::SkinState, "SkinState", TPC_NAME(SkinState, none),
                  TPC_NAME(SkinState, selected), TPC_NAME(SkinState, preview), TPC_NAME(SkinState, get))
ENGINE_ENUM_NAMES(TrackingParamCustom::FeatureName, "FeatureName", TPC_NAME(FeatureName, none),
                  TPC_NAME(FeatureName, loading))
ENGINE_ENUM_NAMES(TrackingParamCustom::FeatureState, "FeatureState", TPC_NAME(FeatureState, none))
ENGINE_ENUM_NAMES(TrackingParamCustom::UserProperties, "UserProperties", TPC_NAME(UserProperties, none),
                  TPC_NAME(UserProperties, current_level), TPC_NAME(UserProperties, current_play_mode),
                  TPC_NAME(UserProperties, connection_type), TPC_NAME(UserProperties, active_day_n),
                  TPC_NAME(UserProperties, win_streak_n), TPC_NAME(UserProperties, lose_streak_n))
ENGINE_ENUM_NAMES(TrackingParamCustom::TypeConnection, "TypeConnection", TPC_NAME(TypeConnection, none),
                  TPC_NAME(TypeConnection, offline), TPC_NAME(TypeConnection, mobile_data),
                  TPC_NAME(TypeConnection, wifi), TPC_NAME(TypeConnection, unknown))
#undef TPC_NAME
