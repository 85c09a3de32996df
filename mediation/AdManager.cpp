/*
 * Brings up the ad networks and runs their first ad loads. Creation waits for remote config, then
 * for the config records or a timeout; after that the factories create their adapters and the
 * listed networks are initialised. A success reported to MediationAdapterInitializeDone starts a
 * routine that loads the first unit of each format in priority order, then the remaining units.
 * The adapter map and the resume event are static, while the initialisation results belong to the
 * live manager.
 */
#include "mediation/AdManager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "core/logger/VLogger.h"
#include "core/services/OrvikUtils.h"
#include "core/services/TrackingManagerWrapper.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"
#include "engine/time/Time.h"
#include "mediation/AdSettings.h"
#include "mediation/AdapterFactoryRegistry.h"
#include "mediation/AdRecords.h"
#include "mediation/AppOpenControl.h"
#include "mediation/BannerControl.h"
#include "mediation/InterstitialControl.h"
#include "mediation/MediationMonitor.h"
#include "mediation/NativeFullscreenControl.h"
#include "mediation/RewardControl.h"
#include "engine/routine/Waits.h"

namespace Vankit::Mediation {

using Core::AdTypes;
using Core::MediationType;
using Logger::VLogger;

namespace {
constexpr const char* kChannel = "Mediation";

// State behind the static methods, so adapters can be registered and the resume event used without
// a manager instance.
struct Statics {
    std::map<MediationType, std::shared_ptr<IMediationAdapter>> registered;
    Engine::Event<> onAdsResume;
};

// Built on first use and never deleted, so it stays usable during static destruction. The
// process-state reset empties it in place, which keeps references handed out by OnAdsResume valid.
Statics& S() {
    static Statics* s = [] {
        auto* st = new Statics();
        Engine::ProcessState::Register("Vankit.Mediation.AdManager", [st] {
            st->registered.clear();
            st->onAdsResume.Clear();
        });
        return st;
    }();
    return *s;
}

float Now() { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }
}  // namespace

// A second registration for the same network replaces the first.
void AdManager::RegisterMediation(MediationType mediationType, std::shared_ptr<IMediationAdapter> adapter) {
    S().registered[mediationType] = std::move(adapter);
}

std::shared_ptr<IMediationAdapter> AdManager::RegisteredMediation(MediationType mediationType) {
    const auto& reg = S().registered;
    const auto it = reg.find(mediationType);
    return it == reg.end() ? nullptr : it->second;
}

Engine::Event<>& AdManager::OnAdsResume() { return S().onAdsResume; }

void AdManager::Resume() { S().onAdsResume.Raise(); }  // a snapshot: a handler may subscribe another

void AdManager::OnCreate() {
    SingletonComponent::OnCreate();
    // A duplicate must not start a second initialisation next to the live manager's.
    if (IsDuplicate()) return;
    // Taken before TryCall, so the start point is set even if the callback runs at once. Later
    // elapsed times, including those of the networks, count from here.
    remoteConfigTryCallStartTime_ = Now();
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] { StartInitialization(); }, this);
}

void AdManager::OnDestroyed() {
    if (IsDuplicate()) return;  // the live manager's state is not a copy's to clear
    StopAllRoutines();
    // The map is static and would outlive this manager. A later manager's CreateAdAdapter calls
    // the factories again. Resume handlers are not dropped here.
    S().registered.clear();
    mediationAdapters_.clear();
    inited_.Clear();
}

void AdManager::StartInitialization() {
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(MediationType::admob, AdTypes::interstitial, "admob",
                                                            "firebase_init",
                                                            (Now() - remoteConfigTryCallStartTime_) * 1000.0);
    LogTimeline("end_firebase_init", MediationType::admob, AdTypes::interstitial, "timeline");
    // Stops a wait that is still pending, so a repeated call does not leave two routines that both
    // reach StartMediations.
    if (waitRoutine_) StopRoutine(waitRoutine_);
    waitRoutine_ = StartRoutine(WaitInitialization(kWaitRecordsTimeout));
}

// Checks once per frame whether the remote records have arrived. The timeout leaves the loop
// rather than the routine, so mediation still starts, using the records as they are then.
Engine::Routine AdManager::WaitInitialization(float timeoutSeconds) {
    VLogger::LogInfo("[Vankit] AdManager WaitInitialization", kChannel);
    const double start = Engine::Time::realtimeSinceStartup();
    while (!MediationMonitor::IsGetFromRemoteDone()) {
        if (Engine::Time::realtimeSinceStartup() - start > timeoutSeconds) {
            VLogger::LogWarning(Engine::Format("[Vankit] WaitInitialization timeout after {0} seconds", timeoutSeconds),
                                kChannel);
            break;
        }
        co_await Engine::NextFrame{};
    }
    StartMediations();
}

