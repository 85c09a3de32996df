#pragma once
// The one door to rewarded ads: adapters grouped by rewarded id, a show interval per id, the first
// loaded adapter in priority order, silence while the ad is on screen, and one answer per request:
// whether the reward was earned. An earned reward restarts every interstitial interval.
// Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/Singleton.h"
#include "mediation/AdGroups.h"

namespace Vankit::Mediation {

class RewardControl : public Core::Singleton<RewardControl> {
public:
    static constexpr const char* kTypeName = "RewardControl";
    RewardControl();
    ~RewardControl();
    RewardControl(const RewardControl&) = delete;
    RewardControl& operator=(const RewardControl&) = delete;

    void Show(AdResult callback, const std::string& rewardedID, const std::string& placement);
    void Show(const std::string& rewardedID, const std::string& placement) { Show(nullptr, rewardedID, placement); }
    bool IsLoaded(const std::string& rewardedID) const;
    bool IsShow() const { return unitShowed_ && unitShowed_->IsShowed(); }
    bool IsCanShow() const { return isEnable_; }
    bool IsGetRemoteConfigDone() const { return isGetRemoteConfigDone_; }
    void SetEnable(bool isEnable);
    void Load(const std::string& rewardedID);
    void Destroy(const std::string& rewardedID);
    void ClearAllUnits() { groups_.Clear(); }
    double GetRevenue(const std::string& rewardedID) const;
    void SetFloorValue(const std::string& rewardedID, double floorValue);
    void SetFloorCurrencyCode(const std::string& rewardedID, const std::string& floorCurrencyCode);
    bool IsIntervalReady(const std::string& rewardedID);
    // An unregistered id only logs.
    void SetIntervalTime(const std::string& rewardedID);
    std::int64_t GetLastShowTimeSeconds() const;
    VK_AD_ACTION_SETTERS(groups_)
    static Engine::Event<bool>& OnAllShowCallBack();

    std::string DemandWinner;

    // Inside the ad layer.
    void Add(const std::string& rewardedID, std::shared_ptr<IRewardedAdapter> reward);
    void Remove(const std::string& rewardedID, const std::shared_ptr<IRewardedAdapter>& unused = nullptr);
    void LoadByMediationType(const std::string& rewardedID, AdResult callback, Core::MediationType mediationType);
    AdStatus* GetAdStatus(const std::string& id) { return groups_.Status(id); }

private:
    void SetupRemoteConfig();
    void OnComplete(const std::shared_ptr<ShowRequest>& request, bool isSuccess);

    bool isGetRemoteConfigDone_ = false;
    AdGroups<IRewardedAdapter> groups_;
    std::shared_ptr<IRewardedAdapter> unitShowed_;
    std::int64_t lastRewardedShowTime_ = 0;
    bool isEnable_ = true;
};

}  // namespace Vankit::Mediation
