#pragma once
// The event adapter over the service SDK stand-in, and the push-messaging adapter.
#include <memory>
#include <string>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/TrackingAdapter.h"
#include "platform/firebase/Firebase.h"

namespace Vankit::Analytics {

class FirebaseTrackingAdapter : public TrackingAdapter, public std::enable_shared_from_this<FirebaseTrackingAdapter> {
public:
    // Start hook (code loaded).
    static void Initialize();

    void Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const TrackingDictionary& parameters) override;
    void LogEvent(const std::string& eventName, const TrackingPairs& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    std::string TypeName() const override { return "FirebaseTrackingAdapter"; }

    // Text, double or 64-bit integer, as the service takes them.
    static Platform::Firebase::Parameter Convert(const std::string& key, const TrackingValue& value);

private:
    // Made now, or when this adapter's platform reports ready when one is registered for it.
    void Send(std::function<void()> call);
};

}  // namespace Vankit::Analytics

namespace Vankit::AnalyticsPlatform {

class FirebaseMessagingAdapter : public IMessagingAdapter, public std::enable_shared_from_this<FirebaseMessagingAdapter> {
public:
    static void Initialize();
    EAnalyticsPlatform AnalyticsPlatform() const override { return EAnalyticsPlatform::Firebase; }
    const std::string& Token() const override { return token_; }
    void RequestPermission() override;
    void Dispose() override {}

    std::function<void(const Platform::Firebase::TokenReceivedEventArgs&)> EventOnTokenReceived;
    std::function<void(const Platform::Firebase::MessageReceivedEventArgs&)> EventOnMessageReceived;

private:
    std::string token_;
};

}  // namespace Vankit::AnalyticsPlatform
