/*
 * Writes the advertising start-up into the report. The forwarder captures engine log lines and, at
 * the end of each frame or just before an app-state or app-open event is reported, passes on those
 * that were suppressed and concern ads. Separately, a queued action runs once the remote fetch has
 * ended and tells which ad records have remote values and which networks are to start.
 */
#include "app/AdsReport.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "analytics/RemoteConfig.h"
#include "app/Report.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "mediation/AdRecords.h"
#include "mediation/AppOpenControl.h"
#include "mediation/AdSettings.h"
#include "mediation/MediationMonitor.h"
#include "platform/ads/AppStateNotifier.h"

namespace App {

namespace {
bool Forwarded(const Engine::LogLine& line) {
    // A line that was not suppressed has already been written by the engine log, so forwarding it
    // would show it twice.
    if (!line.suppressed) return false;
    const std::string_view text = line.text;
    // A search from position 0 is a prefix test. "[Mediation] [Info] x" is forwarded and
    // "[Mediation] [Debug] x" is not; the adapter phrases below are not tried for either.
    if (text.rfind("[Mediation] [", 0) == 0) return text.rfind("[Mediation] [Debug]", 0) != 0;
    for (const char* part : {"[Vankit] Using ", "[Vankit] Creating adapters ", "[Vankit] Error creating adapters "})
        if (text.find(part) != std::string_view::npos) return true;
    return false;
}
}  // namespace

AdsLogForwarder::AdsLogForwarder() : capture_(std::make_unique<Engine::LogCapture>()) {
    // This hook and the two listeners below capture this, which is why the class cannot be copied
    // and the destructor has to remove all three.
    hook_ = Engine::FrameHooks::Main().AddHook(Engine::FramePhase::EndOfFrame, "App.AdsLog", [this] { Drain(); });
    // The lines logged so far come first, so the report keeps the order of events.
    stateToken_ = Platform::Ads::AppStateNotifier::AppStateChanged().Add([this](Platform::Ads::AppState state) {
        Drain();
        Report(state == Platform::Ads::AppState::Foreground ? "App back in the foreground" : "App sent to the background");
    });
    appOpenToken_ = Vankit::Mediation::AppOpenControl::OnAllShowCallBack().Add([this](bool shown) {
        Drain();
        Report(shown ? "Ads: app-open answer: ad shown" : "Ads: app-open answer: no ad");
    });
}

AdsLogForwarder::~AdsLogForwarder() {
    // Runs before the members are destroyed, so no callback can reach Drain once the capture is
    // gone.
    Engine::FrameHooks::Main().RemoveHook(hook_);
    Platform::Ads::AppStateNotifier::AppStateChanged().Remove(stateToken_);
    Vankit::Mediation::AppOpenControl::OnAllShowCallBack().Remove(appOpenToken_);
}

void AdsLogForwarder::Drain() {
    const auto lines = capture_->Lines();
    // Cleared before the first line is reported, so a line logged during the loop stays for the
    // next drain instead of being cleared unread.
    capture_->Clear();
    for (const auto& line : lines)
        if (Forwarded(line)) Report("Ads: " + line.text);
}

namespace {
// Keys of records that have remote text, split by whether it could be read. A record on its
// default is in neither list.
struct Sources {
    std::vector<std::string> fetched, unreadable;
};

// Where each record among R... stands after the fetch: a remote value that reads, one that does
// not (the default kept), or none.
template <class... R>
Sources RecordSources() {
    namespace ap = Vankit::AnalyticsPlatform;
    Sources out;
    // The probe is a fresh record passed by value, so the trial read leaves the shared instance
    // untouched.
    auto note = [&out](const std::string& key, auto probe) {
        if (!ap::RemoteConfigInstance::IsFetchSuccess()) return;
        const std::string text = ap::RemoteConfigInstance::GetString(key);
        // Empty text counts as no remote value, so the record is not called unreadable.
        if (text.empty()) return;
        const auto json = Engine::Serial::ParseJson(text);
        (json && probe.ReadJson(*json) ? out.fetched : out.unreadable).push_back(key);
    };
    (note(R::Instance()->Key(), R{}), ...);
    return out;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes in front of each name but the first: "a", "b" gives "a, b", and an empty
    // list gives "".
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}
}  // namespace

void QueueAdsReport() {
    Vankit::AnalyticsPlatform::RemoteConfigInstance::TryCall([] {
        namespace r = Vankit::Remote;
        namespace m = Vankit::Mediation;
        // The report line below says "12 records" as fixed text, so adding or dropping a type in
        // this list means changing that number too.
        const auto sources =
            RecordSources<m::MediationConfigSDK, r::LoadAdsConfigSDK, r::BannerConfigSDK, r::BannerControlIngameConfigSDK,
                          r::InterstitialConfigSDK, r::InterstitialControlIngameConfigSDK, r::RewardedVideoConfigSDK,
                          r::NativeFullScreenConfigSDK, r::AppOpenConfigSDK, r::AppOpenControlIngameConfigSDK,
                          r::NativeImmersiveConfigSDK, r::LoadingAdConfigSDK>();
        // With nothing fetched and one bad record X this reads "all defaults, unreadable remote
        // values (defaults kept) for X".
        std::string from = sources.fetched.empty() ? "all defaults" : "remote values for " + Join(sources.fetched);
        if (!sources.unreadable.empty()) from += ", unreadable remote values (defaults kept) for " + Join(sources.unreadable);
        Report(fmt::format("Ad records ready: 12 records, {}; {}", from,
                           m::MediationMonitor::IsGetFromRemoteDone() ? "the monitor reloaded them all"
                                                                      : "no monitor reloaded them"));
        std::vector<std::string> networks;
        // Read when the action runs and not when it is queued, so the list is the one in force
        // after the fetch.
        for (const auto type : m::MediationConfigSDK::Instance()->Adapters) networks.push_back(Engine::EnumToString(type));
        Report("Ad networks to start: " + (networks.empty() ? std::string("none") : Join(networks)));
    });
}

}  // namespace App
