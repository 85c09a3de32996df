/*
 * Gives callers many typed ways to log and reduces them to a few sends. TrackingEvent overloads
 * become text names, and vectors with other key types become text keys and then a dictionary; an
 * adapter receives a name alone, with pairs, or with a dictionary. The same object stores the
 * level, play mode and location names that describe where the player is. It implements
 * ITrackingManager, so code in Core can use it through TrackingManagerWrapper.
 */
#pragma once
// The analytics hub: fans events and user properties out to the registered adapters, each call
// guarded on its own, normalises event names, and keeps the tracking context. Starts in two
// steps: StartInit before the first scene (the settings asset's record), StartInternal once the
// remote fetch has ended. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/AnalyticsConfig.h"
#include "analytics/TrackingAdapter.h"
#include "analytics/TrackingTypes.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/EnumNames.h"

namespace Vankit::Analytics {

// The constructor is private and Instance() makes the one object. StartInit publishes it in the
// wrapper; Dispose and the process-state reset withdraw it.
class TrackingManager : public Core::ITrackingManager {
public:
    static TrackingManager& Instance();
    static TrackingManager& I() { return Instance(); }
    // Start hook (before the first scene).
    static void Initialize();

    void StartInit();
    void StartInternal();

    // Ownership is shared with the caller. Add adapters before StartInternal, the place where Init
    // is called; each list accepts a given object once.
    void AddAdapter(std::shared_ptr<TrackingAdapter> adapter);
    void AddMmpAdapter(std::shared_ptr<MmpAdapter> adapter);
    void AddMediationAdapter(std::shared_ptr<MediationAnalyticsAdapter> adapter);

    // Text names.
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, const TrackingPairs& parameters);
    void LogEvent(std::string_view eventName, const TrackingDictionary& parameters);
    // Takes vectors keyed by other types, such as another enum. The constraint shuts out
    // std::string keys, which are left to the overloads above, and TrackingParam, whose own
    // overload below sends pairs. Keys handled here end up in a dictionary, so a repeated key
    // sends nothing.
    template <class K>
        requires(!std::is_same_v<std::remove_cvref_t<K>, std::string> && !std::is_same_v<K, TrackingParam>)
    void LogEvent(std::string_view eventName, const std::vector<std::pair<K, TrackingValue>>& parameters) {
        LogAnyKeyed(eventName, parameters);
    }
    void LogEvent(std::string_view eventName, const std::vector<std::pair<TrackingParam, TrackingValue>>& parameters);
    // Text-keyed pairs sent as a dictionary; a key that occurs twice sends nothing (logged).
    void LogKeyedEvent(std::string_view eventName, TrackingPairs parameters) {
        LogKeyedDictionary(eventName, std::move(parameters));
    }
    // Dictionary from TrackingParam (distinct keys, in order).
    void LogParamDictionary(std::string_view eventName, const std::vector<std::pair<TrackingParam, TrackingValue>>& dictionary);

    // TrackingEvent names.
    void LogEvent(TrackingEvent e) { LogEvent(NameOf(e)); }
    // NameOf gives the text, after which the call follows the text path, including blank removal
    // and the test suffix.
    void LogEvent(TrackingEvent e, const TrackingPairs& p) { LogEvent(NameOf(e), p); }
    void LogEvent(TrackingEvent e, const TrackingDictionary& p) { LogEvent(NameOf(e), p); }
    void LogEvent(TrackingEvent e, const std::vector<std::pair<TrackingParam, TrackingValue>>& p) { LogEvent(NameOf(e), p); }

