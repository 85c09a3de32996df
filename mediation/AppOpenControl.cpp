/*
 * Chooses and shows app-open ads, and requests one when the app returns to the foreground. A
 * request passes the enable switches, the interval gate of its id and a check for other
 * full-screen ads before a loaded adapter is picked; the adapter's result then restarts the
 * interval and answers the caller. Switches start from the local config and are updated when the
 * remote fetch ends. AppResumeChecker feeds the same path by turning foreground events into Show
 * calls for "app_resume".
 */
#include "mediation/AppOpenControl.h"

#include <algorithm>
#include <exception>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneCodecs.h"
#include "mediation/AdRecords.h"
#include "mediation/InterstitialControl.h"
#include "mediation/NativeFullscreenControl.h"
#include "mediation/RewardControl.h"

namespace Vankit::Mediation {

using Logger::VLogger;
using Remote::AppOpenConfigSDK;

namespace {
constexpr const char* kChannel = "Mediation";
const std::string kPrefix = "[Vankit] AppOpenControl: ";
}  // namespace

Engine::Event<bool>& AppOpenControl::OnAllShowCallBack() {
    return StaticShowEvent<AppOpenControl>("Vankit.Mediation.AppOpenControl");
}

// Matches whole ids, not prefixes. An id in neither family skips the family switches and depends
// only on isEnable_.
bool AppOpenControl::IsAppOpenFamily(const std::string& id) {
    return id == "app_open" || id == "app_open_max" || id == "app_open_yandex";
}
bool AppOpenControl::IsAppResumeFamily(const std::string& id) {
    return id == "app_resume" || id == "app_resume_max" || id == "app_resume_yandex";
}

AppOpenControl::AppOpenControl() {
    // The token is kept because the destructor needs it to unsubscribe. The handler looks the
    // control up through Instance() when the event fires and holds no pointer to this object.
    resumeToken_ = AdManager::OnAdsResume().Add([] { AppOpenControl::Instance().OnResume(); });
    VLogger::LogInfo(kPrefix + "Setup remote config", kChannel);
    // These values apply until the callback below runs, so requests made before the fetch ends
    // already have settings to follow.
    const auto config = AppOpenConfigSDK::Instance();
    isEnable_ = config->CanShow;
    useAppOpen_ = config->UseAppOpen;
    useAppResume_ = config->UseAppResume;
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] {
        auto& self = *this;  // the instance is not stored yet when this runs at once
        const auto fetched = AppOpenConfigSDK::Instance();
        self.SetEnable(fetched->CanShow);
        self.SetUseAppResume(fetched->UseAppResume);
        VLogger::LogInfo(Engine::Format(kPrefix + "AppOpenConfigSDK fetched: {0}", true), kChannel);
        // Set last, so whoever sees IsGetRemoteConfigDone() return true also sees the fetched
        // switches.
        self.isGetRemoteConfigDone_ = true;
    });
}

AppOpenControl::~AppOpenControl() {
    groups_.Clear();
    unitShowed_.reset();
    AdManager::OnAdsResume().Remove(resumeToken_);
}

void AppOpenControl::SetEnable(bool isEnable) {
    isEnable_ = isEnable;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetEnable: {0}", isEnable), kChannel);
}

void AppOpenControl::SetUseAppResume(bool useAppResume) {
    useAppResume_ = useAppResume;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetUseAppResume: {0}", useAppResume), kChannel);
}

void AppOpenControl::OnResume() {
    groups_.ForEachAdapter("", [](IAppOpenAdapter& a) { a.Resume(); });
}

void AppOpenControl::Add(const std::string& id, std::shared_ptr<IAppOpenAdapter> appOpen) {
    groups_.Add(id, std::move(appOpen), "AppOpenControl");
    // Follows Add so that the id is already registered when its interval is raised to the
    // configured time.
    groups_.RaiseInterval(kPrefix, id, AppOpenConfigSDK::Instance()->IntervalTime);
}

void AppOpenControl::Remove(const std::string& id, const std::shared_ptr<IAppOpenAdapter>&) {
    // Must come before the group is removed, because Destroy finds the adapters through that
    // group. All adapters of the id go, whichever one was passed in.
    Destroy(id);
    groups_.Remove(id);
}

