/*
 * Runs show and load requests for native full-screen ads over adapters grouped by id. A show
 * passes the enabled flag, the check for a loaded adapter and the id's interval before an adapter
 * is started; a request stopped on the way is answered false. The adapter's result comes back
 * through OnComplete, which marks the show time and answers the shared Request. isEnable_ is set
 * from the record at construction and read again when remote config calls back.
 */
#include "mediation/NativeFullscreenControl.h"

#include <exception>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "engine/core/Format.h"
#include "mediation/AdRecords.h"

namespace Vankit::Mediation {

using Logger::VLogger;
using Remote::NativeFullScreenConfigSDK;

namespace {
constexpr const char* kChannel = "Mediation";
const std::string kPrefix = "[Vankit] NativeFullscreenControl: ";
}  // namespace

Engine::Event<bool>& NativeFullscreenControl::OnAllShowCallBack() {
    return StaticShowEvent<NativeFullscreenControl>("Vankit.Mediation.NativeFullscreenControl");
}

NativeFullscreenControl::NativeFullscreenControl() {
    // The handler looks the instance up at each event and holds no pointer to it. The token is
    // kept so that the destructor can take the handler out; left in place, it would go on calling
    // Instance() after this object is gone.
    resumeToken_ = AdManager::OnAdsResume().Add([] { NativeFullscreenControl::Instance().OnResume(); });
    SetupRemoteConfig();
}

NativeFullscreenControl::~NativeFullscreenControl() {
    groups_.Clear();
    unitShowed_.reset();
    AdManager::OnAdsResume().Remove(resumeToken_);
}

void NativeFullscreenControl::SetupRemoteConfig() {
    VLogger::LogInfo(kPrefix + "Setup remote config", kChannel);
    // Read before the fetch too, so that requests made until the callback runs follow the record's
    // current CanShow.
    isEnable_ = NativeFullScreenConfigSDK::Instance()->CanShow;
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] {
        auto& self = *this;  // the instance is not stored yet when this runs at once
        self.SetEnable(NativeFullScreenConfigSDK::Instance()->CanShow);
        VLogger::LogInfo(Engine::Format(kPrefix + "NativeFullScreenConfigSDK fetched: {0}", true), kChannel);
        self.isGetRemoteConfigDone_ = true;
    });
}

void NativeFullscreenControl::OnResume() {
    groups_.ForEachAdapter("", [](INativeFullscreenAdapter& a) { a.Resume(); });
}

void NativeFullscreenControl::SetEnable(bool isEnable) {
    isEnable_ = isEnable;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetEnable: {0}", isEnable), kChannel);
}

void NativeFullscreenControl::Add(const std::string& id, std::shared_ptr<INativeFullscreenAdapter> adapter) {
    groups_.Add(id, std::move(adapter), "NativeFullscreenControl");
    groups_.RaiseInterval(kPrefix, id, NativeFullScreenConfigSDK::Instance()->IntervalTime);
}

void NativeFullscreenControl::Remove(const std::string& id, const std::shared_ptr<INativeFullscreenAdapter>&) {
    groups_.Remove(id);
}

std::string NativeFullscreenControl::IdHaveLoaded() const {
    for (const auto& [id, list] : groups_.All())
        for (const auto& a : *list)
            if (a->IsLoaded()) return id;
    return "";
}

bool NativeFullscreenControl::IsLoaded(const std::string& id) const {
    return groups_.AnyOf(id, [](INativeFullscreenAdapter& a) { return a.IsLoaded(); });
}

// unitShowed_ stays set after a show completes, so a non-null pointer alone does not mean an ad is
// on screen; the adapter has to confirm it.
bool NativeFullscreenControl::IsShow() const { return unitShowed_ && unitShowed_->IsShowed(); }

void NativeFullscreenControl::StartCountdown() {
    if (!unitShowed_) {
        VLogger::LogError(kPrefix + "Start countdown: No unit showed", kChannel);
        return;
    }
    unitShowed_->StartCountdown();
    VLogger::LogInfo(kPrefix + "Start countdown for native fullscreen", kChannel);
}

