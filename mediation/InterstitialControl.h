#pragma once
// The one door to interstitial ads: adapters grouped by interstitial id, a show interval per id,
// the first loaded adapter in priority order, the optional "loading ad" overlay before the ad, a
// native full-screen ad lined up behind it on the configured days, silence while an ad is on
// screen, and one answer per request when the whole sequence is over. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "engine/routine/Routine.h"
#include "mediation/AdGroups.h"

namespace Vankit::Mediation {

class InterstitialControl : public Core::Singleton<InterstitialControl> {
public:
    static constexpr const char* kTypeName = "InterstitialControl";
    InterstitialControl();
    ~InterstitialControl();
    InterstitialControl(const InterstitialControl&) = delete;
    InterstitialControl& operator=(const InterstitialControl&) = delete;

    // One answer per request: the callback, then OnAllShowCallBack. While a request is open a new
    // one is refused at once.
    void Show(AdResult callback, const std::string& interstitialID, const std::string& placement, bool isShowLoading,
              bool isWithTimeInterval, bool isShowNativeFullscreenAfterInterstitial);
    void Show(const std::string& interstitialID, const std::string& placement, bool isShowLoading,
              bool isWithTimeInterval, bool isShowNativeFullscreenAfterInterstitial) {
        Show(nullptr, interstitialID, placement, isShowLoading, isWithTimeInterval,
             isShowNativeFullscreenAfterInterstitial);
    }
    bool IsLoaded(const std::string& interstitialID) const;
    // An interstitial is on screen, or a request is open (behind the overlay, in its native chain).
    bool IsShow() const;
    bool IsCanShow() const { return isEnable_; }
    bool IsGetRemoteConfigDone() const { return isGetRemoteConfigDone_; }
    void SetEnable(bool isEnable);
    void Load(const std::string& interstitialID);
    void Destroy(const std::string& interstitialID);
    void ClearAllUnits() { groups_.Clear(); }
    double GetRevenue(const std::string& interstitialID) const;
    void SetFloorValue(const std::string& interstitialID, double floorValue);
    void SetFloorCurrencyCode(const std::string& interstitialID, const std::string& floorCurrencyCode);
    bool IsIntervalReady(const std::string& interstitialID);
    AdStatus* GetAdStatus(const std::string& interstitialID);
    std::int64_t GetLastShowTimeSeconds() const;
    void SetLastShowTime();
    // An unregistered id only logs.
    void SetIntervalTime(const std::string& interstitialID);
    void SetIntervalTimeForAll();
    void SetIntervalTimeForAnother(const std::string& interstitialID);
    void SkipTimeInterval(const std::string& interstitialID);
    void SkipTimeIntervalForAll();
    bool CanShowNativeFullScreen(bool isShowNativeFullscreenAfterInterstitial) const;
    // Sunday 0 ... Saturday 6 to Sunday 8, Monday 2 ... Saturday 7; anything else 0.
    static int GetCustomDayOfWeek(int dayOfWeek);
    VK_AD_ACTION_SETTERS(groups_)
    static Engine::Event<bool>& OnAllShowCallBack();

    std::string DemandWinner;

    // Inside the ad layer.
    void Add(const std::string& interstitialID, std::shared_ptr<IInterstitialAdapter> interstitial);
    void Remove(const std::string& interstitialID, const std::shared_ptr<IInterstitialAdapter>& unused = nullptr);
    void LoadByMediationType(const std::string& interstitialID, AdResult callback, Core::MediationType mediationType);
    int CountInterForNativeFullScreen() const { return countInterForNativeFullScreen_; }

    struct Request : ShowRequest {
        std::string placement;
        bool isShowNativeFullscreenAfterInterstitial = false;
        bool isShowNativeFullScreen = false;
        bool isCompleteWithNativeFullscreen = false;
        bool waitingOverlay = false;
        bool interstitialClosed = false;
    };
    // Answers the request one frame after a native chain ended (0.1 s more with no graphics device).
    static Engine::Routine WaitIfNativeFullscreenClose(std::shared_ptr<Request> request, bool isSuccess);

private:
    void SetupRemoteConfig();
    void OnResume();
    void OnStartShowAd(const std::shared_ptr<Request>& request, const std::shared_ptr<IInterstitialAdapter>& adapter);
    void OnComplete(const std::shared_ptr<Request>& request, bool isSuccess);
    void OnCompleteNativeFullscreen(const std::shared_ptr<Request>& request, bool show);
    void Finish(const std::shared_ptr<Request>& request, bool isSuccess);
    void Refuse(AdResult callback, const std::string& id);
    bool IsOpen() const { return current_ && !current_->answered; }

    float cacheTimeScaleShowInterstitial_ = 1;
    bool isGetRemoteConfigDone_ = false;
    AdGroups<IInterstitialAdapter> groups_;
    std::shared_ptr<IInterstitialAdapter> unitShowed_;
    std::int64_t lastIntersitialShowTime_ = 0;
    int countInterForNativeFullScreen_ = 1;
    std::vector<std::int32_t> listDayOfWeekCanShowNativeFullScreen_{2, 3, 4, 5, 6, 7, 8};
    bool isEnable_ = true;
    float showLoadingTime_ = 0.5f;
    std::shared_ptr<Request> current_;
    Engine::EventToken resumeToken_ = 0;
};

}  // namespace Vankit::Mediation