void AdManager::StartMediations() {
    const auto config = MediationConfigSDK::Instance();
    isEnableCostCenterS2sBidding_ = config->IsEnableCostCenterS2sBidding;
    VLogger::LogInfo("[Vankit] AdManager StartInitialization", kChannel);
    LogTimeline("start_init_mediation", MediationType::admob, AdTypes::interstitial, "timeline");
    // Must come before the loop below, which looks up the adapters that the factories register.
    CreateAdAdapter();
    if (!alive()) return;  // a factory destroyed the manager: nothing more starts for it
    const std::vector<MediationType> listed = config->Adapters;  // an adapter may change the record
    VLogger::LogInfo(Engine::Format("[Vankit] AdManager Adapter Count: {0}", listed.size()), kChannel);
    for (const MediationType type : listed) {
        // Tested on each pass because an adapter's Initialize may have destroyed the manager.
        if (!alive()) return;
        VLogger::LogInfo(Engine::Format("[Vankit] AdManager Adapter: {0}", type), kChannel);
        const auto adapter = RegisteredMediation(type);
        if (!adapter) {
            VLogger::LogError(Engine::Format("[Vankit] Mediation {0}", type), kChannel);
            continue;
        }
        VLogger::LogInfo(Engine::Format("[Vankit] Mediation {0} initializing...", type), kChannel);
        // An exception from one network is logged and the loop goes on, so the other listed
        // networks still get initialised.
        try {
            adapter->Initialize(config);
        } catch (...) {
            VLogger::LogError(Engine::Format("[Vankit] Mediation {0} failed to initialize: {1}", type,
                                             AnalyticsPlatform::ErrorMessage(std::current_exception())),
                              kChannel);
        }
    }
}

// Testing mode needs three things together: EnableDebug, this device's advertising id in
// TestingIDs, and EnableTestingID. The id is not requested unless debug is enabled. A factory that
// throws is logged and the remaining ones still run.
void AdManager::CreateAdAdapter() {
    const auto debug = Remote::DebugConfigSDK::Instance();
    bool testing = false;
    if (debug->EnableDebug) {
        const std::string id = Core::OrvikUtils::GetAdvertisingId();
        if (std::find(debug->TestingIDs.begin(), debug->TestingIDs.end(), id) != debug->TestingIDs.end())
            testing = debug->EnableTestingID;
    }
    const auto factories = AdapterFactoryRegistry::GetAllFactories();
    VLogger::LogInfo(Engine::Format("[Vankit] Using {0} registered adapter factories", factories.size()), "default");
    for (const auto& factory : factories) {
        const MediationType type = factory->MediationType();
        const IAdapterFactory& created = *factory;
        VLogger::LogInfo(Engine::Format("[Vankit] Creating adapters for {0} using factory of type {1}", type,
                                        Engine::DemangledSimpleName(typeid(created).name())),
                         "default");
        try {
            factory->CreateAndRegisterAdapters(testing);
        } catch (...) {
            VLogger::LogError(Engine::Format("[Vankit] Error creating adapters for {0}: {1}", type,
                                             AnalyticsPlatform::ErrorMessage(std::current_exception())),
                              "default");
        }
    }
}

// The result is stored before loading starts, because LoadWalk skips adapters of networks that
// IsMediationAdapterInitialized does not confirm. A failure is stored too, but starts no loads.
// The elapsed time covers the remote config wait as well as the network's own start.
void AdManager::MediationAdapterInitializeDone(MediationType network, bool isSuccess) {
    inited_.Item(network, isSuccess);
    const double elapsed = (static_cast<double>(Now()) - remoteConfigTryCallStartTime_) * 1000.0;
    VLogger::LogInfo(Engine::Format("[Vankit] Mediation {0} initialized: elapsedMs={1:F0}", network, elapsed), kChannel);
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(network, AdTypes::interstitial, Engine::EnumToString(network),
                                                            "mediation_init", elapsed);
    LogTimeline("end_init_mediation", MediationType::admob, AdTypes::interstitial, "timeline");
    if (isSuccess) StartInitialLoading(network);
}