void AppOpenControl::Destroy(const std::string& id) {
    const auto list = groups_.Find(id);
    // An unknown id changes nothing, not even the record of the ad last shown.
    if (!list) return;
    for (const auto& a : *list) a->Destroy();
    unitShowed_.reset();
}

// One loaded adapter in the group is enough for true.
bool AppOpenControl::IsLoaded(const std::string& id) const {
    return groups_.AnyOf(id, [](IAppOpenAdapter& a) { return a.IsLoaded(); });
}

void AppOpenControl::SetIntervalTime(const std::string& id) { groups_.RestartInterval(kPrefix, id); }

bool AppOpenControl::IsAnotherShowing() const {
    return InterstitialControl::Instance().IsShow() || RewardControl::Instance().IsShow() ||
           NativeFullscreenControl::Instance().IsShow() || IsShow();
}

// The order of the checks decides the outcome. Switches and interval come first and answer false;
// only a request that passes both can reach the silent drop. The request is shared because the
// adapter's callback may run long after this method has returned.
void AppOpenControl::Show(const std::string& id, AdResult callback) {
    auto request = std::make_shared<ShowRequest>();
    request->callback = std::move(callback);
    request->id = id;
    // With useAppOpen_ off and useAppResume_ on, "app_open_max" is refused here while "app_resume"
    // goes on to the interval check.
    if (!IsCanShow() || (IsAppOpenFamily(id) && !useAppOpen_) || (IsAppResumeFamily(id) && !useAppResume_)) {
        request->Answer(false, OnAllShowCallBack());
        VLogger::LogInfo(kPrefix + "can not show, AppOpenID:" + id, kChannel);
        return;
    }
    VLogger::LogInfo(kPrefix + "can show, AppOpenID:" + id, kChannel);
    try {
        // An id without a status has no interval to wait for and passes; if it has no group
        // either, it is answered false further down.
        if (AdStatus* gate = groups_.Status(id); gate && !gate->IsIntervalReady()) {
            request->Answer(false, OnAllShowCallBack());
            return;
        }
        VLogger::Log(Engine::Format(kPrefix + "InterstitialControl Showing: {0}", InterstitialControl::Instance().IsShow()));
        VLogger::Log(Engine::Format(kPrefix + "RewardControl Showing: {0}", RewardControl::Instance().IsShow()));
        VLogger::Log(
            Engine::Format(kPrefix + "NativeFullscreenControl Showing: {0}", NativeFullscreenControl::Instance().IsShow()));
        if (IsAnotherShowing()) return;  // dropped: the next foreground asks again
        const auto list = groups_.Find(id);
        if (!list) {
            request->Answer(false, OnAllShowCallBack());
            return;
        }
        ShowInternal(list, request);
    } catch (...) {
        // A throwing adapter or callback ends here. Answer decides whether anything is still owed,
        // and the error line is written only when it returns true.
        const std::string message = AnalyticsPlatform::ErrorMessage(std::current_exception());
        if (request->Answer(false, OnAllShowCallBack()))
            VLogger::LogError(kPrefix + id + " show error: " + message, kChannel);
    }
}

// Shows the one loaded adapter that PickForShow selects, or answers false if there is none. It
// does not start a load; that is left to Load and LoadByMediationType.
void AppOpenControl::ShowInternal(const AdGroups<IAppOpenAdapter>::ListPtr& list,
                                  const std::shared_ptr<ShowRequest>& request) {
    const auto a = AdGroups<IAppOpenAdapter>::PickForShow(*list, [](IAppOpenAdapter& each) {
        VLogger::LogInfo(Engine::Format(kPrefix + "ShowInternal {0} - {1}", each.NetworkType(), each.IsLoaded()),
                         kChannel);
    }).loaded;
    if (a) {
        // Stored before the Show call so that IsShow() can already see this ad if the adapter
        // reports it on screen during that call.
        unitShowed_ = a;
        a->Show(
            [request](bool result) {
                // An adapter may report more than once; only the first report may restart the
                // interval and reach the caller.
                if (request->answered) return;
                // Only a successful show restarts the interval, so a failed one can be retried at
                // once. The gate is looked up again by id, which copes with an id removed while
                // the ad was on screen. It is restarted before the answer, so a callback that
                // requests another ad straight away meets the new wait.
                if (result)
                    if (AdStatus* gate = AppOpenControl::Instance().groups_.Status(request->id)) gate->SetLastShowTime(0);
                request->Answer(result, OnAllShowCallBack());
            },
            "", nullptr, 0);
        return;
    }
    request->Answer(false, OnAllShowCallBack());
}

