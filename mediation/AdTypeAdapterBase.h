#pragma once
// The abstract base of every ad adapter: its unit settings, metrics, last paid event, the
// optional lifecycle hooks, and the lifecycle callbacks that a network adapter reports and the
// full-screen and banner bases implement. Main thread.
#include <memory>
#include <string>

#include "mediation/AdMetrics.h"
#include "mediation/AdSettings.h"
#include "mediation/AdapterInterfaces.h"

namespace Vankit::Mediation {

class AdTypeAdapterBase : public virtual IAdTypeAdapter {
public:
    // The most recent paid event of the adapter.
    struct AdPaidInfo {
        double Revenue = 0;
        std::string Currency;
        std::string AdNetwork;
        std::string AdUnit;
        std::string Placement;
        double Uplift = 0;
    };

    // isTesting is for subclasses (to take the network's sample ad-unit id).
    AdTypeAdapterBase(std::shared_ptr<AdTypesSetting> settings, bool isTesting, int priority);

    bool IsRequestingLoad() const override { return isRequestingLoad_; }
    bool IsRequestingShow() const override { return isRequestingShow_; }
    int Priority() const override { return priority_; }
    void SetPriority(int priority) override { priority_ = priority; }
    const std::shared_ptr<AdTypesSetting>& Settings() const override { return settings_; }
    // The network's published sample ad-unit id; empty here.
    virtual std::string TestingID() const { return {}; }

    void SetActionRequestSuccess(AdAction action) override { OnActionRequestSuccess = std::move(action); }
    void SetActionRequestFailed(AdAction action) override { OnActionRequestFailed = std::move(action); }
    void SetActionLoadRequest(AdAction action) override { OnActionLoadRequest = std::move(action); }
    void SetActionLoadSuccess(AdAction action) override { OnActionLoadSuccess = std::move(action); }
    void SetActionLoadFailure(AdAction action) override { OnActionLoadFailure = std::move(action); }
    void SetActionShowRequest(AdAction action) override { OnActionShowRequest = std::move(action); }
    void SetActionShowing(AdAction action) override { OnActionShowing = std::move(action); }
    void SetActionShowSuccess(AdAction action) override { OnActionShowSuccess = std::move(action); }
    void SetActionShowFailure(AdAction action) override { OnActionShowFailure = std::move(action); }
    void SetActionClicked(AdAction action) override { OnActionClicked = std::move(action); }
    void SetActionClosed(AdAction action) override { OnActionClosed = std::move(action); }
    void SetActionDestroy(AdAction action) override { OnActionDestroy = std::move(action); }

    // "Ad Type: ...\nNetwork: ...\n..." with the load and show counters, rates and last durations.
    virtual std::string GetMetricsReport() const;

    AdMetrics Metrics;
    AdPaidInfo AdPaidInfoData;

    AdAction OnActionRequestSuccess, OnActionRequestFailed, OnActionLoadRequest, OnActionLoadSuccess,
        OnActionLoadFailure, OnActionShowRequest, OnActionShowing, OnActionShowSuccess, OnActionShowFailure,
        OnActionClicked, OnActionClosed, OnActionDestroy, OnActionCollapsed, OnActionExpanded;

protected:
    // The network's report of what it did (a network adapter calls them; the bases implement them).
    virtual void OnCallbackRequestSuccess(int index, const std::string& demandSource) = 0;
    virtual void OnCallbackRequestFailed(const std::string& errorCode, int index) = 0;
    virtual void OnCallbackLoadRequest() = 0;
    virtual void OnCallbackLoadSuccess(int index) = 0;
    virtual void OnCallbackLoadFailure(const std::string& errorCode, int index) = 0;
    virtual void OnCallbackShowRequest() = 0;
    virtual void OnCallbackShowing() = 0;
    virtual void OnCallbackShowSuccess() = 0;
    virtual void OnCallbackShowFailure(const std::string& errorCode) = 0;
    virtual void OnCallbackClicked() = 0;
    virtual void OnCallbackClosed() = 0;
    virtual void OnCallbackDestroy() = 0;

    // Every paid event of the network (revenue in currency units): stored in AdPaidInfoData and
    // forwarded unchanged to ad-revenue tracking with this adapter's network and format.
    void OnCallbackOnPaid(double revenue, const std::string& currency, const std::string& adNetwork,
                          const std::string& adUnit, const std::string& placement, double uplift);

    void SetRequestingLoad(bool value) { isRequestingLoad_ = value; }
    void SetRequestingShow(bool value) { isRequestingShow_ = value; }

private:
    bool isRequestingLoad_ = false;
    bool isRequestingShow_ = false;
    int priority_ = 0;
    std::shared_ptr<AdTypesSetting> settings_;
};

}  // namespace Vankit::Mediation
