/*
 * Runs a rewarded show as a chain of checks (enabled, interval, group lookup, loaded adapter) and
 * answers the request false at the first one that fails. When an adapter is loaded, Show returns
 * with the request still open; the adapter's callbacks hold it by shared pointer and OnComplete
 * finishes it. Adapters and interval state live per id in groups_, which Add fills, while the
 * remote config supplies the enable flag and the interval time.
 */
#include "mediation/RewardControl.h"

#include <algorithm>
#include <exception>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "core/services/EngineUtils.h"
#include "engine/core/Format.h"
#include "engine/time/Clock.h"
#include "mediation/AdRecords.h"
#include "mediation/InterstitialControl.h"

namespace Vankit::Mediation {

using Logger::VLogger;
using Remote::RewardedVideoConfigSDK;

namespace {
constexpr const char* kChannel = "Mediation";
const std::string kPrefix = "[Vankit] RewardControl: ";
}  // namespace

Engine::Event<bool>& RewardControl::OnAllShowCallBack() {
    return StaticShowEvent<RewardControl>("Vankit.Mediation.RewardControl");
}

RewardControl::RewardControl() { SetupRemoteConfig(); }

RewardControl::~RewardControl() {
    groups_.Clear();
    unitShowed_.reset();
}

void RewardControl::SetupRemoteConfig() {
    VLogger::LogInfo(kPrefix + "Setup remote config", kChannel);
    // Takes the value the config holds now, so Show has a setting to go by until the callback
    // below replaces it.
    isEnable_ = RewardedVideoConfigSDK::Instance()->CanShow;
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] {
        auto& self = *this;  // the instance is not stored yet when this runs at once
        self.SetEnable(RewardedVideoConfigSDK::Instance()->CanShow);
        VLogger::LogInfo(Engine::Format(kPrefix + "RewardedVideoConfigSDK fetched: {0}", true), kChannel);
        // Set after SetEnable, so code that sees IsGetRemoteConfigDone() true finds the fetched
        // flag already in isEnable_.
        self.isGetRemoteConfigDone_ = true;
    });
}

void RewardControl::SetEnable(bool isEnable) {
    isEnable_ = isEnable;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetEnable: {0}", isEnable), kChannel);
}

void RewardControl::Add(const std::string& id, std::shared_ptr<IRewardedAdapter> reward) {
    groups_.Add(id, std::move(reward), "RewardControl");
    groups_.RaiseInterval(kPrefix, id, RewardedVideoConfigSDK::Instance()->IntervalTime);
}

// The adapter argument is ignored; removal goes by id alone.
void RewardControl::Remove(const std::string& id, const std::shared_ptr<IRewardedAdapter>&) { groups_.Remove(id); }

bool RewardControl::IsLoaded(const std::string& id) const {
    return groups_.AnyOf(id, [](IRewardedAdapter& a) { return a.IsLoaded(); });
}

void RewardControl::Destroy(const std::string& id) {
    groups_.ForGroup(id, [](IRewardedAdapter& a) { a.Destroy(); });
}

double RewardControl::GetRevenue(const std::string& id) const { return groups_.FirstRevenue(id); }

void RewardControl::SetFloorValue(const std::string& id, double floorValue) {
    groups_.ForGroup(id, [&](IRewardedAdapter& a) { a.SetFloorValue(floorValue); });
}

void RewardControl::SetFloorCurrencyCode(const std::string& id, const std::string& code) {
    groups_.ForGroup(id, [&](IRewardedAdapter& a) { a.SetFloorCurrencyCode(code); });
}

bool RewardControl::IsIntervalReady(const std::string& id) { return groups_.IntervalReady(kPrefix, id); }

void RewardControl::SetIntervalTime(const std::string& id) { groups_.RestartInterval(kPrefix, id); }

std::int64_t RewardControl::GetLastShowTimeSeconds() const {
    // Counts from the moment OnComplete ran, not from when the ad opened, and drops the fraction:
    // 2.9 seconds give 2. Until a first completion the stored time is 0, so the result is the
    // whole local clock value in seconds.
    return (Engine::LocalNowTicks() - lastRewardedShowTime_) / Engine::kTicksPerSecond;
}

