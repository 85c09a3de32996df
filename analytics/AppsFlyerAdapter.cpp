/*
 * Starts the attribution SDK for the tracking manager and feeds its answers back as user
 * properties. The adapter copies the settings, creates a bootstrap component and hands it a
 * completion callback; the component's routine sets up the SDK, waits for consent, passes it on
 * and only then starts the SDK. That callback settles the adapter's result, after which the
 * Firebase instance id is requested. Conversion data comes in separately through named messages,
 * replaces the stored attribution and raises TrackingManager::MMPCallbackSuccess, which failed and
 * empty answers raise too.
 */
#include "analytics/AppsFlyerAdapter.h"

#include "analytics/AnalyticsPlatform.h"
#include "analytics/ConsentManagementPlatform.h"
#include "analytics/ErrorText.h"
#include "analytics/TrackingManager.h"
#include "core/logger/VLogger.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Text16.h"
#include "engine/core/TypeRecord.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace {
using Vankit::Analytics::TrackingManager;
using Vankit::Logger::VLogger;
namespace Sdk = Platform::Attribution;
constexpr const char* kChannel = "MMP";
constexpr std::size_t kFieldLength = 100;

// The function-local static makes the registration happen once, however many times Init runs; a
// process reset then lets conversion data be applied again.
void RegisterReset() {
    static const bool registered = [] {
        Engine::ProcessState::Register("AppsFlyerBootstrap", [] { AppsFlyerBootstrap::isSetUserProperty = false; });
        return true;
    }();
    (void)registered;
}

// The first key's text when present; else the second key's (only when the first is absent).
std::optional<std::string> Pick(const Sdk::TextDictionary& d, const char* first, const char* second = nullptr) {
    for (const auto& [k, v] : d)
        if (k == first) return v;
    if (second)
        for (const auto& [k, v] : d)
            if (k == second) return v;
    return std::nullopt;
}

// An absent or empty value leaves the setter uncalled, so whatever was stored before stays; longer
// text is cut to kFieldLength first.
void StoreCut(const std::optional<std::string>& value, void (*set)(const std::string&)) {
    if (value && !value->empty()) set(Engine::Truncate16(*value, kFieldLength));
}
}  // namespace

// ---- AppsFlyerBootstrap ----

void AppsFlyerBootstrap::RegisterOperations() {
    auto& r = Engine::RecordOf<AppsFlyerBootstrap>();
    using Engine::OperationArg;
    using Engine::OperationArgKind;
    // Wraps a text-taking member as a named operation. The member pointer is captured by value
    // because the inner lambda stays in the record after this call.
    const auto text = [](void (AppsFlyerBootstrap::*member)(const std::string&)) {
        return Engine::NamedOperation{OperationArgKind::Text, [member](Engine::Component& c, const OperationArg& a) {
                                          (static_cast<AppsFlyerBootstrap&>(c).*member)(std::get<std::string>(a));
                                      }};
    };
    r.operations["onConversionDataSuccess"] = text(&AppsFlyerBootstrap::onConversionDataSuccess);
    r.operations["onConversionDataFail"] = text(&AppsFlyerBootstrap::onConversionDataFail);
    r.operations["onAppOpenAttribution"] = text(&AppsFlyerBootstrap::onAppOpenAttribution);
    r.operations["onAppOpenAttributionFailure"] = text(&AppsFlyerBootstrap::onAppOpenAttributionFailure);
}

void AppsFlyerBootstrap::Init(std::string devKey, std::string appId, bool isDebug, bool getConversionData,
                              std::function<void()> callback) {
    RegisterReset();
    StartRoutine(InitRoutine(std::move(devKey), std::move(appId), isDebug, getConversionData, std::move(callback)));
}

