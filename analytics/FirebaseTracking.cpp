/*
 * Sends tracking events and user properties to Firebase Analytics, and passes push tokens and
 * messages on to hooks. Events and properties go through one send step, which calls the service at
 * once or leaves the call with the platform layer until the platform reports ready, so the calls
 * capture copies. Messaging notifications arrive on the service's worker and are posted to the
 * main thread before a hook or adapter state is touched.
 */
#include "analytics/FirebaseTracking.h"

#include "analytics/RemoteConfig.h"
#include "analytics/TrackingManager.h"
#include "core/logger/VLogger.h"
#include "engine/task/MainThreadQueue.h"

namespace Vankit::Analytics {

using AnalyticsPlatform::AnalyticsPlatformInstance;
using AnalyticsPlatform::EAnalyticsPlatform;
using AnalyticsPlatform::kChannel;
using Logger::VLogger;
namespace fb = Platform::Firebase;

void FirebaseTrackingAdapter::Initialize() {
    VLogger::LogInfo("[Vankit] Register FirebaseTrackingAdapter", kChannel);
    TrackingManager::I().AddAdapter(std::make_shared<FirebaseTrackingAdapter>());
}

// With no platform adapter registered, init success is not set here. Otherwise it is set when the
// matching platform reports; a report from another platform is ignored.
void FirebaseTrackingAdapter::Init(std::shared_ptr<AnalyticsConfigSDK> config, EAnalyticsPlatform platform) {
    TrackingAdapter::Init(std::move(config), platform);
    if (!AnalyticsPlatformInstance::HasInstance(platform)) return;
    std::weak_ptr<FirebaseTrackingAdapter> weak = weak_from_this();
    AnalyticsPlatformInstance::TryCall([weak, platform](EAnalyticsPlatform reported) {
        auto self = weak.lock();
        if (self && reported == platform) self->SetInitSuccess(true);
    });
}

// The stored call holds no pointer to this adapter, so an event waiting for the platform does not
// need the adapter to be still alive.
void FirebaseTrackingAdapter::Send(std::function<void()> call) {
    const EAnalyticsPlatform platform = AnalyticsPlatform();
    if (!AnalyticsPlatformInstance::HasInstance(platform)) {
        call();
        return;
    }
    AnalyticsPlatformInstance::TryCall([call = std::move(call), platform](EAnalyticsPlatform reported) {
        if (reported == platform) call();
    });
}

fb::Parameter FirebaseTrackingAdapter::Convert(const std::string& key, const TrackingValue& value) {
    using D = TrackingValue::Data;
    const D& d = value.data();
    if (std::holds_alternative<std::monostate>(d)) return {key, std::string("none")};
    if (const auto* s = std::get_if<std::string>(&d)) return {key, *s};
    if (const auto* f = std::get_if<float>(&d)) return {key, static_cast<double>(*f)};
    if (const auto* x = std::get_if<double>(&d)) return {key, *x};
    if (const auto* i = std::get_if<std::int32_t>(&d)) return {key, static_cast<std::int64_t>(*i)};
    if (const auto* l = std::get_if<std::int64_t>(&d)) return {key, *l};
    return {key, value.Text()};
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName) {
    VLogger::LogInfo("Firebase Log event: " + eventName, "default");
    Send([eventName] { fb::FirebaseAnalytics::LogEvent(eventName); });
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName, const TrackingDictionary& parameters) {
    LogEvent(eventName, parameters.Entries());
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName, const TrackingPairs& parameters) {
    VLogger::LogInfo("Firebase Log event: " + eventName, "default");
    std::vector<fb::Parameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [k, v] : parameters) converted.push_back(Convert(k, v));
    // An empty list uses the call without parameters, so it sends the same as LogEvent with a name
    // alone.
    if (converted.empty()) {
        Send([eventName] { fb::FirebaseAnalytics::LogEvent(eventName); });
        return;
    }
    Send([eventName, converted = std::move(converted)] { fb::FirebaseAnalytics::LogEvent(eventName, converted); });
}

void FirebaseTrackingAdapter::SetUserProperty(const std::string& key, const std::string& value) {
    // An empty value is sent as none, the same placeholder Convert uses for an unset one.
    const std::string v = value.empty() ? "none" : value;
    Send([key, v] { fb::FirebaseAnalytics::SetUserProperty(key, v); });
}

}  // namespace Vankit::Analytics

namespace Vankit::AnalyticsPlatform {

using Logger::VLogger;
namespace fb = Platform::Firebase;

void FirebaseMessagingAdapter::Initialize() {
    VLogger::LogInfo("[Vankit] Register FirebaseMessagingAdapter", kChannel);
    MessagingInstance::RegisterAdapter(std::make_shared<FirebaseMessagingAdapter>());
}

void FirebaseMessagingAdapter::RequestPermission() {
    // Notifications come on the service's worker; the hooks run on the main thread.
    std::weak_ptr<FirebaseMessagingAdapter> weak = weak_from_this();
    fb::FirebaseMessaging::AddTokenReceived([weak](const fb::TokenReceivedEventArgs& args) {
        // The arguments are copied into the post because the reference belongs to the service's
        // call, which may be over when the main thread gets here. The hook is looked up at that
        // point, so one assigned after RequestPermission is used too.
        Engine::MainThreadQueue::Main().Post([weak, args] {
            auto self = weak.lock();
            if (!self || !self->EventOnTokenReceived) return;
            self->EventOnTokenReceived(args);
            VLogger::LogInfo("[Vankit] Firebase: Firebase token received: " + args.Token, kChannel);
        });
    });
    fb::FirebaseMessaging::AddMessageReceived([weak](const fb::MessageReceivedEventArgs& message) {
        Engine::MainThreadQueue::Main().Post([weak, message] {
            auto self = weak.lock();
            if (!self || !self->EventOnMessageReceived) return;
            self->EventOnMessageReceived(message);
            VLogger::LogInfo("[Vankit] Firebase: Firebase message received: " + message.Data, kChannel);
        });
    });
    Remote::FirebaseConfig::Instance()->ForceFetch();
    // Without the flag no token is requested here and token_ stays empty, since the notification
    // above hands a token to the hook without storing it.
    if (!Remote::FirebaseConfig::Instance()->LogFirebaseMessagingToken) return;
    fb::FirebaseMessaging::GetTokenAsync().ContinueWithOnMainThread([weak](Engine::Task<std::string> t) {
        auto self = weak.lock();
        if (!self) return;
        if (!t.IsCompletedSuccessfully()) {
            if (t.IsFaulted()) (void)t.Exception();
            return;
        }
        self->token_ = t.Result();
        VLogger::LogInfo("[Vankit] Firebase: Firebase token received: " + self->token_, kChannel);
    });
}

}  // namespace Vankit::AnalyticsPlatform
