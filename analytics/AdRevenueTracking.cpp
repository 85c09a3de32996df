// The tracking manager's ad side: one ad-revenue report per paid impression (attribution
// back-ends, cost-center events, mediation-analytics back-ends) and one event per ad lifecycle
// step, click, load timing and mediation state.
#include <memory>

#include "analytics/AnalyticsPlatform.h"
#include "analytics/ErrorText.h"
#include "analytics/TrackingManager.h"
#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/core/Text16.h"
#include "engine/time/Time.h"

namespace Vankit::Analytics {

using AnalyticsPlatform::kChannel;
using Core::AdTypes;
using Core::MediationType;
using Logger::VLogger;
using Case = AnalyticsConfigSDK::TrackingCase;

namespace {
// Shared cap for the error code in both the ad lifecycle event and the mediation event, so the two
// cut a long message at the same length.
constexpr std::size_t kErrorCodeLength = 100;

// Lets callers read settings without a null check. The fallback is a new record on each call and
// isn't stored; its defaults are cost center on, 100 percent of revenue, and
// MMPImpressionOnlyMainMediation among the tracking cases.
std::shared_ptr<AnalyticsConfigSDK> SettingsOrDefault(const std::shared_ptr<AnalyticsConfigSDK>& s) {
    return s ? s : std::make_shared<AnalyticsConfigSDK>();
}

// Decides which mediations obey the Firebase link flag and get the extra ad_impression_admob
// event. The zero-revenue cases don't use it: they test for admob alone, so pubscale keeps its
// amount.
bool IsAdmobLike(MediationType m) { return m == MediationType::admob || m == MediationType::pubscale; }

// Every adapter of a list (a copy), each call guarded with a warning.
template <class List>
void RevenueTo(const List& list, const char* warning, MediationType mediation, const std::string& format,
               double amount, const std::string& network, const std::string& currency, const std::string& unit,
               const std::string& placement) {
    // The loop runs over its own list, so an adapter that changes the registered list during its
    // call can't invalidate the iteration.
    const auto copy = list;
    for (const auto& a : copy) {
        // The guard sits inside the loop: an adapter that throws costs only its own report, and
        // the next adapters still get theirs.
        try {
            a->TrackAdRevenue(mediation, format, amount, network, currency, unit, placement);
        } catch (...) {
            VLogger::LogWarning(warning + AnalyticsPlatform::ErrorMessage(std::current_exception()), kChannel);
        }
    }
}
}  // namespace

// Maps an ad type to the name used in reports. Two native types borrow another format's name, so
// the reported string can't be turned back into the original type; TrackAdRevenueEvent depends on
// this when it picks the location.
std::string TrackingManager::GetAdFormat(AdTypes adFormat) {
    switch (adFormat) {
        case AdTypes::native_fullscreen: return "rewarded_inter";
        case AdTypes::native_banner: return "banner";
        default: return Engine::EnumToString(adFormat);
    }
}

std::int32_t TrackingManager::TimeEvent() {
    // The cast drops the fraction: 12.9 is reported as 12.
    return static_cast<std::int32_t>(Engine::Time::realtimeSinceStartup());
}

// Works with two amounts: `revenue`, the scaled real value, and `revenue0`, the same value unless
// a zero-revenue case applies. Each destination below picks one of them, so a new destination has
// to choose too. With 0.02 at 50 percent, native admob and ZeroRevenueNativeAdmob set, `revenue`
// ends as 0.01 and `revenue0` as 0.
void TrackingManager::TrackAdRevenue(MediationType mediation, AdTypes adFormat, double revenue,
                                     const std::string& adNetwork, const std::string& currency,
                                     const std::string& adUnit, const std::string& placement, double uplift) {
    const auto cfg = SettingsOrDefault(settings_);
    const std::string format = GetAdFormat(adFormat);
    double revenue0 = revenue;
    // Zeroing needs both the admob mediation and the case that matches the ad type. The real
    // amount stays in `revenue`, because some reports below still send it.
    if (mediation == MediationType::admob) {
        if (adFormat == AdTypes::native && cfg->HaveTrackingCase(Case::ZeroRevenueNativeAdmob)) revenue0 = 0;
        if (adFormat == AdTypes::native_banner && cfg->HaveTrackingCase(Case::ZeroRevenueNativeBanner)) revenue0 = 0;
    }
    // The division is done in float and then widened, so 50 gives exactly 0.5 while 80 gives about
    // 0.80000001. Both amounts take the same share, which keeps them equal when nothing was
    // zeroed.
    const double share = static_cast<double>(cfg->percentageOfRevenue / 100.0f);
    revenue *= share;
    revenue0 *= share;

    // ironSource and max reach the attribution adapters in every configuration. The other
    // mediations do so only when MMPImpressionOnlyMainMediation is absent; the default record
    // contains it, so an admob impression is then not sent to them.
    if (mediation == MediationType::ironSource || mediation == MediationType::max ||
        !cfg->HaveTrackingCase(Case::MMPImpressionOnlyMainMediation))
        RevenueTo(mmpAdapters_, "[Vankit] Send MMP tracking ad revenue error: ", mediation, format,
                  cfg->HaveTrackingCase(Case::AdRevenueMMPFollowZeroRevenue) ? revenue0 : revenue, adNetwork,
                  currency, adUnit, placement);

    // This switch covers the logged events only; the attribution adapters above and the mediation
    // adapters below are called whatever its value.
    if (cfg->UseCostCenter) {
        using T = AdImpressionCostCenterType;
        // Fixes the arguments shared by the branches, leaving the event set and the amount to
        // each. It captures by reference, which holds because it is used only within this call.
        const auto impression = [&](T type, double amount) {
            TrackingAdImpressionCostCenter(type, mediation, format, adNetwork, currency, amount, placement);
        };
        switch (mediation) {
            case MediationType::admob:
                // The native events carry the real amount, while the general impression after them
                // carries `revenue0`. For a zeroed native ad worth 0.01,
                // ad_impression_native_admob reports 0.01 and the general impression 0.
                if (adFormat == AdTypes::native)
                    SendImpression(TrackingEvent::ad_impression_native_admob, mediation, format, adNetwork, currency,
                                   revenue, placement);
                else if (adFormat == AdTypes::native_banner)
                    SendImpression(TrackingEvent::ad_impression_native_banner, mediation, format, adNetwork, currency,
                                   revenue, placement);
                impression(T::Admob, revenue0);
                break;
            case MediationType::ironSource:
            case MediationType::max: impression(T::Mediation, revenue); break;
            // Shares the Admob event set but passes `revenue`; zeroing never applies to pubscale,
            // so both amounts are equal here.
            case MediationType::pubscale: impression(T::Admob, revenue); break;
            // The one branch that reports `uplift`; for the other mediations the argument is
            // ignored.
            case MediationType::costcenter_s2sbidding: {
                impression(T::Mediation, revenue);
                const std::vector<std::pair<TrackingParam, TrackingValue>> p{
                    {TrackingParam::ad_platform, mediation}, {TrackingParam::ad_network, adNetwork},
                    {TrackingParam::ad_format, format},      {TrackingParam::currency, currency},
                    {TrackingParam::value, revenue},         {TrackingParam::placement, placement},
                    {TrackingParam::uplift, uplift}};
                LogEvent(TrackingEvent::in_house_mediation_revenue, p);
                break;
            }
            default: impression(T::All, revenue); break;  // yandex and the others
        }
        // Sent in addition to the impressions above, with its own choice of amount: zeroing
        // reaches it only through AdRevenueSdkCostCenterFollowZeroRevenue.
        TrackAdRevenueEvent(mediation, format,
                            cfg->HaveTrackingCase(Case::AdRevenueSdkCostCenterFollowZeroRevenue) ? revenue0 : revenue,
                            adNetwork, currency, placement);
    }

    // Stands outside the cost-center block and takes the scaled, never zeroed amount.
    RevenueTo(mediationAdapters_, "[Vankit] Send mediation tracking ad revenue error: ", mediation, format, revenue,
              adNetwork, currency, adUnit, placement);
}

// One parameter list for the impression events, so they differ only in event name and amount.
// Scaling and zeroing are the caller's job; the amount is logged as given.
void TrackingManager::SendImpression(TrackingEvent e, MediationType mediation, const std::string& format,
                                     const std::string& network, const std::string& currency, double amount,
                                     const std::string& placement) {
    LogEvent(e, std::vector<std::pair<TrackingParam, TrackingValue>>{
                    {TrackingParam::ad_platform, mediation}, {TrackingParam::ad_network, network},
                    {TrackingParam::ad_format, format},      {TrackingParam::currency, currency},
                    {TrackingParam::value, amount},          {TrackingParam::placement, placement}});
}

// Turns a type into one to three events. ad_impression is held back when the Firebase link flag is
// set and the mediation is admob or pubscale; the more specific events don't look at the flag. For
// max with type Mediation, both ad_impression and ad_impression_mediation go out, linked or not.
void TrackingManager::TrackingAdImpressionCostCenter(AdImpressionCostCenterType type, MediationType mediation,
                                                     const std::string& format, const std::string& network,
                                                     const std::string& currency, double amount,
                                                     const std::string& placement) {
    using T = AdImpressionCostCenterType;
    VLogger::LogDebug(Engine::Format("[Vankit] TrackingAdImpressionCostCenter: {0} - {1} - {2} - {3} - {4}", type,
                                     mediation, format, network, placement),
                      kChannel);
    const bool other = !IsAdmobLike(mediation);
    const bool linked = isFirebaseLinkAdmob;
    const auto impression = [&](const char* kind) {
        VLogger::LogDebug(std::string("[Vankit] TrackingAdImpressionCostCenter: ") + kind + " - Ad Impression", kChannel);
        SendImpression(TrackingEvent::ad_impression, mediation, format, network, currency, amount, placement);
    };
    switch (type) {
        case T::OnlyImpression:
            if (other || !linked) impression("OnlyImpression");
            break;
        // Doesn't test `other`: TrackAdRevenue pairs this type with admob and pubscale, for which
        // `other` is false anyway.
        case T::Admob:
            if (!linked) impression("Admob");
            break;
        case T::Mediation:
            if (other || !linked) impression("Mediation");
            SendImpression(TrackingEvent::ad_impression_mediation, mediation, format, network, currency, amount, placement);
            break;
        // TrackAdRevenue uses this type for mediations without a branch of their own. They aren't
        // admob-like, so the ad_impression_admob sent here isn't repeated by TrackAdRevenueEvent.
        case T::All:
            if (other || !linked) impression("All");
            SendImpression(TrackingEvent::ad_impression_mediation, mediation, format, network, currency, amount, placement);
            SendImpression(TrackingEvent::ad_impression_admob, mediation, format, network, currency, amount, placement);
            break;
    }
}

void TrackingManager::TrackAdRevenueEvent(MediationType mediation, const std::string& format, double amount,
                                          const std::string& network, const std::string& currency,
                                          const std::string& placement) {
    // The reported name read back: a native full-screen ad carries the general location.
    const AdTypes read = Engine::EnumFromString<AdTypes>(format).value_or(AdTypes::none);
    // Play mode and level are read from the manager at the moment of logging, so they describe the
    // state when the revenue arrives.
    LogEvent(TrackingEvent::ad_revenue_sdk,
             std::vector<std::pair<TrackingParam, TrackingValue>>{
                 {TrackingParam::ad_platform, mediation}, {TrackingParam::ad_network, network},
                 {TrackingParam::ad_format, format},      {TrackingParam::value, amount},
                 {TrackingParam::currency, currency},     {TrackingParam::play_mode, PlayMode},
                 {TrackingParam::level, Level},           {TrackingParam::location, GetLocationWithAdFormat(read)},
                 {TrackingParam::placement, placement}});
    // Admob and pubscale get their ad_impression_admob here, since the Admob type above doesn't
    // send it. It carries the same amount as ad_revenue_sdk, zeroed or not.
    if (IsAdmobLike(mediation))
        SendImpression(TrackingEvent::ad_impression_admob, mediation, format, network, currency, amount, placement);
}

// Logs through string keys instead of TrackingParam values. The location comes from the real ad
// type, not from the reported format name as in TrackAdRevenueEvent.
void TrackingManager::TrackingAdEvent(MediationType mediation, const std::string& adNetwork, AdTypes adFormat,
                                      Core::AdState state, const std::string& placement, const std::string& errorCode,
                                      float loadTime, float showTime, int retry) {
    LogKeyedDictionary(NameOf(TrackingEvent::ads),
                       TrackingPairs{{"play_mode", PlayMode},
                                     {"ad_format", GetAdFormat(adFormat)},
                                     {"level", Level},
                                     {"ad_network", adNetwork},
                                     {"ad_state", state},
                                     {"ad_button", ButtonName},
                                     {"location", GetLocationWithAdFormat(adFormat)},
                                     {"mediation", mediation},
                                     {"time_event", TimeEvent()},
                                     {"placement", placement},
                                     {"ad_error_code", Engine::Truncate16(errorCode, kErrorCodeLength)},
                                     {"ad_load_time", loadTime},
                                     {"ad_show_time", showTime},
                                     {"ad_load_retry", static_cast<std::int32_t>(retry)}});
}

// Overload for callers that hold plain integers. The casts do no range check, so the numbers must
// be those of MediationType and MediationState.
void TrackingManager::TrackingMediationEvent(int networkType, int state, const std::string& errorCode) {
    TrackingMediationEvent(static_cast<MediationType>(networkType), static_cast<Core::MediationState>(state), errorCode);
}

void TrackingManager::TrackingMediationEvent(MediationType mediation, Core::MediationState state,
                                             const std::string& errorCode) {
    LogKeyedDictionary(NameOf(TrackingEvent::mediation),
                       TrackingPairs{{"mediation_state", state},
                                     {"mediation", mediation},
                                     {"time_event", TimeEvent()},
                                     {"ad_error_code", Engine::Truncate16(errorCode, kErrorCodeLength)}});
}

// The revenue goes out as passed: the percentage and the zero-revenue cases of TrackAdRevenue
// don't apply to clicks.
void TrackingManager::TrackAdClick(MediationType mediation, AdTypes adFormat, double revenue,
                                   const std::string& adNetwork, const std::string& currency,
                                   const std::string& placement) {
    LogEvent(TrackingEvent::ad_click_sdk,
             std::vector<std::pair<TrackingParam, TrackingValue>>{
                 {TrackingParam::ad_platform, mediation}, {TrackingParam::ad_network, adNetwork},
                 {TrackingParam::ad_format, GetAdFormat(adFormat)}, {TrackingParam::value, revenue},
                 {TrackingParam::currency, currency},     {TrackingParam::play_mode, PlayMode},
                 {TrackingParam::level, Level},           {TrackingParam::location, GetLocationWithAdFormat(adFormat)},
                 {TrackingParam::placement, placement}});
}

// Carries no play mode, level or location, and passes `timeLoad` on without converting it, so the
// unit is the caller's.
void TrackingManager::TrackAdLoad(MediationType mediation, AdTypes adFormat, const std::string& adNetwork,
                                  const std::string& placement, double timeLoad) {
    LogEvent(TrackingEvent::ad_load, std::vector<std::pair<TrackingParam, TrackingValue>>{
                                         {TrackingParam::ad_platform, mediation},
                                         {TrackingParam::ad_network, adNetwork},
                                         {TrackingParam::ad_format, GetAdFormat(adFormat)},
                                         {TrackingParam::placement, placement},
                                         {TrackingParam::time_load, timeLoad}});
}

}  // namespace Vankit::Analytics
