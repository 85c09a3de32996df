/*
 * Turns adapter calls into text and passes it to VLogger::LogDebug on one fixed channel, so events
 * can be followed in the log without a back end. Both parameter forms share one formatter, and
 * colour tags set the event name apart from its parameters.
 */
#include "analytics/TrackingAdapter.h"

#include "core/logger/VLogger.h"

namespace Vankit::Analytics {

using Logger::VLogger;

namespace {
// A template because the dictionary's Entries() and TrackingPairs both iterate as key and value.
// Event win with key level and value text 3 gives the event line, then a new line reading level :
// 3; no parameters leave just the event line.
template <class Pairs>
std::string WithParameters(const std::string& eventName, const Pairs& parameters) {
    std::string line = "DummyTrackingAdapter LogEvent: <color=#FF00FF>" + eventName + "</color>";
    for (const auto& [k, v] : parameters) line += "\n<color=#00FF00>" + k + " : " + v.Text() + "</color>";
    return line;
}
}  // namespace

void DummyTrackingAdapter::Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) {
    TrackingAdapter::Init(std::move(config), platform);
    VLogger::LogDebug("DummyTrackingAdapter Init", "default");
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName) {
    VLogger::LogDebug("DummyTrackingAdapter LogEvent: <color=#FF00FF>" + eventName + "</color>", "default");
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName, const TrackingDictionary& parameters) {
    VLogger::LogDebug(WithParameters(eventName, parameters.Entries()), "default");
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName, const TrackingPairs& parameters) {
    VLogger::LogDebug(WithParameters(eventName, parameters), "default");
}

void DummyTrackingAdapter::SetUserProperty(const std::string& key, const std::string& value) {
    VLogger::LogDebug("DummyTrackingAdapter SetUserProperty: <color=#FF00FF>" + key + " : " + value + "</color>", "default");
}

}  // namespace Vankit::Analytics
