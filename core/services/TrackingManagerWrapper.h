#pragma once
// The door through which the ad modules report to the analytics tracking manager, which
// registers itself here. With nothing registered a report is dropped silently.
#include <string>

#include "core/ads/AdTypes.h"
#include "core/base/Singleton.h"

namespace Vankit::Core {

class ITrackingManager {
public:
    virtual ~ITrackingManager() = default;
    virtual void TrackAdRevenue(MediationType adMediation, AdTypes adFormat, double revenue, const std::string& adNetwork,
                                const std::string& currency, const std::string& adUnit, const std::string& placement,
                                double uplift) = 0;
    virtual void TrackingAdEvent(MediationType mediation, const std::string& adNetwork, AdTypes adFormat, AdState state,
                                 const std::string& placement, const std::string& errorCode, float loadTime,
                                 float showTime, int retry) = 0;
    virtual void TrackingMediationEvent(int networkType, int state, const std::string& errorCode) = 0;
    virtual void TrackAdClick(MediationType adMediation, AdTypes adFormat, double revenue, const std::string& adNetwork,
                              const std::string& currency, const std::string& placement) = 0;
    virtual void TrackAdLoad(MediationType adMediation, AdTypes adFormat, const std::string& adNetwork,
                             const std::string& placement, double timeLoad) = 0;
};

class TrackingManagerWrapper : public Singleton<TrackingManagerWrapper> {
public:
    static constexpr const char* kTypeName = "TrackingManagerWrapper";

    // Replaces any earlier registration; null clears it. The manager owns itself.
    static void SetTrackingManager(ITrackingManager* trackingManager);
    static ITrackingManager* TrackingManager();

    // Each forwarder passes its arguments unchanged; a manager's exception reaches the caller.
    void TrackAdRevenue(MediationType adMediation, AdTypes adFormat, double revenue, const std::string& adNetwork,
                        const std::string& currency, const std::string& adUnit, const std::string& placement,
                        double uplift);
    void TrackingAdEvent(MediationType mediation, const std::string& adNetwork, AdTypes adFormat, AdState state,
                         const std::string& placement, const std::string& errorCode, float loadTime, float showTime,
                         int retry);
    void TrackingAdClick(MediationType adMediation, AdTypes adFormat, double revenue, const std::string& adNetwork,
                         const std::string& currency, const std::string& placement);
    void TrackingAdLoad(MediationType adMediation, AdTypes adFormat, const std::string& adNetwork,
                        const std::string& placement, double timeLoad);
    void TrackingMediationEvent(int networkType, int state, const std::string& errorCode);
};

// The analytics app-instance id, shared between the analytics modules.
class AdjustAdapterWrapper {
public:
    static inline std::string FirebaseAppInstanceId;
    AdjustAdapterWrapper() = default;
};
class AppsFlyerAdapterWrapper {
public:
    static inline std::string FirebaseAppInstanceId;
    AppsFlyerAdapterWrapper() = default;
};

}  // namespace Vankit::Core
