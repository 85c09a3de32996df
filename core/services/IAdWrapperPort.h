#pragma once
// The port through which gameplay asks the game's ad wrapper for an interstitial; the wrapper
// registers itself here (like TrackingManagerWrapper). With nothing registered, a call logs one
// warning and runs nothing: neither callback.
#include <functional>

#include "core/services/TrackingParamCustom.h"

namespace Vankit::Core {

class IAdWrapperPort {
public:
    using Callback = std::function<void()>;
    virtual ~IAdWrapperPort() = default;
    // canShow true: ask the interstitial control ("inter_button"); the outcome arrives at the end
    // of the frame in which the control answers: success runs `callback`, failure or refusal
    // `callbackFail`. canShow false: `callback` at once.
    virtual void ShowInterstitial(Callback callback, Callback callbackFail, TrackingParamCustom::Location location,
                                  bool canShow) = 0;
};

class AdWrapperPort {
public:
    // Replaces any earlier registration; null clears it. The port owns itself.
    static void SetAdWrapper(IAdWrapperPort* port);
    static IAdWrapperPort* Registered();
    // Forwards unchanged; a port's exception reaches the caller.
    static void ShowInterstitial(IAdWrapperPort::Callback callback, IAdWrapperPort::Callback callbackFail,
                                 TrackingParamCustom::Location location, bool canShow);
};

}  // namespace Vankit::Core
