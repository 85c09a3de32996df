/*
 * Declares a singleton that callers use to register banner adapters, to load, show, hide or
 * collapse them by group id, and to listen for show and hide events. Add fills the group store the
 * other calls search, so it has to come before Load and Show. What lasts between calls is the
 * enable flag, the noted fallback group and the nesting depth; the state of a single show request
 * lives in a Context shared by its callbacks.
 */
#pragma once
// The one door to banner-type ads (banners, native banners, medium rectangles): adapters by group
// id, the adapter of a group that goes on screen, the reaction to each adapter's load and refresh
// reports, and the fallback to another unit or group when a unit keeps failing. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "engine/math/Vector2.h"
#include "mediation/AdGroups.h"

namespace Vankit::Mediation {

class BannerControl : public Core::Singleton<BannerControl> {
public:
    static constexpr const char* kTypeName = "BannerControl";
    // Passed as both offsets, together with position None, by the shows that a fallback starts.
    static constexpr int kFarOffset = 1000000;
    BannerControl();
    ~BannerControl();
    BannerControl(const BannerControl&) = delete;
    BannerControl& operator=(const BannerControl&) = delete;

    void Add(const std::string& bannerID, std::shared_ptr<IBannerAdapter> banner);
    // The second argument is ignored: removal goes by the id alone.
    void Remove(const std::string& bannerID, const std::shared_ptr<IBannerAdapter>& unused = nullptr);
    void ClearAllUnits() { groups_.Clear(); }
    void SetEnable(bool isEnable);
    void SetCanCheckLogicNotDefaultBannerShow(bool canCheck);
    void ResetNotDefaultBannerShow();
    void OnResume();
    void LoadByMediationType(const std::string& bannerID, AdResult callback, Core::MediationType mediationType);
    void Load(const std::string& bannerID);
    void Show(const std::string& bannerID, bool expand, Core::AdPositionSDK position, int offsetX, int offsetY,
              bool isDestroyAnotherBanner);
    void Hide(const std::string& bannerID);
    void Hide(Core::AdPositionSDK position);
    void HideAll();
    void Collapse(const std::string& bannerID);
    bool IsShowing(Core::AdPositionSDK position) const;
    bool IsShowing(const std::string& bannerID) const;
    bool IsLoaded(const std::string& bannerID) const;
    bool IsRequestSuccess(const std::string& bannerID) const;
    double GetRevenue(const std::string& bannerID) const;
    void SetFloorValue(const std::string& bannerID, double floorValue);
    void SetFloorCurrencyCode(const std::string& bannerID, const std::string& code);
    VK_AD_ACTION_SETTERS(groups_)
    void SetActionCollapsed(AdAction a, const std::string& id) {
        groups_.ForEachAdapter(id, [&](IBannerAdapter& b) { b.SetActionCollapsed(a); });
    }
    void SetActionExpanded(AdAction a, const std::string& id) {
        groups_.ForEachAdapter(id, [&](IBannerAdapter& b) { b.SetActionExpanded(a); });
    }

    // Gates Show and the choice of the next adapter; loading, hiding and collapsing work even when
    // it is false.
    bool IsCanShow() const { return isEnable_; }
    bool IsGetRemoteConfigDone() const { return isGetRemoteConfigDone_; }
    const std::string& NotDefaultBannerIdCallShow() const { return notDefaultBannerIdCallShow_; }

    static Engine::Event<>& OnBannerHide();
    static Engine::Event<std::string, Engine::Vector2, Core::AdPositionSDK>& OnBannerShow();

    // The value "s2s" lets Show replace "none" with "none_costcenter" when cost center bidding is
    // enabled and that group has a successful request. Other values leave the group as asked.
    std::string DemandWinner;
    // Same rule for the pair "mrec" and "mrec_costcenter".
    std::string DemandWinnerMREC;

private:
    // Defined in the source file; the declarations here need just the name, since they pass it by
    // shared pointer.
    struct Context;
    void ShowInternal(const AdGroups<IBannerAdapter>::ListPtr& list, bool expand, Core::AdPositionSDK position,
                      int offsetX, int offsetY, bool isDestroyAnotherBanner);
    void CheckShowLoop(const std::shared_ptr<Context>& ctx);
    void ShowSelectedAdapter(const std::shared_ptr<Context>& ctx, int index);
    void OnBannerLoad(const std::shared_ptr<Context>& ctx, int index, bool isLoaded);
    void OnBannerRefresh(const std::shared_ptr<Context>& ctx, int index, bool isRefreshed);
    void OnBannerShowed(const std::shared_ptr<Context>& ctx, int index);
    void ReShowPass(const std::shared_ptr<Context>& ctx, const std::string& id);
    void Fallback(const std::shared_ptr<Context>& ctx, int index, const std::string& id);
    void FallbackShow(const std::string& bannerID);

    bool isEnable_ = true;
    bool canCheckLogicNotDefaultBannerShow_ = true;
    // Last shown group found to hold a native or adaptive adapter; empty until one is noted and
    // after a reset.
    std::string notDefaultBannerIdCallShow_;
    bool isGetRemoteConfigDone_ = false;
    AdGroups<IBannerAdapter> groups_;
    // Number of fallback shows now nested on the stack, back at 0 once they have returned.
    int fallbackDepth_ = 0;
    // Needed by the destructor to take the resume handler off the ad manager's event.
    Engine::EventToken resumeToken_ = 0;
};

}  // namespace Vankit::Mediation
