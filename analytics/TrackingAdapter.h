/*
 * Splits the back ends by base class: TrackingAdapter takes events and user properties, and the
 * derived contracts add TrackAdRevenue. The base Init stores the shared config and the platform,
 * which the manager later reads through AnalyticsPlatform() to route an event. Success is a
 * separate flag that a subclass reports itself. The concrete classes here either log their calls
 * or ignore them.
 */
#pragma once
// The contract of analytics back-end adapters: event and user-property adapters, attribution
// (MMP) adapters and mediation-analytics adapters. The tracking manager calls Init once (with
// the platform Dummy), then the sends as events arrive.
#include <memory>
#include <string>

#include "analytics/AnalyticsConfig.h"
#include "analytics/AnalyticsPlatformTypes.h"
#include "analytics/TrackingTypes.h"
#include "core/ads/AdTypes.h"

namespace Vankit::Analytics {

class TrackingAdapter {
public:
    virtual ~TrackingAdapter() = default;
    // An override should call this base version, as DummyTrackingAdapter does; otherwise
    // analyticsConfig stays null and platform_ stays Dummy unless the subclass sets them.
    virtual void Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) {
        analyticsConfig = std::move(config);
        platform_ = platform;
    }
    // The three forms share one name, so a subclass that overrides just one hides the others when
    // called through its own type.
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const TrackingDictionary& parameters) = 0;
    virtual void LogEvent(const std::string& eventName, const TrackingPairs& parameters) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    // The adapter's type name, for the manager's lines.
    virtual std::string TypeName() const = 0;

    // Shares its name with the namespace. The return type still resolves, because lookup before ::
    // skips functions.
    AnalyticsPlatform::EAnalyticsPlatform AnalyticsPlatform() const { return platform_; }
    bool InitSuccess() const { return initSuccess_; }

    std::shared_ptr<AnalyticsConfigSDK> analyticsConfig;
    bool IsInitializing = false;

protected:
    // The base Init does not touch the flag, so InitSuccess() stays false until a subclass calls
    // this.
    void SetInitSuccess(bool v) { initSuccess_ = v; }
    AnalyticsPlatform::EAnalyticsPlatform platform_ = AnalyticsPlatform::EAnalyticsPlatform::Dummy;

private:
    bool initSuccess_ = false;
};

// A type of its own, though TrackAdRevenue matches the one in MediationAnalyticsAdapter: the
// manager keeps a separate list for each, and the compiler stops a mix-up.
class MmpAdapter : public TrackingAdapter {
public:
    virtual void TrackAdRevenue(Core::MediationType mediation, const std::string& format, double revenue,
                                const std::string& adNetwork, const std::string& currency, const std::string& adUnit,
                                const std::string& placement) = 0;
};

class MediationAnalyticsAdapter : public TrackingAdapter {
public:
    virtual void TrackAdRevenue(Core::MediationType mediation, const std::string& format, double revenue,
                                const std::string& adNetwork, const std::string& currency, const std::string& adUnit,
                                const std::string& placement) = 0;
};

// Writes every call as a debug line on the channel "default".
class DummyTrackingAdapter : public TrackingAdapter {
public:
    void Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const TrackingDictionary& parameters) override;
    void LogEvent(const std::string& eventName, const TrackingPairs& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    std::string TypeName() const override { return "DummyTrackingAdapter"; }
};

class AirBridgeAdapter : public MmpAdapter {
public:
    // Init is virtual, but during construction the call resolves no further down than this class,
    // here to the base version. A later Init by the manager overwrites the platform given here.
    AirBridgeAdapter(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) {
        Init(std::move(config), platform);
    }
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const TrackingDictionary&) override {}
    void LogEvent(const std::string&, const TrackingPairs&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void TrackAdRevenue(Core::MediationType, const std::string&, double, const std::string&, const std::string&,
                        const std::string&, const std::string&) override {}
    std::string TypeName() const override { return "AirBridgeAdapter"; }
};

}  // namespace Vankit::Analytics
