/*
 * Supplies the behaviour shared by concrete ad adapters: construction, handling of paid events and
 * a text report of the metrics. The network and format in its output come from the virtual
 * NetworkType and Type, so one implementation serves each subclass. A paid event is kept on the
 * adapter, sent to revenue tracking and then logged, in that order.
 */
#include "mediation/AdTypeAdapterBase.h"

#include <typeinfo>

#include "core/logger/VLogger.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/Format.h"
#include "engine/core/TypeName.h"

namespace Vankit::Mediation {

// The testing flag is not stored here; a subclass that needs it after construction must keep it
// itself. The settings pointer is shared, not cloned, so adapters given the same pointer see the
// same settings object.
AdTypeAdapterBase::AdTypeAdapterBase(std::shared_ptr<AdTypesSetting> settings, bool /*isTesting*/, int priority)
    : priority_(priority), settings_(std::move(settings)) {}

void AdTypeAdapterBase::OnCallbackOnPaid(double revenue, const std::string& currency, const std::string& adNetwork,
                                         const std::string& adUnit, const std::string& placement, double uplift) {
    // The whole record is replaced, so revenue does not add up across events: after 0.01 and then
    // 0.02, AdPaidInfoData.Revenue is 0.02.
    AdPaidInfoData = AdPaidInfo{revenue, currency, adNetwork, adUnit, placement, uplift};
    Core::TrackingManagerWrapper::Instance().TrackAdRevenue(NetworkType(), Type(), revenue, adNetwork, currency, adUnit,
                                                            placement, uplift);
    // typeid on the dereferenced polymorphic object yields the runtime class, so the line names
    // the concrete adapter and not this base.
    Logger::VLogger::LogDebug(Engine::Format("[{0}] OnCallbackOnPaid: {1}, {2}, {3}, {4}, {5}",
                                             Engine::DemangledSimpleName(typeid(*this).name()), revenue, currency,
                                             adNetwork, adUnit, placement),
                              "Mediation");
}

// Each part but the last ends in a newline, so a caller that joins several reports must add its
// own separator. Rates print with one decimal and durations with two.
std::string AdTypeAdapterBase::GetMetricsReport() const {
    return Engine::Format("Ad Type: {0}\n", Type()) + Engine::Format("Network: {0}\n", NetworkType()) +
           Engine::Format("Load Attempts: {0}\n", Metrics.LoadAttempts) +
           Engine::Format("Load Success Rate: {0:F1}%\n", Metrics.LoadSuccessRate()) +
           Engine::Format("Average Load Time: {0:F2}s\n", Metrics.LastLoadDuration()) +
           Engine::Format("Show Attempts: {0}\n", Metrics.ShowAttempts) +
           Engine::Format("Show Success Rate: {0:F1}%\n", Metrics.ShowSuccessRate()) +
           Engine::Format("Average Show Time: {0:F2}s", Metrics.LastShowDuration());
}

}  // namespace Vankit::Mediation