// Ignores the switches and the interval, so ads can be loaded while showing is still blocked. An
// unknown id does nothing.
void AppOpenControl::Load(const std::string& id) {
    try {
        if (const auto list = groups_.Find(id)) LoadWalk<IAppOpenAdapter>::Start(list, nullptr, kPrefix);
    } catch (...) {
        VLogger::LogError(kPrefix + id + " load error: " + AnalyticsPlatform::ErrorMessage(std::current_exception()),
                          kChannel);
    }
}

void AppOpenControl::LoadByMediationType(const std::string& id, AdResult callback, Core::MediationType mediationType) {
    // Tests only the other three controls, unlike IsAnotherShowing: an app-open ad on screen does
    // not stop a load. On this early return the callback is not called.
    if (InterstitialControl::Instance().IsShow() || RewardControl::Instance().IsShow() ||
        NativeFullscreenControl::Instance().IsShow())
        return;
    try {
        LoadGroupByNetwork(groups_, id, callback, mediationType);
    } catch (...) {
        // Gives the caller a result when the load throws, before the error is logged.
        SafeCall(callback, false);
        VLogger::LogError(kPrefix + id + " load error: " + AnalyticsPlatform::ErrorMessage(std::current_exception()),
                          kChannel);
    }
}

// ---- AppResumeChecker ----

void AppResumeChecker::DeclareFields(Engine::Serial::TableBuilder<AppResumeChecker>& t) {
    t.Field("startMediationAppResume", &AppResumeChecker::startMediationAppResume);
}

void AppResumeChecker::OnStart() {
    // A duplicate instance must not subscribe, or one return to the foreground would request two
    // ads.
    if (IsDuplicate()) return;
    AnalyticsPlatform::RemoteConfigInstance::TryCall(
        [this] {
            // The remote value replaces the field before it is used to subscribe. OnDestroyed
            // unsubscribes with the same field, so the two must agree.
            startMediationAppResume = Remote::AppOpenControlIngameConfigSDK::Instance()->MediationAppResume;
            SetEventAppState(startMediationAppResume);
        },
        this);
}

void AppResumeChecker::OnDestroyed() {
    if (IsDuplicate()) return;
    // Does nothing if the fetch never completed, because no subscription was recorded.
    RemoveEventAppState(startMediationAppResume);
}

// A mediation with no entry counts as not subscribed, and the look-up does not add one.
bool AppResumeChecker::IsSubscribed(EMediationAppOpen m) const {
    const auto it = mediationAddedEvent_.find(m);
    return it != mediationAddedEvent_.end() && it->second;
}

void AppResumeChecker::SetEventAppState(EMediationAppOpen m) {
    // A second call for Admob stops here; otherwise it would overwrite token_ and the first
    // handler could no longer be removed.
    if (m != EMediationAppOpen::Admob || IsSubscribed(m)) return;
    token_ = Platform::Ads::AppStateNotifier::AppStateChanged().Add(
        *this, [this](Platform::Ads::AppState state) { OnAdmobAppStateChanged(state); });
    mediationAddedEvent_[m] = true;
}

void AppResumeChecker::RemoveEventAppState(EMediationAppOpen m) {
    if (m != EMediationAppOpen::Admob || !IsSubscribed(m)) return;
    Platform::Ads::AppStateNotifier::AppStateChanged().Remove(token_);
    token_ = 0;
    // Clearing the flag lets a later SetEventAppState subscribe again.
    mediationAddedEvent_[m] = false;
}

void AppResumeChecker::OnAdmobAppStateChanged(Platform::Ads::AppState state) {
    VLogger::LogInfo("[Vankit] Admob App State changed to: " + Engine::EnumToString(state), "default");
    // Other states are only logged. Show still applies its own checks, so a return to the
    // foreground within the interval brings up no ad.
    if (state == Platform::Ads::AppState::Foreground) AppOpenControl::Instance().Show("app_resume");
}

}  // namespace Vankit::Mediation