// Chooses one of three answers in order. Consent given wins; a finished flow with status
// NotRequired only marks the user as outside GDPR; anything else counts as no consent. A flow that
// timed out with status Unknown and IsUserConsent false therefore lands in the last branch.
Sdk::ConsentData AppsFlyerBootstrap::ConsentFromFlow() {
    using Vankit::Privacy::ConsentManagementPlatform;
    Sdk::ConsentData d;
    if (ConsentManagementPlatform::IsUserConsent) {
        d = {true, true, true, false};
    } else if (ConsentManagementPlatform::IsShowConsentFormCompleted &&
               ConsentManagementPlatform::LastConsentStatus == ConsentManagementPlatform::ConsentStatus::NotRequired) {
        d.isUserSubjectToGDPR = false;
    } else {
        d = {true, false, false, false};
    }
    return d;
}

// The parameters are taken by value because the routine goes on after Init has returned, when
// references to its arguments would dangle.
Engine::Routine AppsFlyerBootstrap::InitRoutine(std::string devKey, std::string appId, bool isDebug,
                                                bool getConversionData, std::function<void()> callback) {
    Engine::Ref<AppsFlyerBootstrap> self(this);
    Sdk::AppsFlyer::OnRequestResponse([self](int code) {
        if (!self.alive()) return;
        Sdk::AppsFlyer::AFLog("AppsFlyerOnRequestResponse", " status code " + std::to_string(code));
        VLogger::LogInfo("[AF] OnRequestResponse: " + std::to_string(code), kChannel);
    });
    Sdk::AppsFlyer::OnInAppResponse([self](int code) {
        if (!self.alive()) return;
        Sdk::AppsFlyer::AFLog("AppsFlyerOnInAppResponse", " status code " + std::to_string(code));
        VLogger::LogInfo("[AF] OnInAppResponse: " + std::to_string(code), kChannel);
    });
    Sdk::AppsFlyer::setIsDebug(isDebug);
    Sdk::AppsFlyer::enableTCFDataCollection(true);
    Sdk::AppsFlyer::initSDK(devKey, appId, getConversionData);

    // The SDK is told the consent as it is: the start waits for the consent flow to end.
    using Vankit::Privacy::ConsentManagementPlatform;
    // Monotonic time keeps running while game time is paused or scaled, so this limit holds even
    // when the consent manager's own time-out, which counts game time, is held up. Begun at 42.0,
    // the wait gives up from 52.0 on.
    const double deadline = Engine::EngineClock().Monotonic() + kConsentWaitSeconds;
    co_await Engine::WaitUntil{[deadline] {
        return ConsentManagementPlatform::IsShowConsentFormCompleted || Engine::EngineClock().Monotonic() >= deadline;
    }};
    if (!ConsentManagementPlatform::IsShowConsentFormCompleted)
        VLogger::LogWarning("[AF] The consent flow did not end within 10 s; starting without consent", kChannel);
    // Read once, after the wait; an answer that arrives later does not change what this start
    // tells the SDK. The consent has to be set before startSDK to apply from the first session.
    const Sdk::ConsentData consent = ConsentFromFlow();
    Sdk::AppsFlyer::setConsentData(consent);
    VLogger::LogInfo("[AF] Consent data: " + consent.Text(), kChannel);

    // Writes the attribution already in store and sets the flag so that later starts skip this;
    // conversion data writes the same five properties again through SetAttributionData.
    if (!TrackingManager::SetUserPropertyFirstTimeForUA()) {
        TrackingManager::SetSetUserPropertyFirstTimeForUA(true);
        WriteUaProperties();
    }
    Sdk::AppsFlyer::startSDK();
    // Means that startSDK was called, not that a server has answered; the adapter's Complete(true)
    // hangs on this.
    if (callback) callback();
    VLogger::LogInfo("[AF] AppsFlyer Init Success", kChannel);
}

