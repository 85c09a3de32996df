/*
 * Defines the abstract types that separate the controls from the network adapters. A factory makes
 * adapters and registers them with a control; the control then drives them through the format
 * interfaces and learns the outcome through the callbacks it passes in. IAdTypeAdapter holds what
 * the formats have in common, while the full-screen and banner branches add their own ways to
 * show, track state and set price floors. Inheritance between the ad interfaces must stay virtual,
 * or an adapter that combines an interface with a shared base would hold two separate
 * IAdTypeAdapter parts.
 */
#pragma once
// The adapter contract: the interfaces through which the ad manager and the format controls
// drive the adapters of every network, and the mediation-network and factory interfaces.
// Format interfaces share one IAdTypeAdapter subobject (virtual bases), so the adapter base's
// members serve every interface a subclass adds. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "core/ads/AdTypes.h"
#include "engine/math/Vector2.h"

namespace Vankit::Mediation {

// Forward declarations are enough because both types appear below only inside shared_ptr; code
// that reads their members must include the full definition.
class AdTypesSetting;
class MediationConfigSDK;

using AdAction = std::function<void()>;
using AdResult = std::function<void(bool)>;

// The common root of the ad formats. AdTypeAdapterBase implements the settings, priority, request
// flags and action setters, which leaves the type, network and lifecycle calls to its subclasses.
class IAdTypeAdapter {
public:
    // Adapters are held and released through interface pointers, so destruction has to be virtual.
    virtual ~IAdTypeAdapter() = default;
    virtual Core::AdTypes Type() const = 0;
    virtual Core::MediationType NetworkType() const = 0;
    // Returns a reference to the pointer, so an implementation must return a stored member and not
    // a temporary.
    virtual const std::shared_ptr<AdTypesSetting>& Settings() const = 0;
    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;
    virtual bool IsRequestingLoad() const = 0;
    virtual bool IsRequestingShow() const = 0;
    virtual void Create() = 0;
    // May arrive more than once: AppOpenControl::Destroy keeps the adapters in their group, and a
    // later Remove of the same id destroys them again.
    virtual void Destroy() = 0;
    virtual void Load() = 0;
    virtual void Resume() = 0;
    // Each of these setters holds a single action in AdTypeAdapterBase, so a second call replaces
    // the first listener and does not add to it.
    virtual void SetActionRequestSuccess(AdAction action) = 0;
    virtual void SetActionRequestFailed(AdAction action) = 0;
    virtual void SetActionLoadRequest(AdAction action) = 0;
    virtual void SetActionLoadSuccess(AdAction action) = 0;
    virtual void SetActionLoadFailure(AdAction action) = 0;
    virtual void SetActionShowRequest(AdAction action) = 0;
    virtual void SetActionShowing(AdAction action) = 0;
    virtual void SetActionShowSuccess(AdAction action) = 0;
    virtual void SetActionShowFailure(AdAction action) = 0;
    virtual void SetActionClicked(AdAction action) = 0;
    virtual void SetActionClosed(AdAction action) = 0;
    virtual void SetActionDestroy(AdAction action) = 0;
};

// What the full-screen formats share. Controls poll IsLoaded to choose an adapter and IsShowed to
// keep two full-screen ads from overlapping.
class IFullscreenAdapter : public virtual IAdTypeAdapter {
public:
    virtual bool IsLoaded() const = 0;
    // Has to turn false when the ad leaves the screen: AppOpenControl drops its requests for as
    // long as an ad it showed answers true.
    virtual bool IsShowed() const = 0;
    virtual bool IsRetrying() const = 0;
    virtual void SetCallback(AdResult onLoad, AdResult onShow, AdResult onClose, AdAction onMaxRetry) = 0;
    // An implementation must accept an empty onRequestShow, an empty placement and a zero delay,
    // since AppOpenControl passes exactly these.
    virtual void Show(AdResult onComplete, const std::string& placement, AdResult onRequestShow, float delay) = 0;
    virtual void StartCountdown() = 0;
    virtual double Revenue() const = 0;
    virtual double FloorValue() const = 0;
    virtual void SetFloorValue(double value) = 0;
    virtual const std::string& FloorCurrencyCode() const = 0;
    virtual void SetFloorCurrencyCode(const std::string& code) = 0;
};

// Format interfaces: they type the controls' adapter lists.
class IInterstitialAdapter : public virtual IFullscreenAdapter {};
class IRewardedAdapter : public virtual IFullscreenAdapter {};
// Adds no members; the distinct type keeps adapters of other formats out of AppOpenControl's
// groups at compile time.
class IAppOpenAdapter : public virtual IFullscreenAdapter {};
class INativeFullscreenAdapter : public virtual IFullscreenAdapter {};

// Unlike a full-screen ad, a banner stays on screen beside the app, so it has calls to hide,
// collapse, refresh and move it.
class IBannerAdapter : public virtual IAdTypeAdapter {
public:
    virtual bool IsAdaptive() const = 0;
    virtual bool IsCollapsible() const = 0;
    virtual void Refresh() = 0;
    virtual void SetAutoRefreshForMediation(bool value) = 0;
    virtual void Show(bool expand, Core::AdPositionSDK position, int offsetX, int offsetY) = 0;
    virtual void Hide() = 0;
    virtual void Collapse() = 0;
    virtual bool IsShowed() const = 0;
    virtual bool IsLoadSuccess() const = 0;
    virtual bool IsRequestSuccess() const = 0;
    virtual void SetCallback(AdResult onLoad, AdResult onExpand, AdResult onRefresh, AdAction onShowed, AdResult onHide) = 0;
    virtual Core::AdPositionSDK GetBannerPosition() const = 0;
    virtual Core::AdPositionSDK CurrentPosition() const = 0;
    virtual void SetCurrentPosition(Core::AdPositionSDK position) = 0;
    virtual int CurrentOffsetX() const = 0;
    virtual void SetCurrentOffsetX(int value) = 0;
    virtual int CurrentOffsetY() const = 0;
    virtual void SetCurrentOffsetY(int value) = 0;
    virtual std::string GetBannerID() const = 0;
    // A separate pure virtual from NetworkType(), so a concrete banner adapter has to implement
    // both.
    virtual Core::MediationType GetNetworkType() const = 0;
    virtual Engine::Vector2 BannerSize() const = 0;
    virtual void SetBannerSize(Engine::Vector2 size) = 0;
    virtual double Revenue() const = 0;
    virtual double FloorValue() const = 0;
    virtual void SetFloorValue(double value) = 0;
    virtual const std::string& FloorCurrencyCode() const = 0;
    virtual void SetFloorCurrencyCode(const std::string& code) = 0;
    virtual void SetActionCollapsed(AdAction action) = 0;
    virtual void SetActionExpanded(AdAction action) = 0;
};

// Being an IBannerAdapter too, it can be used wherever a plain banner is expected; only the expand
// settings need this type.
class INativeBannerAdapter : public virtual IBannerAdapter {
public:
    virtual void SetExpandable(bool autoCollapse, float autoCollapseDuration, bool isCollapseButtonShow) = 0;
};

// Declared for the shared contract; no adapter implements them yet.
class IAudioAdapter : public virtual IAdTypeAdapter {
public:
    virtual void Show(AdResult callback) = 0;
};
class IPubscaleAdapter : public virtual IAdTypeAdapter {
public:
    virtual void Show(AdResult callback) = 0;
};

// One mediation network: started once by the ad manager, which it tells when it is done
// (AdManager::MediationAdapterInitializeDone).
class IMediationAdapter {
public:
    virtual ~IMediationAdapter() = default;
    virtual Core::MediationType NetworkType() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual int Timeout() const = 0;  // seconds
    // The config comes by reference to a shared pointer; an implementation that finishes its start
    // later must copy the pointer to keep the config alive.
    virtual void Initialize(const std::shared_ptr<MediationConfigSDK>& config) = 0;
};

// Makes the adapters of one network from the ad records and registers them with their controls.
class IAdapterFactory {
public:
    virtual ~IAdapterFactory() = default;
    virtual Core::MediationType MediationType() const = 0;
    // Returns nothing: the adapters made here are reached through the controls they were
    // registered with.
    virtual void CreateAndRegisterAdapters(bool enableTesting) = 0;
};

}  // namespace Vankit::Mediation
