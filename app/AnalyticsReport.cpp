/*
 * Describes the analytics and remote configuration start in report lines. One part is written at
 * once, from the registries as they stand after the start hooks. The rest is queued on the remote
 * configuration and written when the fetch has ended, so it can tell the outcome, where the
 * records' values come from and what the tracking manager was set up with. A third line is for the
 * offline case, where the queue is still waiting.
 */
#include "app/AnalyticsReport.h"

#include <string>

#include <fmt/format.h>

#include "analytics/AnalyticsConfig.h"
#include "analytics/AnalyticsPlatform.h"
#include "analytics/RemoteConfig.h"
#include "analytics/TrackingManager.h"
#include "app/Report.h"
#include "engine/core/Log.h"
#include "platform/firebase/Firebase.h"
#include "shell/remote/RemoteConfigMonitor.h"
#include "shell/remote/TimeBasedResourceRemoteConfig.h"

namespace App {

namespace ap = Vankit::AnalyticsPlatform;

namespace {
template <class R>
std::string RecordLine() {
    auto record = R::Instance();
    // "Remote value" means the fetch succeeded and there is text under the record's key; the text
    // is not parsed here. After a failed fetch the record counts as default without a lookup.
    const bool remote = ap::RemoteConfigInstance::IsFetchSuccess() && !ap::RemoteConfigInstance::GetString(record->Key()).empty();
    return record->Key() + (remote ? " (remote value)" : " (default)");
}
}  // namespace

void ReportAnalyticsStart() {
    // The adapter may be null, which is reported as "none" rather than followed.
    Report(fmt::format("Analytics platforms registered: {}; remote configuration adapter: {}",
                       ap::AnalyticsPlatformInstance::Count(),
                       ap::RemoteConfigInstance::Adapter()
                           ? Engine::EnumToString(ap::RemoteConfigInstance::Adapter()->AnalyticsPlatform())
                           : std::string("none")));
    Report(fmt::format("Remote configuration: {} actions queued until the fetch ends",
                       ap::RemoteConfigInstance::PendingFetchDoneActions()));
}

void QueueFetchReport() {
    // Queued after the monitor's and the tracking manager's actions: it sees their results.
    ap::RemoteConfigInstance::TryCall([] {
        // The last age is used, and back() on an empty list is undefined, so the empty case has
        // its own wording.
        const auto ages = Platform::Firebase::FirebaseRemoteConfig::DefaultInstance().FetchCacheAges();
        const std::string age = ages.empty() ? "no fetch" : fmt::format("cache age {} s", ages.back());
        Report(fmt::format("Remote configuration: fetch {} ({}); {}",
                           ap::RemoteConfigInstance::IsFetchSuccess() ? "succeeded" : "failed or timed out", age,
                           ap::RemoteConfigInstance::IsFetchSuccess() ? "values fetched" : "defaults kept"));
        Report("Records reloaded: " + RecordLine<Vankit::Remote::DebugConfigSDK>() + ", " +
               RecordLine<Palewick::TimeBasedResourceRemoteConfig>() + ", " +
               RecordLine<Vankit::Analytics::AnalyticsConfigSDK>() +
               (Palewick::RemoteConfigMonitor::AllDataLoaded() ? "; monitor: all data loaded" : ""));
        Report(std::string("Engine log: ") +
               (Engine::Log::Enabled() ? "on (listed test device with debugging enabled)" : "off (device not listed as a test device)"));
        auto& tracking = Vankit::Analytics::TrackingManager::I();
        std::string adapters;
        // Joins the type names with ", "; no adapters leaves the string empty, which the line
        // below shows as "none".
        for (const auto& a : tracking.Adapters()) adapters += (adapters.empty() ? "" : ", ") + a->TypeName();
        // The settings pointer may be null at this point, and the share is then given as zero.
        Report(fmt::format("Tracking manager: adapters {}; revenue share {}%; user pseudo id '{}'",
                           adapters.empty() ? "none" : adapters, tracking.Settings() ? tracking.Settings()->percentageOfRevenue : 0.0f,
                           Vankit::Analytics::TrackingManager::UserPseudoId));
    });
}

void ReportRemoteQueueWaiting() {
    // Once the fetch is done nothing waits for connectivity any more, so a late offline answer
    // adds no line.
    if (ap::RemoteConfigInstance::IsFetchDone()) return;
    Report(fmt::format("Remote configuration waits for connectivity: {} actions queued",
                       ap::RemoteConfigInstance::PendingFetchDoneActions()));
}

}  // namespace App