void AppsFlyerBootstrap::WriteUaProperties() {
    using UA = TrackingManager::UserAttribution;
    auto& tm = TrackingManager::I();
    tm.SetUserProperty("ua_network", UA::MediaSource());
    tm.SetUserProperty("ua_campaign", UA::Campaign());
    tm.SetUserProperty("ua_adgroup", UA::AdGroup());
    tm.SetUserProperty("ua_creative", UA::Creative());
    tm.SetUserProperty("ua_tracker_name", UA::TrackerName());
}

void AppsFlyerBootstrap::LogEvent(const std::string& eventName) {
    if (eventName.empty()) {
        VLogger::LogWarning("[AF] LogEvent: eventName is null or empty", kChannel);
        return;
    }
    Sdk::AppsFlyer::sendEvent(eventName, {});
    VLogger::LogDebug("[AF] LogEvent: " + eventName + " (no parameters)", kChannel);
}

void AppsFlyerBootstrap::LogEvent(const std::string& eventName, const Vankit::Analytics::TrackingDictionary& parameters) {
    if (eventName.empty()) {
        VLogger::LogWarning("[AF] LogEvent: eventName is null or empty", kChannel);
        return;
    }
    // The dictionary's keys are distinct already.
    Sdk::TextDictionary values;
    values.reserve(parameters.size());
    for (const auto& [k, v] : parameters) values.emplace_back(k, v.Text());
    Sdk::AppsFlyer::sendEvent(eventName, values);
    VLogger::LogDebug("[AF] LogEvent: " + eventName, kChannel);
}

// An empty answer marks the callback as received but leaves isSetUserProperty alone, so real data
// arriving later is still applied. After the first non-empty answer, further ones are dropped
// until a process reset.
void AppsFlyerBootstrap::onConversionDataSuccess(const std::string& conversionData) {
    if (conversionData.empty()) {
        VLogger::LogWarning("[AF] onConversionDataSuccess: conversionData is null or empty", kChannel);
        TrackingManager::MMPCallbackSuccess = true;
        return;
    }
    if (isSetUserProperty) return;
    isSetUserProperty = true;
    SetAttributionData(conversionData);
    VLogger::LogInfo("[AF] onConversionDataSuccess: " + conversionData, kChannel);
}

void AppsFlyerBootstrap::SetAttributionData(const std::string& conversionData) {
    using UA = TrackingManager::UserAttribution;
    auto& tm = TrackingManager::I();
    const std::string id = Sdk::AppsFlyer::getAppsFlyerId();
    VLogger::LogInfo("[AF] AppsFlyerId: " + id, kChannel);
    tm.SetUserProperty("attribution_id", id);
    const auto data = Sdk::AppsFlyer::CallbackStringToDictionary(conversionData);
    if (!data) {
        VLogger::LogWarning("[AF] SetAttributionData: conversionData is null or empty", kChannel);
    } else {
        if (data->empty()) {
            VLogger::LogInfo("[AF] Conversion Data Success: empty", kChannel);
        } else {
            VLogger::LogInfo("[AF] Conversion Data Success", kChannel);
            for (const auto& [k, v] : *data) VLogger::LogInfo("[AF] " + k + ": " + v, kChannel);
        }
        // Resets all five first, so a key missing from this answer reads "Unavailable" instead of
        // keeping a value from an earlier one.
        for (auto* set : {&UA::SetMediaSource, &UA::SetCampaign, &UA::SetAdGroup, &UA::SetCreative, &UA::SetTrackerName})
            set("Unavailable");
        StoreCut(Pick(*data, "media_source"), &UA::SetMediaSource);
        // Runs when the new media source is in place but campaign, ad group, creative and tracker
        // name still read "Unavailable".
        TrackingManager::CheckUserAttributionData();
        StoreCut(Pick(*data, "campaign"), &UA::SetCampaign);
        // With no adset but adset_id "123" the ad group becomes "123". An adset that is present
        // but empty still wins over adset_id, and StoreCut then leaves "Unavailable".
        StoreCut(Pick(*data, "adset", "adset_id"), &UA::SetAdGroup);
        StoreCut(Pick(*data, "ad", "ad_id"), &UA::SetCreative);
        StoreCut(Pick(*data, "af_channel", "af_sub1"), &UA::SetTrackerName);
        VLogger::LogInfo("[AF] Firebase Analytics SetUserProperty", kChannel);
        WriteUaProperties();
    }
    // Raised whether or not the data could be read, so it tells that the answer is in, not that
    // attribution was found.
    TrackingManager::MMPCallbackSuccess = true;
}

