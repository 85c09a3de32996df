/*
 * Runs one interstitial request at a time from the checks to the caller's answer. Show tests the
 * enable flag, an open request, the interval and a loaded adapter, may put a loading overlay
 * first, and then starts the ad. The adapter's close comes back to OnComplete, which either
 * finishes the request or, when a native fullscreen ad was put up with it, waits for that ad to
 * close. Finish restarts the group's interval on success and answers the caller. The callbacks
 * hold the request itself and test its flags, so late or repeated reports do no harm to the flow.
 */
#include "mediation/InterstitialControl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "core/services/EngineUtils.h"
#include "engine/core/Format.h"
#include "engine/device/DeviceProfile.h"
#include "engine/routine/Waits.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "mediation/AdRecords.h"
#include "mediation/LoadingAdFakeController.h"
#include "mediation/NativeFullscreenControl.h"

namespace Vankit::Mediation {

using Logger::VLogger;
using Remote::InterstitialConfigSDK;
using Remote::LoadingAdConfigSDK;
using Remote::NativeFullScreenConfigSDK;

namespace {
constexpr const char* kChannel = "Mediation";
const std::string kPrefix = "[Vankit] InterstitialControl: ";

// Whole seconds of a float, truncated, saturating at the 64-bit range (NaN: 0).
std::int64_t WholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    // Just below 2^63, which is about 9.223e18, so whatever reaches the cast fits; converting a
    // double out of range is undefined. In range the fraction is dropped: 35.9 gives 35.
    constexpr double kMax = 9.2e18;
    if (seconds >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (seconds <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

// The overlay, when it is there and can run its routine.
LoadingAdFakeController* Overlay() {
    if (!LoadingAdFakeController::IsInstanceValid()) return nullptr;
    auto* overlay = LoadingAdFakeController::Instance().get();
    return overlay && overlay->isActiveAndEnabled() ? overlay : nullptr;
}
}  // namespace

Engine::Event<bool>& InterstitialControl::OnAllShowCallBack() {
    return StaticShowEvent<InterstitialControl>("Vankit.Mediation.InterstitialControl");
}

InterstitialControl::InterstitialControl() {
    resumeToken_ = AdManager::OnAdsResume().Add([] { InterstitialControl::Instance().OnResume(); });
    SetupRemoteConfig();
}

InterstitialControl::~InterstitialControl() {
    groups_.Clear();
    unitShowed_.reset();
    AdManager::OnAdsResume().Remove(resumeToken_);
}

// Reads the values the configs hold now, then registers a callback that reads them again after the
// fetch. Until then the controller works with the first set.
void InterstitialControl::SetupRemoteConfig() {
    VLogger::LogInfo(kPrefix + "Setup remote config", kChannel);
    // Starts at 1 so that the first interstitial allowed a native follow-up brings it to 0 and
    // passes the count test in OnStartShowAd.
    countInterForNativeFullScreen_ = 1;
    isEnable_ = InterstitialConfigSDK::Instance()->CanShow;
    showLoadingTime_ = LoadingAdConfigSDK::Instance()->ShowLoadingTime;
    listDayOfWeekCanShowNativeFullScreen_ = NativeFullScreenConfigSDK::Instance()->ListDayOfWeekCanShow;
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] {
        auto& self = *this;  // the instance is not stored yet when this runs at once
        self.SetEnable(InterstitialConfigSDK::Instance()->CanShow);
        VLogger::LogInfo(Engine::Format(kPrefix + "InterstitialConfigSDK fetched: {0}", true), kChannel);
        self.showLoadingTime_ = LoadingAdConfigSDK::Instance()->ShowLoadingTime;
        VLogger::LogInfo(Engine::Format(kPrefix + "LoadingAdConfigSDK fetched: {0}", true), kChannel);
        self.listDayOfWeekCanShowNativeFullScreen_ = NativeFullScreenConfigSDK::Instance()->ListDayOfWeekCanShow;
        VLogger::LogInfo(Engine::Format(kPrefix + "NativeFullScreenConfigSDK fetched: {0}", true), kChannel);
        self.isGetRemoteConfigDone_ = true;
    });
}

void InterstitialControl::OnResume() {
    groups_.ForEachAdapter("", [](IInterstitialAdapter& a) { a.Resume(); });
}

void InterstitialControl::SetEnable(bool isEnable) {
    isEnable_ = isEnable;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetEnable: {0}", isEnable), kChannel);
}

void InterstitialControl::Add(const std::string& id, std::shared_ptr<IInterstitialAdapter> interstitial) {
    groups_.Add(id, std::move(interstitial), "InterstitialControl");
    // No break on a match: if several remote units name this group, each of their intervals is
    // applied in turn.
    for (const auto& unit : InterstitialConfigSDK::Instance()->Units)
        if (unit.Group == id) groups_.RaiseInterval(kPrefix, id, static_cast<float>(unit.TimeInterval));
}

void InterstitialControl::Remove(const std::string& id, const std::shared_ptr<IInterstitialAdapter>&) {
    groups_.Remove(id);
}

bool InterstitialControl::IsLoaded(const std::string& id) const {
    return groups_.AnyOf(id, [](IInterstitialAdapter& a) { return a.IsLoaded(); });
}

// The last shown adapter stays stored after it closes, so it is asked for its present state. An
// open request counts as well, which covers the wait behind the loading overlay.
bool InterstitialControl::IsShow() const { return (unitShowed_ && unitShowed_->IsShowed()) || IsOpen(); }

void InterstitialControl::Destroy(const std::string& id) {
    groups_.ForGroup(id, [](IInterstitialAdapter& a) { a.Destroy(); });
}

double InterstitialControl::GetRevenue(const std::string& id) const { return groups_.FirstRevenue(id); }

void InterstitialControl::SetFloorValue(const std::string& id, double floorValue) {
    groups_.ForGroup(id, [&](IInterstitialAdapter& a) { a.SetFloorValue(floorValue); });
}

void InterstitialControl::SetFloorCurrencyCode(const std::string& id, const std::string& code) {
    groups_.ForGroup(id, [&](IInterstitialAdapter& a) { a.SetFloorCurrencyCode(code); });
}

// Null when the group has no interval gate, so callers must test the result.
AdStatus* InterstitialControl::GetAdStatus(const std::string& id) {
    AdStatus* gate = groups_.Status(id);
    if (!gate) VLogger::LogInfo(kPrefix + id + " interval not found", kChannel);
    return gate;
}

bool InterstitialControl::IsIntervalReady(const std::string& id) { return groups_.IntervalReady(kPrefix, id); }

// Whole seconds since SetLastShowTime, with the fraction dropped: 2.9 seconds give 2. It follows
// the local clock, so a change of the device time shifts it. This stamp is separate from the
// interval gates that Show checks.
std::int64_t InterstitialControl::GetLastShowTimeSeconds() const {
    return (Engine::LocalNowTicks() - lastIntersitialShowTime_) / Engine::kTicksPerSecond;
}

void InterstitialControl::SetLastShowTime() { lastIntersitialShowTime_ = Engine::LocalNowTicks(); }

void InterstitialControl::SetIntervalTime(const std::string& id) { groups_.RestartInterval(kPrefix, id); }

// The argument is an offset from now in seconds: 0 restarts the interval as if an ad had just been
// shown.
void InterstitialControl::SetIntervalTimeForAll() {
    for (auto& [id, gate] : groups_.Statuses()) gate.SetLastShowTime(0);
}

// Leaves the named group's gate as it is and restarts the others, so they have to wait their
// interval again.
void InterstitialControl::SetIntervalTimeForAnother(const std::string& id) {
    for (auto& [key, gate] : groups_.Statuses())
        if (key != id) gate.SetLastShowTime(0);
}

void InterstitialControl::SkipTimeInterval(const std::string& id) {
    // Dates the last show back past the interval: for 30 seconds the offset is -35, so the gate is
    // open at once. The extra 5 seconds outweigh what truncation drops, as 30.7 gives 35, still
    // more than the interval.
    if (AdStatus* gate = GetAdStatus(id))
        gate->SetLastShowTime(-WholeSeconds(static_cast<double>(gate->IntervalSec) + 5.0));
}

void InterstitialControl::SkipTimeIntervalForAll() {
    for (auto& [id, gate] : groups_.Statuses())
        gate.SetLastShowTime(-WholeSeconds(static_cast<double>(gate.IntervalSec) + 5.0));
}

// Turns a weekday of 0 to 6 into the numbering of the remote day list: 1 to 6 become 2 to 7 and 0
// becomes 8, so 3 gives 4. A value outside that range gives 0, meaning no valid day.
int InterstitialControl::GetCustomDayOfWeek(int dayOfWeek) {
    if (dayOfWeek == 0) return 8;
    return dayOfWeek >= 1 && dayOfWeek <= 6 ? dayOfWeek + 1 : 0;
}

bool InterstitialControl::CanShowNativeFullScreen(bool isShowNativeFullscreenAfterInterstitial) const {
    if (!isShowNativeFullscreenAfterInterstitial) return false;
    const int today = GetCustomDayOfWeek(Engine::LocalDayOfWeek());
    const auto& days = listDayOfWeekCanShowNativeFullScreen_;
    // The test against 0 keeps an invalid day from matching a 0 in the list. An empty list allows
    // no day.
    return today != 0 && std::find(days.begin(), days.end(), today) != days.end();
}

// Answers through a throwaway request, so a refusal takes the same path as a failed show and
// current_ keeps pointing at the request that is open.
void InterstitialControl::Refuse(AdResult callback, const std::string& id) {
    ShowRequest refused;
    refused.callback = std::move(callback);
    refused.id = id;
    refused.Answer(false, OnAllShowCallBack());
}

void InterstitialControl::Show(AdResult callback, const std::string& id, const std::string& placement,
                               bool isShowLoading, bool isWithTimeInterval,
                               bool isShowNativeFullscreenAfterInterstitial) {
    if (!isEnable_) return Refuse(std::move(callback), id);
    // One request at a time: the shown adapter, the saved time scale and the native count are
    // single fields, which a second show would overwrite in the middle of the first.
    if (IsOpen()) {
        VLogger::LogInfo(kPrefix + id + " refused: another request is open", kChannel);
        return Refuse(std::move(callback), id);
    }
    auto request = std::make_shared<Request>();
    request->callback = std::move(callback);
    request->id = id;
    request->placement = placement;
    request->isShowNativeFullscreenAfterInterstitial = isShowNativeFullscreenAfterInterstitial;
    try {
        // Checked under the id the caller asked for, before the bidding swap. Finish restarts the
        // gate under the same id, so "none" and "none_costcenter" shows requested as "none" share
        // one interval.
        if (isWithTimeInterval && !IsIntervalReady(id)) {
            request->Answer(false, OnAllShowCallBack());
            return;
        }
        std::string group = id;
        if (AdManager::IsInstanceValid() && AdManager::Instance()->IsEnableCostCenterS2sBidding() && id == "none" &&
            DemandWinner == "s2s" && IsLoaded("none_costcenter")) {
            VLogger::LogInfo(kPrefix + "Bidding winner - none_costcenter", kChannel);
            group = "none_costcenter";
        }
        const auto list = groups_.Find(group);
        if (const auto a = list ? AdGroups<IInterstitialAdapter>::PickForShow(*list).loaded : nullptr) {
            // Both fields are set before the overlay or the ad starts: the overlay callback takes
            // its adapter from unitShowed_, and a Show made from inside a callback has to find
            // this request open.
            unitShowed_ = a;
            current_ = request;
            // Without a usable overlay, or with a loading time of 0 or less, the ad starts right
            // away.
            LoadingAdFakeController* overlay = isShowLoading && showLoadingTime_ > 0 ? Overlay() : nullptr;
            if (!overlay) {
                OnStartShowAd(request, a);
                return;
            }
            // Set before ActiveLoading, so the callbacks find it even if they run at once.
            // Whichever of the two comes first clears it, and the other then returns without
            // effect.
            request->waitingOverlay = true;
            overlay->ActiveLoading(
                true, showLoadingTime_,
                [request] {
                    if (request->answered || !request->waitingOverlay) return;
                    request->waitingOverlay = false;
                    auto& self = InterstitialControl::Instance();
                    self.OnStartShowAd(request, self.unitShowed_);
                },
                [request] {
                    if (request->answered || !request->waitingOverlay) return;
                    request->waitingOverlay = false;
                    VLogger::LogWarning(kPrefix + request->id + " loading overlay cut short", kChannel);
                    // An overlay that ends early must still lead to an answer, or the caller would
                    // wait for an ad that is not coming.
                    InterstitialControl::Instance().Finish(request, false);
                });
            return;
        }
        request->Answer(false, OnAllShowCallBack());
    } catch (...) {
        const std::string message = AnalyticsPlatform::ErrorMessage(std::current_exception());
        if (request->Answer(false, OnAllShowCallBack()))
            VLogger::LogError(kPrefix + id + " show error: " + message, kChannel);
    }
}

// Shows the interstitial and, if the day, the count and a loaded ad allow it, puts a native
// fullscreen ad up along with it. That second ad's countdown waits until the interstitial closes.
// A null adapter ends the request with false.
void InterstitialControl::OnStartShowAd(const std::shared_ptr<Request>& request,
                                        const std::shared_ptr<IInterstitialAdapter>& adapter) {
    if (!adapter) return Finish(request, false);
    // Saved before the ad runs, because OnComplete sets the scale to 0 for the native ad and has
    // to restore the earlier value afterwards.
    cacheTimeScaleShowInterstitial_ = Engine::Time::timeScale();
    adapter->SetCallback(
        nullptr,
        [request](bool isSuccess) {
            // A success report that comes after the answer must not mute the sound, since Finish
            // has already turned it back on and will not run again.
            if (isSuccess && !request->answered) EngineUtils::SetAudioListenerVolumn(0);
        },
        nullptr, nullptr);
    adapter->Show([request](bool ok) { InterstitialControl::Instance().OnComplete(request, ok); }, request->placement,
                  nullptr, 0);
    if (request->answered || request->interstitialClosed) return;  // refused at once: nothing follows it
    if (!CanShowNativeFullScreen(request->isShowNativeFullscreenAfterInterstitial)) return;
    VLogger::Log("[Vankit] InterstitialControl: Can show native fullscreen");
    // Counts just the interstitials that got past the checks above. If the config sets 3 after a
    // native ad, the next two leave 2 and 1 and get none, and the third leaves 0 and may show one.
    // It can go below 0 while no native ad is loaded, so the next loaded one qualifies.
    --countInterForNativeFullScreen_;
    auto& native = NativeFullscreenControl::Instance();
    const std::string nativeId = native.IdHaveLoaded();
    if (nativeId.empty()) {
        VLogger::Log("[Vankit] InterstitialControl: Not have loaded Native fullscreen, load again");
        // Nothing to show this time; the load is for a later interstitial, and this one closes in
        // the ordinary way.
        native.Load("none", nullptr);
        return;
    }
    VLogger::Log(Engine::Format(kPrefix + "Native fullscreen loaded, id: {0}, count inter for native fullscreen: {1}",
                                nativeId, countInterForNativeFullScreen_));
    if (countInterForNativeFullScreen_ > 0) {
        VLogger::Log(Engine::Format(kPrefix + "Not showing native fullscreen, count inter for native fullscreen: {0}",
                                    countInterForNativeFullScreen_));
        return;
    }
    // Set before Show because the native ad may report inline, and OnCompleteNativeFullscreen
    // clears the flag. Setting it afterwards would leave OnComplete waiting for an ad that is
    // already over.
    request->isShowNativeFullScreen = true;
    native.Show([request](bool show) { InterstitialControl::Instance().OnCompleteNativeFullscreen(request, show); },
                nativeId, 1.0f);
    VLogger::Log(kPrefix + "Showing native fullscreen, id: " + nativeId);
}

// Can run twice for one request. If a native ad is up, the first call freezes the game, starts
// that ad's countdown and returns without an answer; the native ad's close then calls it again to
// restore the time scale and finish. Without a native ad the first call finishes directly.
void InterstitialControl::OnComplete(const std::shared_ptr<Request>& request, bool isSuccess) {
    VLogger::Log(Engine::Format(kPrefix + "OnComplete: {0}", isSuccess));
    if (request->answered) return;
    // Recorded before the native branch, because OnCompleteNativeFullscreen uses it to tell
    // whether the interstitial is already gone.
    request->interstitialClosed = true;
    if (request->isShowNativeFullScreen) {
        VLogger::Log(kPrefix + request->id + " show native fullscreen");
        Engine::Time::SetTimeScale(0);
        EngineUtils::SetAudioListenerVolumn(0);
        NativeFullscreenControl::Instance().StartCountdown();
        return;
    }
    if (LoadingAdFakeController* overlay = Overlay()) overlay->ActiveLoading(false, 0);
    if (request->isCompleteWithNativeFullscreen) {
        request->isCompleteWithNativeFullscreen = false;
        EngineUtils::SetTimeScale(cacheTimeScaleShowInterstitial_);
        // The routine needs an active manager to run on. Without one, a posted call still gives
        // the answer after the present call stack has ended.
        if (AdManager::IsInstanceValid() && AdManager::Instance()->isActiveAndEnabled()) {
            AdManager::Instance()->StartRoutine(WaitIfNativeFullscreenClose(request, isSuccess));
        } else {
            Engine::MainThreadContext::Post([request, isSuccess] { InterstitialControl::Instance().Finish(request, isSuccess); });
        }
        return;
    }
    Finish(request, isSuccess);
}

void InterstitialControl::OnCompleteNativeFullscreen(const std::shared_ptr<Request>& request, bool show) {
    if (request->answered) return;
    if (show) {
        // Restarts the count just for a native ad that was shown; after a failed one it stays as
        // it is, so the next interstitial may try again.
        countInterForNativeFullScreen_ = NativeFullScreenConfigSDK::Instance()->AfterInterstitialIntervalTime;
        VLogger::Log(Engine::Format(kPrefix + "Set count inter for native fullscreen to: {0}",
                                    countInterForNativeFullScreen_));
    }
    // Cleared before OnComplete is called again; left set, that call would take the freezing
    // branch once more and the request would not end.
    request->isShowNativeFullScreen = false;
    if (request->interstitialClosed) {  // else the interstitial's own close answers
        request->isCompleteWithNativeFullscreen = true;
        OnComplete(request, true);
    }
    // Fetches the next native ad now, so one can be ready for a later interstitial.
    NativeFullscreenControl::Instance().Load("none", nullptr);
}

// Takes the request by value because the coroutine goes on after its caller has returned, when a
// reference could dangle.
Engine::Routine InterstitialControl::WaitIfNativeFullscreenClose(std::shared_ptr<Request> request, bool isSuccess) {
    // Covers a routine that is stopped before its end: the guard still finishes the request, so
    // the caller gets an answer.
    RoutineCutGuard guard([request, isSuccess] { InterstitialControl::Instance().Finish(request, isSuccess); });
    co_await Engine::NextFrame{};  // the native ad's close frame is over: the caller hears on the next
    VLogger::LogInfo(kPrefix + "WaitIfNativeFullscreenClose", kChannel);
    if (Engine::Device::Profile().graphicsDeviceType == "Null") {
        VLogger::LogError(kPrefix + "SystemInfo.graphicsDeviceType is Null, wait time callback", kChannel);
        co_await Engine::WaitForSecondsRealtime{0.1f};
    }
    // Disarms the guard, as the answer is given by the next line.
    guard.done = true;
    InterstitialControl::Instance().Finish(request, isSuccess);
}

// Common end of a started request. The answered check makes a second call harmless, so the
// overlay, the adapter and the routine guard can call it without knowing of each other. A failed
// show leaves the interval untouched, so the caller may try again without waiting.
void InterstitialControl::Finish(const std::shared_ptr<Request>& request, bool isSuccess) {
    if (request->answered) return;
    if (LoadingAdFakeController* overlay = Overlay(); overlay && overlay->IsShowing()) overlay->ActiveLoading(false, 0);
    if (isSuccess) {  // before the answer: a request made inside the callback meets the new interval
        // Uses the id from the request, not the group picked by bidding; a group without a gate is
        // skipped.
        if (AdStatus* gate = groups_.Status(request->id)) gate->SetLastShowTime(0);
        EngineUtils::SetAudioListenerVolumn(1);
    }
    request->Answer(isSuccess, OnAllShowCallBack());
}

void InterstitialControl::Load(const std::string& id) { LoadGroupLogged(groups_, kPrefix, id); }

void InterstitialControl::LoadByMediationType(const std::string& id, AdResult callback,
                                              Core::MediationType mediationType) {
    LoadGroupByNetwork(groups_, id, callback, mediationType);
}

}  // namespace Vankit::Mediation
