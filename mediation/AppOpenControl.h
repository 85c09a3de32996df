#pragma once
// App-open ads: adapters by id ("app_open" and "app_resume" families), a show interval per id,
// and never an app-open ad over another full-screen ad (the request is dropped, unanswered).
// AppResumeChecker asks for an "app_resume" ad each time the app comes back to the foreground.
// Main thread.
#include <map>
#include <memory>
#include <string>

#include "core/ads/AdTypes.h"
#include "core/base/Singleton.h"
#include "mediation/AdGroups.h"
#include "platform/ads/AppStateNotifier.h"

namespace Vankit::Mediation {

class AppOpenControl : public Core::Singleton<AppOpenControl> {
public:
    static constexpr const char* kTypeName = "AppOpenControl";
    AppOpenControl();
    ~AppOpenControl();
    AppOpenControl(const AppOpenControl&) = delete;
    AppOpenControl& operator=(const AppOpenControl&) = delete;

    void Add(const std::string& appOpenID, std::shared_ptr<IAppOpenAdapter> appOpen);
    void Remove(const std::string& appOpenID, const std::shared_ptr<IAppOpenAdapter>& unused = nullptr);
    void Destroy(const std::string& appOpenID);
    bool IsLoaded(const std::string& appOpenID) const;
    // An unregistered id only logs.
    void SetIntervalTime(const std::string& appOpenID);
    // One answer per request, except the silent drop while another full-screen ad (or this
    // control's own) is on screen.
    void Show(const std::string& appOpenID, AdResult callback = nullptr);
    void Load(const std::string& appOpenID);
    void LoadByMediationType(const std::string& appOpenID, AdResult callback, Core::MediationType mediationType);
    void SetEnable(bool isEnable);
    void SetUseAppResume(bool useAppResume);
    void OnResume();
    // True while the request would be dropped: a full-screen ad of any control is on screen.
    bool IsAnotherShowing() const;
    bool IsShow() const { return unitShowed_ && unitShowed_->IsShowed(); }
    static Engine::Event<bool>& OnAllShowCallBack();

    bool IsCanShow() const { return isEnable_; }
    bool IsCanShowAppOpen() const { return isEnable_ && useAppOpen_; }
    bool IsCanShowAppResume() const { return isEnable_ && useAppResume_; }
    bool IsGetRemoteConfigDone() const { return isGetRemoteConfigDone_; }
    AdStatus* GetAdStatus(const std::string& id) { return groups_.Status(id); }
    static bool IsAppOpenFamily(const std::string& id);
    static bool IsAppResumeFamily(const std::string& id);

private:
    void ShowInternal(const AdGroups<IAppOpenAdapter>::ListPtr& list, const std::shared_ptr<ShowRequest>& request);

    AdGroups<IAppOpenAdapter> groups_;
    std::shared_ptr<IAppOpenAdapter> unitShowed_;
    bool isEnable_ = true;
    bool useAppOpen_ = true;
    bool useAppResume_ = true;
    bool isGetRemoteConfigDone_ = false;
    Engine::EventToken resumeToken_ = 0;
};

// Placed on the "Ads" object: subscribes to the ads SDK's app-state notifier once the remote fetch
// has ended (once, Admob only) and asks for "app_resume" on each return to the foreground.
class AppResumeChecker : public Core::SingletonComponent<AppResumeChecker> {
public:
    static constexpr const char* kTypeName = "AppResumeChecker";
    EMediationAppOpen startMediationAppResume = EMediationAppOpen::Admob;

    void SetStartMediationAppOpen(EMediationAppOpen mediationAppOpen) { startMediationAppResume = mediationAppOpen; }
    void SetEventAppState(EMediationAppOpen mediationAppOpen);
    void RemoveEventAppState(EMediationAppOpen mediationAppOpen);
    void OnAdmobAppStateChanged(Platform::Ads::AppState state);
    bool IsSubscribed(EMediationAppOpen mediationAppOpen) const;

    void OnStart() override;
    void OnDestroyed() override;
    static void DeclareFields(Engine::Serial::TableBuilder<AppResumeChecker>& t);

private:
    std::map<EMediationAppOpen, bool> mediationAddedEvent_;
    Engine::EventToken token_ = 0;
};

}  // namespace Vankit::Mediation