void AppsFlyerBootstrap::onConversionDataFail(const std::string& error) {
    VLogger::LogWarning("[AF] onConversionDataFail: " + error, kChannel);
    TrackingManager::MMPCallbackSuccess = true;
}

void AppsFlyerBootstrap::onAppOpenAttribution(const std::string& attributionData) {
    Sdk::AppsFlyer::AFLog("onAppOpenAttribution", attributionData);
    (void)Sdk::AppsFlyer::CallbackStringToDictionary(attributionData);
    VLogger::LogInfo("[AF] onAppOpenAttribution: " + attributionData, kChannel);
}

void AppsFlyerBootstrap::onAppOpenAttributionFailure(const std::string& error) {
    VLogger::LogWarning("[AF] onAppOpenAttributionFailure: " + error, kChannel);
}

// ---- AppsFlyerAdapter ----

namespace Vankit::Analytics {

// Shared ownership from the start is needed: Init calls weak_from_this, which yields an empty
// pointer for an object no shared_ptr owns, and completion would then be lost.
void AppsFlyerAdapter::Initialize() {
    VLogger::LogInfo("[AF] Register AppsFlyerAdapter", kChannel);
    TrackingManager::I().AddMmpAdapter(std::make_shared<AppsFlyerAdapter>());
}

// pubscale is reported as AdMob; a mediation type without its own case falls to Custom, so a new
// one needs a case here to be told apart.
Sdk::MediationNetwork AppsFlyerAdapter::MediationNetworkOf(Core::MediationType mediation) {
    using M = Core::MediationType;
    switch (mediation) {
        case M::admob:
        case M::pubscale: return Sdk::MediationNetwork::GoogleAdMob;
        case M::ironSource: return Sdk::MediationNetwork::IronSource;
        case M::max: return Sdk::MediationNetwork::ApplovinMax;
        case M::yandex: return Sdk::MediationNetwork::Yandex;
        default: return Sdk::MediationNetwork::Custom;
    }
}

void AppsFlyerAdapter::Init(std::shared_ptr<AnalyticsConfigSDK> config, AnalyticsPlatform::EAnalyticsPlatform platform) {
    try {
        MmpAdapter::Init(config, platform);
        VLogger::LogDebug("[AF] Initializing AppsFlyerAdapter", kChannel);
        if (!config) {
            Complete(false);
            return;
        }
        // Copied, so the accessors do not depend on the config. If the vendor key is missing, the
        // whole settings record is replaced by the asset's, including appId and the two switches,
        // rather than the key alone.
        settings_ = config->appsFlyerSettings;
        // A remote record without the vendor settings keeps the settings asset's.
        if (settings_.devKey.empty())
            if (auto asset = AnalyticsSettings::Instance(); asset && asset->Config)
                settings_ = asset->Config->appsFlyerSettings;
        auto& go = Engine::World::Main().CreateObject("AppsFlyerBootstrap");
        Engine::World::Main().DontDestroyOnLoad(go);
        bootstrap_ = Engine::Ref<AppsFlyerBootstrap>(&go.AddComponent<AppsFlyerBootstrap>());
        if (settings_.devKey.empty()) {
            VLogger::LogError("[AF] AppsFlyer devKey is empty", kChannel);
            return;
        }
        if (settings_.appId.empty()) VLogger::LogInfo("[AF] AppsFlyer appID is empty", kChannel);
        else VLogger::LogInfo("[AF] AppsFlyer appID: " + settings_.appId, kChannel);
        // A weak pointer keeps the pending start from holding the adapter alive; if the adapter is
        // gone by then, completion is dropped.
        std::weak_ptr<AppsFlyerAdapter> weak = weak_from_this();
        bootstrap_->Init(settings_.devKey, settings_.appId, settings_.isDebug, settings_.getConversionData, [weak] {
            if (auto self = weak.lock()) self->Complete(true);
        });
        // Covers both orders. If the start completed inside Init, Complete saw the flag unset and
        // skipped the step, so it runs here; otherwise Complete runs it later.
        instanceIdStepWaiting_ = true;
        if (initialization_) InstanceIdStep(*initialization_);
    } catch (...) {
        VLogger::LogError(Engine::Format("[AF] Error initializing AppsFlyer: {0}",
                                         AnalyticsPlatform::ErrorMessage(std::current_exception())),
                          kChannel);
        Complete(false);
    }
}

// The first result wins: Complete(true) followed by Complete(false), as from the catch block in
// Init, leaves true and calls SetInitSuccess once.
void AppsFlyerAdapter::Complete(bool success) {
    if (initialization_) return;
    initialization_ = success;
    SetInitSuccess(success);
    if (instanceIdStepWaiting_) InstanceIdStep(success);
}

void AppsFlyerAdapter::InstanceIdStep(bool success) {
    instanceIdStepWaiting_ = false;
    if (!success) {
        VLogger::LogError("[AF] Failed to initialize AppsFlyer", kChannel);
        return;
    }
    AnalyticsPlatform::AnalyticsPlatformInstance::TryGetInstanceId(
        [](const std::string& id, AnalyticsPlatform::EAnalyticsPlatform p) {
            // The callback comes once per platform; the Dummy answer with an empty id, given when
            // no adapter is registered, is filtered out here too, so it cannot overwrite the
            // wrapper's id.
            if (p != AnalyticsPlatform::EAnalyticsPlatform::Firebase) return;
            Core::AppsFlyerAdapterWrapper::FirebaseAppInstanceId = id;
            VLogger::LogInfo("[AF] FirebaseAppInstanceId: " + id, kChannel);
        });
}

void AppsFlyerAdapter::LogEvent(const std::string& eventName) {
    // The Ref is empty before Init has made the component and after the component is destroyed;
    // the event is then dropped with a warning, not queued.
    if (auto* b = bootstrap_.get()) return b->LogEvent(eventName);
    VLogger::LogWarning("[AF] AppsFlyerBootstrap is not initialized", kChannel);
}

void AppsFlyerAdapter::LogEvent(const std::string& eventName, const TrackingDictionary& parameters) {
    if (auto* b = bootstrap_.get()) return b->LogEvent(eventName, parameters);
    VLogger::LogWarning("[AF] AppsFlyerBootstrap is not initialized", kChannel);
}

void AppsFlyerAdapter::LogEvent(const std::string&, const TrackingPairs&) {
    VLogger::LogWarning("[AF] This function is not used for mmp", kChannel);
}

void AppsFlyerAdapter::SetUserProperty(const std::string&, const std::string&) {
    VLogger::LogWarning("[AF] This function is not used for mmp", kChannel);
}

void AppsFlyerAdapter::TrackAdRevenue(Core::MediationType mediation, const std::string& format, double revenue,
                                      const std::string& adNetwork, const std::string& currency,
                                      const std::string& adUnit, const std::string& placement) {
    // Goes straight to the SDK rather than through the bootstrap component; ad unit, format and
    // placement travel as extra text pairs.
    Sdk::AdRevenueData data{adNetwork, MediationNetworkOf(mediation), currency, revenue};
    Sdk::AppsFlyer::logAdRevenue(data, {{"ad_unit", adUnit}, {"ad_type", format}, {"placement", placement}});
}

}  // namespace Vankit::Analytics