// A network that has not reported and one that reported failure both answer false.
bool AdManager::IsMediationAdapterInitialized(MediationType network) const {
    bool value = false;
    return inited_.TryGetValue(network, value) && value;
}

void AdManager::StartInitialLoading(MediationType network) {
    // An inactive manager starts no loading routine; the success recorded by the caller remains.
    if (isActiveAndEnabled()) StartRoutine(LoadInitialAdsCoroutine(network));
}

namespace {
// A unit of a format record that the initial loading may load.
struct UnitRef {
    std::string group;
    // Position in the record's Units array, not among the qualifying units. If units 0 and 1 are
    // skipped, the first entry carries index 2, so log lines point at the config entry.
    int index = 0;
};

// The units of `network` with LoadOnStart, in array order; a unit without a Group is skipped
// with a warning naming the record and the index.
template <class Record>
std::vector<UnitRef> QualifyingUnits(MediationType network) {
    std::vector<UnitRef> out;
    const auto record = Record::Instance();
    for (std::size_t i = 0; i < record->Units.size(); ++i) {
        const auto& unit = record->Units[i];
        if (unit.Mediation != network || !unit.LoadOnStart) continue;
        if (unit.Group.empty()) {
            VLogger::LogWarning(Engine::Format("[Vankit] {0} unit {1} has no Group, skipped", Record::kTypeName, i),
                                kChannel);
            continue;
        }
        out.push_back({unit.Group, static_cast<int>(i)});
    }
    return out;
}

using Loader = std::function<void(const std::string&, AdResult, MediationType)>;

// Hides the record type and the control of a format behind one shape, so LoadAdTypeSafeCoroutine
// handles the formats alike.
struct FormatLoader {
    const char* label = nullptr;  // null: not loaded at start
    std::vector<UnitRef> (*units)(MediationType) = nullptr;
    Loader load;
};

// The four banner-like types share one record and one control, so each of them listed in
// LoadPriority goes over the same units. A type without a case gets a null label, which the caller
// takes as nothing to load.
FormatLoader LoaderOf(AdTypes type) {
    switch (type) {
        case AdTypes::banner:
        case AdTypes::collapsible:
        case AdTypes::native_banner:
        case AdTypes::mrec:
            return {"Banner", &QualifyingUnits<Remote::BannerConfigSDK>,
                    [](const std::string& g, AdResult cb, MediationType m) {
                        BannerControl::Instance().LoadByMediationType(g, std::move(cb), m);
                    }};
        case AdTypes::interstitial:
            return {"Interstitial", &QualifyingUnits<Remote::InterstitialConfigSDK>,
                    [](const std::string& g, AdResult cb, MediationType m) {
                        InterstitialControl::Instance().LoadByMediationType(g, std::move(cb), m);
                    }};
        case AdTypes::rewarded:
            return {"Rewarded", &QualifyingUnits<Remote::RewardedVideoConfigSDK>,
                    [](const std::string& g, AdResult cb, MediationType m) {
                        RewardControl::Instance().LoadByMediationType(g, std::move(cb), m);
                    }};
        case AdTypes::app_open:
            return {"AppOpen", &QualifyingUnits<Remote::AppOpenConfigSDK>,
                    [](const std::string& g, AdResult cb, MediationType m) {
                        AppOpenControl::Instance().LoadByMediationType(g, std::move(cb), m);
                    }};
        case AdTypes::native_fullscreen:
            return {"NativeFullscreen", &QualifyingUnits<Remote::NativeFullScreenConfigSDK>,
                    [](const std::string& g, AdResult cb, MediationType m) {
                        NativeFullscreenControl::Instance().LoadByMediationType(g, std::move(cb), m);
                    }};
        default:
            return {};
    }
}

// One unit's load: its own state, set once by its own callback; a late or repeated report of
// this unit changes nothing, and no other unit's wait reads it.
struct UnitLoad {
    // Success starts false, so a unit that has not reported by the end of the polling is treated
    // as not loaded.
    bool loading = true;
    bool success = false;
};

// The callback shares ownership of the state and copies the rest, because it may run after the
// coroutine has moved on or ended. A first report that comes after the polling is still accepted
// here and, for a loaded interstitial, tracked; a second one is ignored.
AdResult UnitCallback(std::shared_ptr<UnitLoad> state, AdTypes type, MediationType network, std::string group,
                      float startTime) {
    return [state, type, network, group, startTime](bool result) {
        if (!state->loading) return;
        state->loading = false;
        state->success = result;
        if (type != AdTypes::interstitial || !result) return;
        const double elapsed = (static_cast<double>(Now()) - startTime) * 1000.0;
        const std::string name = Engine::EnumToString(network);
        VLogger::LogInfo(Engine::Format("[Vankit] Interstitial load done: {0:F0}ms ({1}, Group={2})", elapsed, network,
                                        group),
                         kChannel);
        AdManager::LogTimeline("end_load_inter_milestone_" + group, network, AdTypes::interstitial, name);
        Core::TrackingManagerWrapper::Instance().TrackingAdLoad(network, AdTypes::interstitial, name, group, elapsed);
    };
}
}  // namespace