    // LogEvent leaves Databuckets adapters out and these calls reach no others, so an event meant
    // for both needs both calls.
    void LogDatabucketsEvent(std::string_view eventName);
    void LogDatabucketsEvent(std::string_view eventName, const TrackingPairs& parameters);
    void LogDatabucketsEvent(std::string_view eventName, const TrackingDictionary& parameters);
    // Goes to the MMP list alone, with the same name normalisation as LogEvent but no platform
    // filter.
    void LogMMPEvent(std::string_view eventName);
    void LogMMPEvent(std::string_view eventName, const TrackingPairs& parameters);
    void LogMMPEvent(std::string_view eventName, const TrackingDictionary& parameters);
    void LogMediationAdapterEvent(std::string_view eventName);
    void LogMediationAdapterEvent(std::string_view eventName, const TrackingPairs& parameters);
    void LogMediationAdapterEvent(std::string_view eventName, const TrackingDictionary& parameters);

    // Public and const because the free helper ToList in TrackingManager.cpp calls it on a const
    // manager.
    std::string NormalizeEventName(std::string_view name) const;

    // Goes through the text form, so a key whose name is current_level or current_play_mode
    // updates the context this way as well.
    void SetUserProperty(UserPropertyKey key, const std::string& value);
    void SetUserProperty(const std::string& key, const std::string& value);

    // Context.
    std::int32_t Level = 0;
    // Assigning this field or Level changes the context only; SetUserProperty with
    // current_play_mode or current_level changes it and also sends the property.
    std::string PlayMode;
    std::string ButtonName;
    const std::string& Location() const { return location_; }
    void SetLocation(std::string location);
    const std::string& Prelocation() const { return prelocation_; }
    // The slot getters return a copy of the slot's own text, or of location_ while the slot is
    // empty. With location_ at home, an unset banner slot reads home; after SetBannerLocation with
    // shop it reads shop; setting an empty text brings back home.
    std::string BannerLocation() const { return Pick(banner_); }
    void SetBannerLocation(std::string v) { banner_ = std::move(v); }
    std::string InterstitialLocation() const { return Pick(interstitial_); }
    void SetInterstitialLocation(std::string v) { interstitial_ = std::move(v); }
    std::string RewardedLocation() const { return Pick(rewarded_); }
    void SetRewardedLocation(std::string v) { rewarded_ = std::move(v); }
    std::string NativeLocation() const { return Pick(native_); }
    void SetNativeLocation(std::string v) { native_ = std::move(v); }
    std::string MrecLocation() const { return Pick(mrec_); }
    void SetMrecLocation(std::string v) { mrec_ = std::move(v); }
    std::string AppOpenLocation() const { return Pick(appOpen_); }
    void SetAppOpenLocation(std::string v) { appOpen_ = std::move(v); }
    std::string NativeFullscreenLocation() const { return Pick(nativeFullscreen_); }
    void SetNativeFullscreenLocation(std::string v) { nativeFullscreen_ = std::move(v); }
    std::string AudioAdLocation() const { return Pick(audioAd_); }
    void SetAudioAdLocation(std::string v) { audioAd_ = std::move(v); }
    // This slot and the skin slot are not tied to an ad format, so GetLocationWithAdFormat does
    // not read them.
    std::string ResourceLocation() const { return Pick(resource_); }
    void SetResourceLocation(std::string v) { resource_ = std::move(v); }
    std::string SkinLocation() const { return Pick(skin_); }
    void SetSkinLocation(std::string v) { skin_ = std::move(v); }
    std::string GetLocationWithAdFormat(Core::AdTypes format) const;

    // Refers to the live list, so adding an adapter while iterating over it can invalidate the
    // iterators; copy the list first when the loop body may do so.
    const std::vector<std::shared_ptr<TrackingAdapter>>& Adapters() const { return adapters_; }
    const std::vector<std::shared_ptr<MmpAdapter>>& MmpAdapters() const { return mmpAdapters_; }
    const std::vector<std::shared_ptr<MediationAnalyticsAdapter>>& MediationAnalyticsAdapters() const { return mediationAdapters_; }
    // Null until StartInit, then the asset's record, then the one StartInternal picks. The pointer
    // itself is replaced, so a copy kept from an early call may go on showing the old record.
    const std::shared_ptr<AnalyticsConfigSDK>& Settings() const { return settings_; }
    bool IsTestDevice() const { return testDevice_; }
    const std::string& AdvertisingId() const { return advertisingId_; }
    bool isFirebaseLinkAdmob = false;
    // Filled by a callback that accepts the Firebase id alone. It is empty until that arrives, so
    // readers must expect an empty text.
    static inline std::string UserPseudoId;
    static inline bool MMPCallbackSuccess = false;

