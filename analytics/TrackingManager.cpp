/*
 * Routes analytics calls to three adapter lists and holds the state those calls depend on.
 * StartInit publishes the manager with the asset's settings and hands StartInternal to the
 * remote-config instance. StartInternal swaps in the fetched settings, runs Init on the adapters
 * registered so far, then starts the test-device and app-set-id lookups. Event calls normalise the
 * name and loop over a list with a catch around each adapter, so a throw is logged and the next
 * adapter still gets its call. Adapters must be added before StartInternal, as adding does not
 * call Init.
 */
#include "analytics/TrackingManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "core/logger/VLogger.h"
#include "core/services/OrvikUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/task/TaskState.h"

namespace Vankit::Analytics {

using AnalyticsPlatform::EAnalyticsPlatform;
using AnalyticsPlatform::kChannel;
using Logger::VLogger;

namespace {
// A decimal 32-bit integer; an empty text reads as 0.
std::optional<std::int32_t> ReadLevel(const std::string& text) {
    if (text.empty()) return 0;
    // strtoll reports overflow through errno and does not clear it on success, so it is zeroed
    // first.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // end must have moved and must stand on the terminator: 12a stops at a and is refused. strtoll
    // skips leading blanks, so the front character is tested separately to refuse a blank before
    // 12. 2147483648 fits long long but is one above the 32-bit maximum, so the range test refuses
    // it.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Creates the object on first use and does not delete it, so callbacks that capture it keep a
// valid pointer. The lambda makes construction and registration of the reset one step that runs
// once.
TrackingManager& TrackingManager::Instance() {
    static TrackingManager* m = [] {
        auto* t = new TrackingManager();
        Engine::ProcessState::Register("Vankit.TrackingManager", [t] {
            // Unpublishes only if the wrapper still points here, so a manager set by someone else
            // stays. The object lives on with its starting values, so a new stateful field needs
            // its own reset here; the static members are included because they outlast the reset
            // too.
            if (Core::TrackingManagerWrapper::TrackingManager() == t) Core::TrackingManagerWrapper::SetTrackingManager(nullptr);
            t->adapters_.clear();
            t->mmpAdapters_.clear();
            t->mediationAdapters_.clear();
            t->settings_.reset();
            t->assetSettings_.reset();
            t->location_.clear();
            t->prelocation_.clear();
            for (auto* s : {&t->banner_, &t->interstitial_, &t->rewarded_, &t->native_, &t->mrec_, &t->appOpen_,
                            &t->nativeFullscreen_, &t->audioAd_, &t->resource_, &t->skin_, &t->advertisingId_,
                            &t->PlayMode, &t->ButtonName})
                s->clear();
            t->Level = 0;
            t->testDevice_ = false;
            t->isFirebaseLinkAdmob = false;
            UserPseudoId.clear();
            MMPCallbackSuccess = false;
        });
        return t;
    }();
    return *m;
}

void TrackingManager::Initialize() { Instance().StartInit(); }

void TrackingManager::StartInit() {
    // Both pointers start at the asset's record, so Settings() has a value before the remote one
    // arrives.
    assetSettings_ = AnalyticsSettings::ConfigOrDefault();
    settings_ = assetSettings_;
    AnalyticsConfigSDK::SetDefaultValue(settings_);
    Core::TrackingManagerWrapper::SetTrackingManager(this);
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] { StartInternal(); });
    AnalyticsPlatform::AnalyticsPlatformInstance::TryGetInstanceId([](const std::string& id, EAnalyticsPlatform platform) {
        if (platform != EAnalyticsPlatform::Firebase) return;
        UserPseudoId = id;
        VLogger::LogInfo("[Vankit] UserPseudoId: " + id, kChannel);
    });
}

void TrackingManager::StartInternal() {
    try {
        // The fetch comes before settings_ is taken, and both come before the adapters' Init, so
        // that these get the remote record rather than the asset's.
        AnalyticsConfigSDK::Instance()->ForceFetch();
        settings_ = AnalyticsConfigSDK::Instance();
        if (!settings_) {
            VLogger::LogError("[Vankit] AnalyticsConfig is null", kChannel);
            settings_ = assetSettings_ ? assetSettings_ : AnalyticsSettings::ConfigOrDefault();
        }
        VLogger::LogInfo("[Vankit] Init tracking manager", kChannel);
        // Writes into the shared record itself, before Init hands it out: a value of -1 becomes 0
        // for the adapters as well.
        if (settings_->percentageOfRevenue < 0) settings_->percentageOfRevenue = 0;
        VLogger::LogInfo(fmt::format("[Vankit] Percentage of revenue: {}", Engine::ToText(Engine::FormatValue(settings_->percentageOfRevenue))),
                         kChannel);
        // Each Init is guarded, so one failing adapter leaves the others and the later steps.
        auto initAll = [this](const auto& list) {
            // Walks a copy, since an Init that adds an adapter could invalidate iterators into the
            // live list. An adapter added to the same list that way is not initialised by this
            // pass.
            for (const auto& a : std::vector(list)) {
                try {
                    // Passes Dummy to each adapter, so one that needs Databuckets routing has to
                    // set platform_ itself.
                    a->Init(settings_, EAnalyticsPlatform::Dummy);
                } catch (...) {
                    VLogger::LogError("[Vankit] Error initializing TrackingManager: " + a->TypeName() + ": " +
                                          AnalyticsPlatform::ErrorMessage(std::current_exception()),
                                      kChannel);
                }
            }
        };
        initAll(adapters_);
        initAll(mmpAdapters_);
        initAll(mediationAdapters_);
        isFirebaseLinkAdmob = settings_->HaveTrackingCase(AnalyticsConfigSDK::TrackingCase::FirebaseLinkAdmob);
        VLogger::LogDebug(std::string("[Vankit] IsFirebaseLinkAdmob: ") + (isFirebaseLinkAdmob ? "True" : "False"), kChannel);
        CheckTestDevice();
        // Requested after the Init calls, so a vendor_id that arrives at once meets adapters whose
        // Init has already been called. An empty id is not sent.
        Core::OrvikUtils::GetAppSetId([](std::string id) {
            if (id.empty()) return;
            Instance().SetUserProperty(UserPropertyKey::vendor_id, id);
        });
    } catch (...) {
        VLogger::LogError("[Vankit] Error initializing TrackingManager: " + AnalyticsPlatform::ErrorMessage(std::current_exception()), kChannel);
    }
}

void TrackingManager::CheckTestDevice() {
    // Stored before the list is requested, because the continuation compares against this field.
    advertisingId_ = Core::OrvikUtils::GetAdvertisingId();
    Core::OrvikUtils::GetTestDevices().ContinueWithOnMainThread([](Engine::Task<std::vector<std::string>> t) {
        auto& self = Instance();
        if (!t.IsCompletedSuccessfully()) {
            if (t.IsFaulted()) (void)t.Exception();
            return;
        }
        const auto& ids = t.Result();
        // Sets the flag but does not clear it. Until this has run, ad events go out without the
        // _test suffix.
        if (std::find(ids.begin(), ids.end(), self.advertisingId_) != ids.end()) self.testDevice_ = true;
    });
}

namespace {
// A null adapter is ignored without a log line. Duplicates are found by pointer, so the same
// object is refused the second time while two objects of one type are both accepted.
template <class List, class A>
bool AddOnce(List& list, const std::shared_ptr<A>& adapter, const char* head) {
    if (!adapter) return false;
    if (std::find(list.begin(), list.end(), adapter) != list.end()) {
        VLogger::LogError("[Vankit] Adapter already added", kChannel);
        return false;
    }
    VLogger::LogInfo(std::string(head) + adapter->TypeName(), kChannel);
    list.push_back(adapter);
    return true;
}
}  // namespace

void TrackingManager::AddAdapter(std::shared_ptr<TrackingAdapter> adapter) { AddOnce(adapters_, adapter, "[Vankit] AddAdapter "); }
void TrackingManager::AddMmpAdapter(std::shared_ptr<MmpAdapter> adapter) { AddOnce(mmpAdapters_, adapter, "[Vankit] AddMmpAdapter "); }
void TrackingManager::AddMediationAdapter(std::shared_ptr<MediationAnalyticsAdapter> adapter) {
    AddOnce(mediationAdapters_, adapter, "[Vankit] AddMediationAdapter ");
}

std::string TrackingManager::NormalizeEventName(std::string_view name) const {
    // ASCII blanks only, without the locale lookups of isspace.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::string out;
    out.reserve(name.size() + 5);
    for (char c : name)
        if (!blank(c)) out += c;
    // Keeps a test device's ad events apart from the rest: ad_impression becomes
    // ad_impression_test there. A name outside this list gets no suffix and only loses its blanks,
    // so "level start" becomes levelstart on any device.
    if (testDevice_ && (name == "ad_impression" || name == "ad_impression_mediation" || name == "ad_impression_admob" ||
                        name == "ad_revenue_sdk"))
        out += "_test";
    return out;
}

template <class Call>
void TrackingManager::SendToAdapters(Reach reach, const char* errorHead, Call&& call) {
    // Index loop over the list as it is now: an adapter added by a send gets the next event.
    const std::size_t n = adapters_.size();
    for (std::size_t i = 0; i < n && i < adapters_.size(); ++i) {
        TrackingAdapter* a = adapters_[i].get();
        const bool isDatabuckets = a->AnalyticsPlatform() == EAnalyticsPlatform::Databuckets;
        // Events skips Databuckets adapters, Databuckets skips the others, and All short-circuits
        // before the comparison. For Reach::Events and a Databuckets adapter the test is true !=
        // false, so the adapter is passed over.
        if (reach != Reach::All && isDatabuckets != (reach == Reach::Databuckets)) continue;
        try {
            call(*a);
        } catch (...) {
            VLogger::LogError(errorHead + AnalyticsPlatform::ErrorMessage(std::current_exception()), kChannel);
        }
    }
}

namespace {
constexpr const char* kEventError = "[Vankit] Error when sending analytic event: ";
constexpr const char* kDatabucketsError = "[Vankit] Error when sending Databuckets analytic event: ";
}  // namespace

// Normalises once for the whole loop. The pack holds nothing, pairs or a dictionary, and so picks
// the matching LogEvent overload of the adapter.
template <class... P>
void TrackingManager::ToAdapters(Reach reach, const char* errorHead, std::string_view eventName, const P&... parameters) {
    const std::string name = NormalizeEventName(eventName);
    SendToAdapters(reach, errorHead, [&](TrackingAdapter& a) { a.LogEvent(name, parameters...); });
}

void TrackingManager::LogEvent(std::string_view eventName) { ToAdapters(Reach::Events, kEventError, eventName); }
void TrackingManager::LogEvent(std::string_view eventName, const TrackingPairs& parameters) {
    ToAdapters(Reach::Events, kEventError, eventName, parameters);
}
void TrackingManager::LogEvent(std::string_view eventName, const TrackingDictionary& parameters) {
    ToAdapters(Reach::Events, kEventError, eventName, parameters);
}

// Sends pairs in their given order and keeps repeated keys; LogParamDictionary takes the same
// argument but refuses an event with a repeated key.
void TrackingManager::LogEvent(std::string_view eventName, const std::vector<std::pair<TrackingParam, TrackingValue>>& parameters) {
    TrackingPairs pairs;
    pairs.reserve(parameters.size());
    for (const auto& [k, v] : parameters) pairs.emplace_back(std::string(NameOf(k)), v);
    LogEvent(eventName, pairs);
}

// Takes the pairs by value so keys and values can be moved into the dictionary. The check runs
// before Add, and one repeat drops the whole event: level=1, level=2 sends nothing, not even the
// first value.
void TrackingManager::LogKeyedDictionary(std::string_view eventName, TrackingPairs keyed) {
    TrackingDictionary dict;
    for (auto& [k, v] : keyed) {
        if (dict.ContainsKey(k)) {
            VLogger::LogError("[Vankit] Event " + std::string(eventName) + " not sent: the parameter key " + k +
                                  " occurs twice",
                              kChannel);
            return;
        }
        dict.Add(std::move(k), std::move(v));
    }
    LogEvent(eventName, dict);
}

void TrackingManager::LogParamDictionary(std::string_view eventName,
                                         const std::vector<std::pair<TrackingParam, TrackingValue>>& dictionary) {
    LogAnyKeyed(eventName, dictionary);
}

void TrackingManager::LogDatabucketsEvent(std::string_view eventName) { ToAdapters(Reach::Databuckets, kDatabucketsError, eventName); }
void TrackingManager::LogDatabucketsEvent(std::string_view eventName, const TrackingPairs& parameters) {
    ToAdapters(Reach::Databuckets, kDatabucketsError, eventName, parameters);
}
void TrackingManager::LogDatabucketsEvent(std::string_view eventName, const TrackingDictionary& parameters) {
    ToAdapters(Reach::Databuckets, kDatabucketsError, eventName, parameters);
}

namespace {
constexpr const char* kMediationError = "[Vankit] Error when sending mediation adapter event: ";

// Every adapter of a list (a copy: an adapter added meanwhile gets the next event), each guarded.
template <class List, class... P>
void ToList(const TrackingManager& manager, const List& list, const char* head, std::string_view eventName,
            const P&... parameters) {
    const std::string name = manager.NormalizeEventName(eventName);
    // Copying the shared pointers keeps the adapters alive and the loop valid if a send changes
    // the list. There is no platform filter here, unlike in SendToAdapters.
    const auto copy = list;
    for (const auto& a : copy) {
        try {
            a->LogEvent(name, parameters...);
        } catch (...) {
            VLogger::LogError(head + AnalyticsPlatform::ErrorMessage(std::current_exception()), kChannel);
        }
    }
}
}  // namespace

void TrackingManager::LogMMPEvent(std::string_view eventName) { ToList(*this, mmpAdapters_, kEventError, eventName); }
void TrackingManager::LogMMPEvent(std::string_view eventName, const TrackingPairs& parameters) {
    ToList(*this, mmpAdapters_, kEventError, eventName, parameters);
}
void TrackingManager::LogMMPEvent(std::string_view eventName, const TrackingDictionary& parameters) {
    ToList(*this, mmpAdapters_, kEventError, eventName, parameters);
}
void TrackingManager::LogMediationAdapterEvent(std::string_view eventName) {
    ToList(*this, mediationAdapters_, kMediationError, eventName);
}
void TrackingManager::LogMediationAdapterEvent(std::string_view eventName, const TrackingPairs& parameters) {
    ToList(*this, mediationAdapters_, kMediationError, eventName, parameters);
}
void TrackingManager::LogMediationAdapterEvent(std::string_view eventName, const TrackingDictionary& parameters) {
    ToList(*this, mediationAdapters_, kMediationError, eventName, parameters);
}

// Mirrors two properties in the manager. current_play_mode takes any text; current_level must
// parse before Level is written: 12 sets 12, an empty text sets 0, and 1.5 throws and leaves Level
// alone.
void TrackingManager::SetLevelFrom(const std::string& key, const std::string& value) {
    if (key == "current_play_mode") PlayMode = value;
    if (key != "current_level") return;
    const auto level = ReadLevel(value);
    if (!level) throw std::invalid_argument("the user property current_level '" + value + "' is not a 32-bit decimal integer");
    Level = *level;
}

void TrackingManager::SetUserProperty(UserPropertyKey key, const std::string& value) {
    SetUserProperty(std::string(NameOf(key)), value);
}

void TrackingManager::SetUserProperty(const std::string& key, const std::string& value) {
    try {
        // Comes before the send so that a bad level reaches no adapter. Adapters receive the
        // original text, not the parsed number.
        SetLevelFrom(key, value);
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] User property not set: ") + e.what(), kChannel);
        return;
    }
    // Reach::All includes Databuckets adapters, but the MMP and mediation lists are not part of
    // this send.
    SendToAdapters(Reach::All, "[Vankit] Error when setting user properties: ", [&](TrackingAdapter& a) { a.SetUserProperty(key, value); });
}

