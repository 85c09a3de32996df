/*
 * Writes the different kinds of ad report into one shared list, so their relative order is kept
 * and the first word of a line tells the kind. Fields are joined by single spaces without quoting,
 * so expected text must match spacing exactly.
 */
#pragma once
// A tracking manager that records every report as a readable line.
#include <string>
#include <vector>

#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/Format.h"

namespace TestSupport {

class RecordingTrackingManager : public Vankit::Core::ITrackingManager {
public:
    std::vector<std::string> lines;

    void TrackAdRevenue(Vankit::Core::MediationType m, Vankit::Core::AdTypes f, double revenue, const std::string& net,
                        const std::string& currency, const std::string& unit, const std::string& placement,
                        double uplift) override {
        lines.push_back(Engine::Format("revenue {0} {1} {2} {3} {4} {5} {6} {7}", m, f, revenue, net, currency, unit,
                                       placement, uplift));
    }
    void TrackingAdEvent(Vankit::Core::MediationType m, const std::string& net, Vankit::Core::AdTypes f,
                         Vankit::Core::AdState state, const std::string& placement, const std::string& error,
                         float loadTime, float showTime, int retry) override {
        // The network name comes before the ad type here, unlike in the revenue, click and load
        // lines. With placement and error both empty, three spaces separate state from loadTime.
        lines.push_back(Engine::Format("event {0} {1} {2} {3} {4} {5} {6} {7} {8}", m, net, f, state, placement, error,
                                       loadTime, showTime, retry));
    }
    void TrackingMediationEvent(int networkType, int state, const std::string& error) override {
        // Both codes arrive as plain ints, so 2 and 1 with an empty error give "mediation 2 1 "
        // with a trailing space.
        lines.push_back(Engine::Format("mediation {0} {1} {2}", networkType, state, error));
    }
    void TrackAdClick(Vankit::Core::MediationType m, Vankit::Core::AdTypes f, double revenue, const std::string& net,
                      const std::string& currency, const std::string& placement) override {
        // Carries neither unit nor uplift, so placement is the last field.
        lines.push_back(Engine::Format("click {0} {1} {2} {3} {4} {5}", m, f, revenue, net, currency, placement));
    }
    void TrackAdLoad(Vankit::Core::MediationType m, Vankit::Core::AdTypes f, const std::string& net,
                     const std::string& placement, double timeLoad) override {
        lines.push_back(Engine::Format("load {0} {1} {2} {3} {4}", m, f, net, placement, timeLoad));
    }
};

}  // namespace TestSupport
