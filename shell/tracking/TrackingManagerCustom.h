/*
 * Offers static calls alone, so callers need no instance, and the single piece of state declared
 * here is LocationStart. Level, play locations and the current screen belong to the tracking
 * manager. Extras are added after the fixed pairs, so an extra that reuses a fixed key keeps the
 * whole event from being sent.
 */
#pragma once
// The game's event builder: level, resource, screen, skin, feature and cross-promotion events
// with their fixed parameter sets, sent through the tracking manager, and the game's user
// properties. Registered as the level-tracking port (Register), so the level run reaches it.
#include <string>

#include "analytics/TrackingTypes.h"
#include "core/services/ILevelTracking.h"
#include "core/services/TrackingParamCustom.h"

class TrackingManagerCustom {
public:
    using P = TrackingParamCustom;
    using Extra = Vankit::Analytics::TrackingPairs;

    // Starts as none and returns to none through the reset callback that Register installs. No
    // event built by this class sends it; it is kept for readers, including those that come
    // through the port.
    static inline P::LocationStartType LocationStart = P::LocationStartType::none;

    // Registers the port; a process reset clears it.
    static void Register();

    // Reads the level from the tracking manager, so the manager's Level has to be set first.
    static void TrackingLevelStart(P::GameModeName mode, const Extra& extra = {});
    static void TrackingLevelStartGame(int level, P::GameModeName mode, int playIndex, int loseIndex);
    static void TrackingLevelEnd(P::GameModeName mode, bool success, P::LevelFailedReason reason, const Extra& extra = {});
    // The reason and loseBy arguments are used on failure alone.
    static void TrackingLevelEndGame(int level, P::GameModeName mode, P::LevelFailedReason reason, bool success,
                                     int playIndex, int loseIndex, float durationPlay, const std::string& loseBy);
    // Picks the source or the sink event from the state; the two calls below can be used directly
    // when the direction is known.
    static void TrackingResource(P::ResourceState state, P::ItemResourceType resource, int amount, int balance,
                                 P::TypeGetResource source, P::TypeItem item, P::Booster booster, P::GameModeName mode,
                                 const Extra& extra = {});
    static void TrackingResourceSource(P::ItemResourceType resource, int amount, int balance, P::TypeGetResource source,
                                       P::TypeItem item, P::Booster booster, P::GameModeName mode, const Extra& extra = {});
    static void TrackingResourceSink(P::ItemResourceType resource, int amount, int balance, P::TypeGetResource source,
                                     P::TypeItem item, P::Booster booster, P::GameModeName mode, const Extra& extra = {});
    // The plain form: it sends exactly the screens it is given and leaves the current location as
    // it was.
    static void TrackingGameScreen(P::ButtonName button, P::ButtonState state, P::ScreenName opened, P::ScreenName closed,
                                   int valueInt, const std::string& valueString, float valueFloat, P::GameModeName mode,
                                   const Extra& extra = {});
    // For screens that open without a click: sends button none with state show, then makes the
    // opened screen the current location.
    static void TrackingGameScreenAutoOpen(P::ScreenName opened, P::ScreenName closed, int valueInt,
                                           const std::string& valueString, float valueFloat, P::GameModeName mode,
                                           const Extra& extra = {});
    // Same flow for a click, but a click that opens nothing leaves the location and the closed
    // screen untouched.
    static void TrackingGameScreenButtonClick(P::ButtonName button, P::ScreenName opened, P::ScreenName closed,
                                              int valueInt, const std::string& valueString, float valueFloat,
                                              P::GameModeName mode, const Extra& extra = {});
    static void TrackingSkin(int skinId, P::SkinType type, P::SkinState state, P::GameModeName mode, const Extra& extra = {});
    static void TrackingFeature(P::FeatureName name, P::FeatureState state, int valueInt, const std::string& valueString,
                                const Extra& extra = {});
    static void TrackingMoreGamePubScale(const std::string& adTag, const std::string& state,
                                         const std::string& targetGame, const Extra& extra = {});

    // Returns none when the stored text is not a ScreenName.
    static P::ScreenName GetLocation();
    static P::ScreenName GetPreLocation();
    static void SetLocation(P::ScreenName screen);

    static void SetUserProperties(P::UserProperties key, const Vankit::Core::UserPropertyValue& value);
};
