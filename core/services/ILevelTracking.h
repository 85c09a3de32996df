#pragma once
// The port through which the level run and the screens reach the game's tracking manager, which
// registers itself here (like TrackingManagerWrapper). With nothing registered, a call is a no-op
// that logs one warning.
#include <string>
#include <type_traits>

#include "core/services/TrackingParamCustom.h"
#include "engine/core/Format.h"

namespace Vankit::Core {

// A user-property value as the system's value text: 7 -> "7", 1.5 -> "1.5", true -> "True",
// enums by name.
class UserPropertyValue {
public:
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, UserPropertyValue>)
    UserPropertyValue(const T& value) : text_(Engine::ToText(Engine::FormatValue(value))) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

class ILevelTracking {
public:
    using GameModeName = TrackingParamCustom::GameModeName;
    using LevelFailedReason = TrackingParamCustom::LevelFailedReason;
    using LocationStartType = TrackingParamCustom::LocationStartType;
    using UserProperties = TrackingParamCustom::UserProperties;

    virtual ~ILevelTracking() = default;
    virtual void TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex) = 0;
    virtual void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success,
                                      int playIndex, int loseIndex, float durationPlay, const std::string& loseBy) = 0;
    // The level is the tracking manager's Level.
    virtual void TrackingLevelStart(GameModeName mode) = 0;
    virtual void TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason) = 0;
    virtual void SetUserProperties(UserProperties key, const UserPropertyValue& value) = 0;
    virtual void SetLocationStart(LocationStartType location) = 0;
    virtual LocationStartType LocationStart() const = 0;
};

// The registration and the forwarders the callers use.
class LevelTracking {
public:
    using GameModeName = ILevelTracking::GameModeName;
    using LevelFailedReason = ILevelTracking::LevelFailedReason;
    using LocationStartType = ILevelTracking::LocationStartType;
    using UserProperties = ILevelTracking::UserProperties;

    // Replaces any earlier registration; null clears it. The port owns itself.
    static void SetLevelTracking(ILevelTracking* port);
    static ILevelTracking* Registered();

    // Each forwards its arguments unchanged; a port's exception reaches the caller.
    static void TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex);
    static void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success,
                                     int playIndex, int loseIndex, float durationPlay, const std::string& loseBy);
    static void TrackingLevelStart(GameModeName mode);
    static void TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason);
    static void SetUserProperties(UserProperties key, const UserPropertyValue& value);
    static void SetLocationStart(LocationStartType location);
    // none with nothing registered (no warning: a read changes nothing).
    static LocationStartType LocationStart();
};

}  // namespace Vankit::Core