    void Dispose();

    // ---- ad revenue and ad events (ITrackingManager) ----
    enum class AdImpressionCostCenterType : std::int32_t { OnlyImpression = 0, Admob = 1, Mediation = 2, All = 3 };
    void TrackAdRevenue(Core::MediationType mediation, Core::AdTypes adFormat, double revenue,
                        const std::string& adNetwork, const std::string& currency, const std::string& adUnit,
                        const std::string& placement, double uplift) override;
    void TrackingAdEvent(Core::MediationType mediation, const std::string& adNetwork, Core::AdTypes adFormat,
                         Core::AdState state, const std::string& placement, const std::string& errorCode,
                         float loadTime, float showTime, int retry) override;
    // The port's int form: the mediation and the state by number.
    void TrackingMediationEvent(int networkType, int state, const std::string& errorCode) override;
    void TrackingMediationEvent(Core::MediationType mediation, Core::MediationState state, const std::string& errorCode);
    void TrackAdClick(Core::MediationType mediation, Core::AdTypes adFormat, double revenue, const std::string& adNetwork,
                      const std::string& currency, const std::string& placement) override;
    void TrackAdLoad(Core::MediationType mediation, Core::AdTypes adFormat, const std::string& adNetwork,
                     const std::string& placement, double timeLoad) override;
    // The reported format name: native_fullscreen as "rewarded_inter", native_banner as "banner".
    static std::string GetAdFormat(Core::AdTypes adFormat);
    // Whole seconds of unscaled time since the app started.
    static std::int32_t TimeEvent();

