/*
 * Holds one process-wide pointer to the tracking manager and passes ad reports on to it. The
 * pointer lives in Registered(), not in the wrapper object, so the static setter and the
 * forwarding methods share it whichever instance is used. A manager has to be registered before
 * the first report that matters, because nothing is queued for later.
 */
#include "core/services/TrackingManagerWrapper.h"

#include "engine/core/ProcessState.h"

namespace Vankit::Core {

namespace {
ITrackingManager*& Registered() {
    static ITrackingManager* manager = [] {
        // The callback calls Registered() itself, so it must run only after this initialiser has
        // finished; entering it earlier would re-enter the static's own initialisation. It empties
        // both app-instance ids along with the pointer, so none of them outlives a process-state
        // reset.
        Engine::ProcessState::Register("Vankit.TrackingManagerWrapper", [] {
            Registered() = nullptr;
            AdjustAdapterWrapper::FirebaseAppInstanceId.clear();
            AppsFlyerAdapterWrapper::FirebaseAppInstanceId.clear();
        });
        return static_cast<ITrackingManager*>(nullptr);
    }();
    return manager;
}
}  // namespace

// Stores the bare pointer, so a manager must be replaced or cleared here before it is destroyed.
void TrackingManagerWrapper::SetTrackingManager(ITrackingManager* trackingManager) { Registered() = trackingManager; }
// Returns null until a manager is registered and again after a reset, so callers have to check it.
ITrackingManager* TrackingManagerWrapper::TrackingManager() { return Registered(); }

void TrackingManagerWrapper::TrackAdRevenue(MediationType adMediation, AdTypes adFormat, double revenue,
                                            const std::string& adNetwork, const std::string& currency,
                                            const std::string& adUnit, const std::string& placement, double uplift) {
    if (auto* m = Registered()) m->TrackAdRevenue(adMediation, adFormat, revenue, adNetwork, currency, adUnit, placement, uplift);
}

void TrackingManagerWrapper::TrackingAdEvent(MediationType mediation, const std::string& adNetwork, AdTypes adFormat,
                                             AdState state, const std::string& placement, const std::string& errorCode,
                                             float loadTime, float showTime, int retry) {
    // The network comes before the format here, the reverse of the revenue, click and load
    // reports.
    if (auto* m = Registered())
        m->TrackingAdEvent(mediation, adNetwork, adFormat, state, placement, errorCode, loadTime, showTime, retry);
}

void TrackingManagerWrapper::TrackingAdClick(MediationType adMediation, AdTypes adFormat, double revenue,
                                             const std::string& adNetwork, const std::string& currency,
                                             const std::string& placement) {
    if (auto* m = Registered()) m->TrackAdClick(adMediation, adFormat, revenue, adNetwork, currency, placement);
}

void TrackingManagerWrapper::TrackingAdLoad(MediationType adMediation, AdTypes adFormat, const std::string& adNetwork,
                                            const std::string& placement, double timeLoad) {
    if (auto* m = Registered()) m->TrackAdLoad(adMediation, adFormat, adNetwork, placement, timeLoad);
}

// Both numbers are plain ints handed on without a range check, so their meaning is a matter
// between the caller and the manager.
void TrackingManagerWrapper::TrackingMediationEvent(int networkType, int state, const std::string& errorCode) {
    if (auto* m = Registered()) m->TrackingMediationEvent(networkType, state, errorCode);
}

}  // namespace Vankit::Core
