#include "core/services/IAdWrapperPort.h"

#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"

namespace Vankit::Core {

namespace {
IAdWrapperPort*& Slot() {
    static IAdWrapperPort* port = [] {
        Engine::ProcessState::Register("Vankit.AdWrapperPort", [] { Slot() = nullptr; });
        return static_cast<IAdWrapperPort*>(nullptr);
    }();
    return port;
}
}  // namespace

void AdWrapperPort::SetAdWrapper(IAdWrapperPort* port) { Slot() = port; }
IAdWrapperPort* AdWrapperPort::Registered() { return Slot(); }

void AdWrapperPort::ShowInterstitial(IAdWrapperPort::Callback callback, IAdWrapperPort::Callback callbackFail,
                                     TrackingParamCustom::Location location, bool canShow) {
    IAdWrapperPort* port = Slot();
    if (!port) {
        Vankit::Logger::VLogger::LogWarning(
            "[Vankit] AdWrapperPort: no ad wrapper is registered; ShowInterstitial dropped", "Ads");
        return;
    }
    port->ShowInterstitial(std::move(callback), std::move(callbackFail), location, canShow);
}

}  // namespace Vankit::Core