// Goes across the formats before going deep. With interstitial units A and B and rewarded unit C,
// in that priority, the order is A, C, then B. Each pass is awaited, so within this routine the
// formats load one after another.
Engine::Routine AdManager::LoadInitialAdsCoroutine(MediationType network) {
    VLogger::LogInfo("[Vankit] Starting LoadInitialAds", kChannel);
    // A copy, because the loop suspends between formats and the record may change meanwhile. It is
    // read again for the second pass, which therefore follows the list as it stands then.
    std::vector<AdTypes> priority = Remote::LoadAdsConfigSDK::Instance()->LoadPriority;
    if (priority.empty()) co_return;
    VLogger::LogInfo(Engine::Format("[Vankit] Load first ads for {0}", network), kChannel);
    for (const AdTypes type : priority) {
        Engine::Routine pass = LoadAdTypeSafeCoroutine(network, type, true);
        co_await std::move(pass);
    }
    VLogger::LogInfo(Engine::Format("[Vankit] Load remaining ads for {0}", network), kChannel);
    priority = Remote::LoadAdsConfigSDK::Instance()->LoadPriority;
    for (const AdTypes type : priority) {
        Engine::Routine pass = LoadAdTypeSafeCoroutine(network, type, false);
        co_await std::move(pass);
    }
}

Engine::Routine AdManager::LoadAdTypeSafeCoroutine(MediationType network, AdTypes adType, bool firstOnly) {
    const FormatLoader loader = LoaderOf(adType);
    if (!loader.label) co_return;
    const std::vector<UnitRef> units = loader.units(network);
    // The two passes split the list without overlap. Three units give [0, 1) and then [1, 3). With
    // no units the ranges are [0, 0) and [1, 0), and neither enters the loop.
    const std::size_t begin = firstOnly ? 0 : 1;
    const std::size_t end = firstOnly ? std::min<std::size_t>(1, units.size()) : units.size();
    for (std::size_t i = begin; i < end; ++i) {
        const UnitRef unit = units[i];
        // A fresh state per unit keeps a late report of an earlier unit from ending this unit's
        // wait.
        auto state = std::make_shared<UnitLoad>();
        const float start = Now();
        if (adType == AdTypes::interstitial)
            LogTimeline("start_load_inter_milestone_" + unit.group, network, AdTypes::interstitial,
                        Engine::EnumToString(network));
        // The callback may run inside this call: LoadGroupByNetwork answers false at once for an
        // unregistered group. Loading is then already false and the polling below does not wait.
        loader.load(unit.group, UnitCallback(state, adType, network, unit.group, start), network);
        // Waits at most five polls. When no adapter of the network qualifies, LoadFirstOfNetwork
        // never calls back, and this limit is what lets the routine go on.
        for (int poll = 0; poll < 5 && state->loading; ++poll) co_await Engine::WaitForSeconds{kLoadPollSeconds};
        // A failed or unanswered unit moves straight to the next one; the longer pause below
        // follows successful loads only.
        if (!state->success) continue;
        VLogger::LogInfo(Engine::Format(std::string("[Vankit] {0}") + loader.label + " - {1} unit {2} loaded",
                                        firstOnly ? "First " : "", network, unit.index),
                         kChannel);
        co_await Engine::WaitForSeconds{LOAD_DELAY_SUCCESS};
    }
}

// The time sent is milliseconds since the application started, not since the milestone's own
// beginning, so timeline entries share one zero point.
void AdManager::LogTimeline(const std::string& milestone, MediationType mediation, AdTypes adFormat,
                            const std::string& adNetwork) {
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(mediation, adFormat, adNetwork, milestone,
                                                            Engine::Time::realtimeSinceStartup() * 1000.0);
}

}  // namespace Vankit::Mediation