void NativeFullscreenControl::Destroy(const std::string& id) {
    const auto list = groups_.Find(id);
    if (!list) return;
    // The adapters are destroyed but stay registered under the id; Remove is what takes the id out
    // of the groups.
    for (const auto& a : *list) a->Destroy();
    unitShowed_.reset();
}

void NativeFullscreenControl::Show(AdResult callback, const std::string& id, float delay) {
    // Shared because the adapter's completion lambda keeps the request after Show has returned.
    auto request = std::make_shared<Request>();
    request->callback = std::move(callback);
    request->id = id;
    if (!isEnable_) {
        request->Answer(false, OnAllShowCallBack());
        return;
    }
    try {
        if (IsLoaded(id)) {
            VLogger::Log(kPrefix + "Show: " + id + " is loaded");
            ShowInternal(request, delay);
        } else {
            VLogger::Log(kPrefix + "Show: " + id + " is not loaded, load again");
            Load(id, nullptr);
            request->Answer(false, OnAllShowCallBack());
        }
    } catch (...) {
        const std::string message = AnalyticsPlatform::ErrorMessage(std::current_exception());
        // The error line depends on Answer's result, so a request that already had its answer
        // before the throw is not logged as a failed show.
        if (request->Answer(false, OnAllShowCallBack()))
            VLogger::LogError(kPrefix + id + " show error: " + message, kChannel);
    }
}

void NativeFullscreenControl::ShowInternal(const std::shared_ptr<Request>& request, float delay) {
    const std::string& id = request->id;
    // An id with no status skips the interval check and goes on to the group lookup, which answers
    // false if the id has no list.
    if (AdStatus* gate = groups_.Status(id); gate && !gate->IsIntervalReady()) {
        request->Answer(false, OnAllShowCallBack());
        return;
    }
    const auto list = groups_.Find(id);
    if (!list) {
        request->Answer(false, OnAllShowCallBack());
        return;
    }
    if (const auto a = AdGroups<INativeFullscreenAdapter>::PickForShow(*list).loaded) {
        // Set before the adapter's Show, so that IsShow and StartCountdown already reach this
        // adapter if they are called from inside it.
        unitShowed_ = a;
        a->Show([request](bool ok) { NativeFullscreenControl::Instance().OnComplete(request, ok); }, "",
                [request](bool canShow) { SafeCall(request->onRequestShow, canShow); }, delay);
        return;
    }
    request->Answer(false, OnAllShowCallBack());
}

void NativeFullscreenControl::OnComplete(const std::shared_ptr<Request>& request, bool isSuccess) {
    // Stops a repeated result. If an adapter reports true twice, the first call marks the show
    // time and answers, and the second returns here without moving that time.
    if (request->answered) return;
    if (isSuccess)
        if (AdStatus* gate = groups_.Status(request->id)) gate->SetLastShowTime(0);
    request->Answer(isSuccess, OnAllShowCallBack());
}

void NativeFullscreenControl::Load(const std::string& id, AdResult callback) {
    if (!isEnable_) {
        // A disabled control answers true without loading anything, so true from Load does not
        // prove that an ad is ready; ask IsLoaded for that.
        SafeCall(callback, true);
        return;
    }
    try {
        const auto list = groups_.Find(id);
        if (!list) {
            SafeCall(callback, false);
            return;
        }
        VLogger::Log(kPrefix + "Loading: " + id);
        // callback is not moved, because the catch below still has to call it if starting the walk
        // throws.
        LoadWalk<INativeFullscreenAdapter>::Start(list, callback);
    } catch (...) {
        SafeCall(callback, false);
        VLogger::LogError(kPrefix + id + " load error: " + AnalyticsPlatform::ErrorMessage(std::current_exception()),
                          kChannel);
    }
}

void NativeFullscreenControl::LoadByMediationType(const std::string& id, AdResult callback,
                                                  Core::MediationType mediationType) {
    // isEnable_ is not consulted on this path, in contrast to Load, which returns early while the
    // control is disabled.
    LoadGroupByNetwork(groups_, id, callback, mediationType);
}

}  // namespace Vankit::Mediation