void RewardControl::Show(AdResult callback, const std::string& id, const std::string& placement) {
    auto request = std::make_shared<ShowRequest>();
    request->callback = std::move(callback);
    request->id = id;
    if (!isEnable_) {
        request->Answer(false, OnAllShowCallBack());
        return;
    }
    try {
        if (!IsIntervalReady(id)) {
            request->Answer(false, OnAllShowCallBack());
            VLogger::LogInfo(kPrefix + id + " is not interval ready", kChannel);
            return;
        }
        // Only the adapter lookup uses the substituted group. With id "none", DemandWinner "s2s"
        // and a loaded "none_costcenter", the adapter comes from "none_costcenter", while the
        // interval check, the logs and OnComplete keep using "none".
        std::string group = id;
        // The validity test comes first so that Instance() is not reached without a manager.
        if (AdManager::IsInstanceValid() && AdManager::Instance()->IsEnableCostCenterS2sBidding() && id == "none" &&
            DemandWinner == "s2s" && IsLoaded("none_costcenter")) {
            VLogger::LogInfo(kPrefix + "Bidding winner - none_costcenter", kChannel);
            group = "none_costcenter";
        }
        const auto list = groups_.Find(group);
        if (!list) {
            request->Answer(false, OnAllShowCallBack());
            VLogger::LogInfo(kPrefix + id + " is not found", kChannel);
            return;
        }
        const auto pick = AdGroups<IRewardedAdapter>::PickForShow(*list);
        if (const auto& a = pick.loaded) {
            // Kept as a member so IsShow() can ask this adapter after Show has returned; the next
            // successful pick replaces it.
            unitShowed_ = a;
            a->SetCallback(
                nullptr,
                [request](bool isSuccess) {
                    // A shown event that arrives after the answer must not mute: OnComplete has
                    // already put the volume back and would not run its body again.
                    if (isSuccess && !request->answered) EngineUtils::SetAudioListenerVolumn(0);
                },
                nullptr, nullptr);
            a->Show([request](bool ok) { RewardControl::Instance().OnComplete(request, ok); }, placement, [](bool) {},
                    0);
            VLogger::LogInfo(kPrefix + id + " is show", kChannel);
            return;
        }
        if (pick.loadStarted) VLogger::LogInfo(kPrefix + id + " is load", kChannel);
        // A load started by the pick does not keep this request waiting; it is answered false and
        // the caller has to call Show again.
        request->Answer(false, OnAllShowCallBack());
        VLogger::LogInfo(kPrefix + id + " is not show", kChannel);
    } catch (...) {
        const std::string message = AnalyticsPlatform::ErrorMessage(std::current_exception());
        if (request->Answer(false, OnAllShowCallBack()))
            VLogger::LogError(kPrefix + id + " show error: " + message, kChannel);
    }
}

void RewardControl::OnComplete(const std::shared_ptr<ShowRequest>& request, bool isSuccess) {
    // Makes a second completion harmless to the volume, the show time and the interstitial
    // intervals.
    if (request->answered) return;
    // Recorded for failed shows as well as earned ones.
    lastRewardedShowTime_ = Engine::LocalNowTicks();
    if (isSuccess) {
        // The status can be null, for example when the id was removed while its ad was on screen.
        if (AdStatus* gate = groups_.Status(request->id)) gate->SetLastShowTime(0);
        InterstitialControl::Instance().SetIntervalTimeForAll();
    }
    // Sound returns before the answer, so the caller's callback already runs with the volume at 1.
    EngineUtils::SetAudioListenerVolumn(1);
    request->Answer(isSuccess, OnAllShowCallBack());
}

void RewardControl::Load(const std::string& id) { LoadGroupLogged(groups_, kPrefix, id); }

void RewardControl::LoadByMediationType(const std::string& id, AdResult callback, Core::MediationType mediationType) {
    LoadGroupByNetwork(groups_, id, callback, mediationType);
}

}  // namespace Vankit::Mediation