void TrackingManager::SetLocation(std::string location) {
    // The old value must be saved before the move overwrites it. After home and then shop,
    // Prelocation() is home; setting shop again makes both shop.
    prelocation_ = location_;
    location_ = std::move(location);
}

std::string TrackingManager::GetLocationWithAdFormat(Core::AdTypes format) const {
    using Core::AdTypes;
    // Some formats share a slot: collapsible and native_banner use the banner's, pubscale the
    // native one. Each getter falls back to location_ when its slot is empty, which is also the
    // result for formats without a case.
    switch (format) {
        case AdTypes::banner:
        case AdTypes::collapsible:
        case AdTypes::native_banner: return BannerLocation();
        case AdTypes::interstitial: return InterstitialLocation();
        case AdTypes::native:
        case AdTypes::pubscale: return NativeLocation();
        case AdTypes::rewarded: return RewardedLocation();
        case AdTypes::app_open: return AppOpenLocation();
        case AdTypes::native_fullscreen: return NativeFullscreenLocation();
        case AdTypes::audio: return AudioAdLocation();
        case AdTypes::mrec: return MrecLocation();
        default: return location_;
    }
}

void TrackingManager::Dispose() {
    // Another manager published in the meantime is left in place.
    if (Core::TrackingManagerWrapper::TrackingManager() == this) Core::TrackingManagerWrapper::SetTrackingManager(nullptr);
    adapters_.clear();
    mmpAdapters_.clear();
}

}  // namespace Vankit::Analytics