    // ---- sessions and user attribution ----
    // Install attribution over the preferences; texts read "Unattributed" when never stored.
    struct UserAttribution {
        static std::string MediaSource();
        static void SetMediaSource(const std::string& value);
        static std::string Campaign();
        static void SetCampaign(const std::string& value);
        static std::string AdGroup();
        static void SetAdGroup(const std::string& value);
        static std::string Creative();
        static void SetCreative(const std::string& value);
        static std::string TrackerName();
        static void SetTrackerName(const std::string& value);
        static bool IsOrganicUser();
        static void SetIsOrganicUser(bool value);
        static bool IsGoogleAdsUser();
        static void SetIsGoogleAdsUser(bool value);
    };
    static bool SetUserPropertyFirstTimeForUA();
    static void SetSetUserPropertyFirstTimeForUA(bool value);
    // The organic and Google-Ads flags from the stored media source.
    static void CheckUserAttributionData();
    // Day values from the local clock. ActiveDays: whole days since the stored first-open date
    // (0 with an error when it does not read as a date).
    static int Session();
    static int HourOfDay();
    static int Year();
    static int DayOfWeek();
    static int DayOfYear();
    static int ActiveDays();
    // session_in_day, week_day, session, active_day.
    void InitSession();

private:
    TrackingManager() = default;
    // Keys turned into text, then the dictionary form; a key that occurs twice sends nothing.
    template <class K>
    void LogAnyKeyed(std::string_view eventName, const std::vector<std::pair<K, TrackingValue>>& parameters) {
        TrackingPairs keyed;
        keyed.reserve(parameters.size());
        for (const auto& [k, v] : parameters) keyed.emplace_back(KeyText(k), v);
        LogKeyedDictionary(eventName, std::move(keyed));
    }
    void LogKeyedDictionary(std::string_view eventName, TrackingPairs keyed);
    template <class K>
    static std::string KeyText(const K& key) {
        // The order matters: TrackingParam comes before the general enum test so that it gets the
        // NameOf text used by the pairs form. Branches not taken are discarded at compile time, so
        // TrackingValue need accept only the key types that get that far.
        if constexpr (std::is_same_v<K, TrackingParam>) return std::string(NameOf(key));
        else if constexpr (std::is_enum_v<K>) return Engine::EnumToString(key);
        else if constexpr (std::is_convertible_v<const K&, std::string_view>) return std::string(std::string_view(key));
        else return TrackingValue(key).Text();
    }
    // The common send: `call` is made on every adapter chosen by `databuckets`, each guarded.
    enum class Reach { Events, Databuckets, All };  // adapters but Databuckets, only Databuckets, all
    // The bodies of the send templates are in TrackingManager.cpp, so only code there can
    // instantiate them.
    template <class Call>
    void SendToAdapters(Reach reach, const char* errorHead, Call&& call);
    template <class... P>
    void ToAdapters(Reach reach, const char* errorHead, std::string_view eventName, const P&... parameters);
    // Throws std::invalid_argument for a current_level that does not parse; SetUserProperty
    // catches it and sends nothing.
    void SetLevelFrom(const std::string& key, const std::string& value);
    void TrackingAdImpressionCostCenter(AdImpressionCostCenterType type, Core::MediationType mediation,
                                        const std::string& format, const std::string& network,
                                        const std::string& currency, double amount, const std::string& placement);
    void TrackAdRevenueEvent(Core::MediationType mediation, const std::string& format, double amount,
                             const std::string& network, const std::string& currency, const std::string& placement);
    void SendImpression(TrackingEvent e, Core::MediationType mediation, const std::string& format,
                        const std::string& network, const std::string& currency, double amount,
                        const std::string& placement);
    void CheckTestDevice();
    // Empty means not set, so a slot cannot report an empty location of its own while location_
    // has text.
    std::string Pick(const std::string& own) const { return own.empty() ? location_ : own; }

    // Calls follow the order of adding. An adapter gets its Init and its events through the list
    // it is in.
    std::vector<std::shared_ptr<TrackingAdapter>> adapters_;
    std::vector<std::shared_ptr<MmpAdapter>> mmpAdapters_;
    std::vector<std::shared_ptr<MediationAnalyticsAdapter>> mediationAdapters_;
    std::shared_ptr<AnalyticsConfigSDK> settings_;
    // Kept apart from settings_, which StartInternal replaces, so the asset's record stays at
    // hand.
    std::shared_ptr<AnalyticsConfigSDK> assetSettings_;
    // prelocation_ is the value location_ had before the last SetLocation; both start empty.
    std::string location_, prelocation_;
    std::string banner_, interstitial_, rewarded_, native_, mrec_, appOpen_, nativeFullscreen_, audioAd_, resource_, skin_;
    std::string advertisingId_;
    // While true, NormalizeEventName adds _test to the ad events it lists.
    bool testDevice_ = false;
};

}  // namespace Vankit::Analytics

// Pairs each enumerator with its text by hand, so a new enumerator needs a row here. The macro
// stands outside the namespaces, hence the full names.
ENGINE_ENUM_NAMES(Vankit::Analytics::TrackingManager::AdImpressionCostCenterType, "AdImpressionCostCenterType",
                  {Vankit::Analytics::TrackingManager::AdImpressionCostCenterType::OnlyImpression, "OnlyImpression"},
                  {Vankit::Analytics::TrackingManager::AdImpressionCostCenterType::Admob, "Admob"},
                  {Vankit::Analytics::TrackingManager::AdImpressionCostCenterType::Mediation, "Mediation"},
                  {Vankit::Analytics::TrackingManager::AdImpressionCostCenterType::All, "All"})
