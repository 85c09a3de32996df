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
#include "mediation/MediationMonitor.h"

namespace Vankit::Mediation {

using Core::AdTypes;
using Core::MediationType;
using Logger::VLogger;

namespace {
constexpr const char* kChannel = "Mediation";

struct Statics {
    std::map<MediationType, std::shared_ptr<IMediationAdapter>> registered;
    std::vector<std::function<void()>> onAdsResume;
};

Statics& S() {
    static Statics* s = [] {
        auto* st = new Statics();
        Engine::ProcessState::Register("Vankit.Mediation.AdManager", [st] { *st = Statics{}; });
        return st;
    }();
    return *s;
}

float Now() { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }
}  // namespace

void AdManager::RegisterMediation(MediationType mediationType, std::shared_ptr<IMediationAdapter> adapter) {
    S().registered[mediationType] = std::move(adapter);
}

std::shared_ptr<IMediationAdapter> AdManager::RegisteredMediation(MediationType mediationType) {
    const auto& reg = S().registered;
    const auto it = reg.find(mediationType);
    return it == reg.end() ? nullptr : it->second;
}

std::vector<std::function<void()>>& AdManager::OnAdsResume() { return S().onAdsResume; }

void AdManager::Resume() {
    const auto handlers = S().onAdsResume;  // a handler may subscribe another
    for (const auto& handler : handlers)
        if (handler) handler();
}

void AdManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsDuplicate()) return;
    remoteConfigTryCallStartTime_ = Now();
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] { StartInitialization(); }, this);
}

void AdManager::OnDestroyed() {
    if (IsDuplicate()) return;  // the live manager's state is not a copy's to clear
    StopAllRoutines();
    S().registered.clear();
    mediationAdapters_.clear();
    inited_.Clear();
}

void AdManager::StartInitialization() {
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(MediationType::admob, AdTypes::interstitial, "admob",
                                                            "firebase_init",
                                                            (Now() - remoteConfigTryCallStartTime_) * 1000.0);
    LogTimeline("end_firebase_init", MediationType::admob, AdTypes::interstitial, "timeline");
    if (waitRoutine_) StopRoutine(waitRoutine_);
    waitRoutine_ = StartRoutine(WaitInitialization(kWaitRecordsTimeout));
}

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
    CreateAdAdapter();
    if (!alive()) return;  // a factory destroyed the manager: nothing more starts for it
    const std::vector<MediationType> listed = config->Adapters;  // an adapter may change the record
    VLogger::LogInfo(Engine::Format("[Vankit] AdManager Adapter Count: {0}", listed.size()), kChannel);
    for (const MediationType type : listed) {
        if (!alive()) return;
        VLogger::LogInfo(Engine::Format("[Vankit] AdManager Adapter: {0}", type), kChannel);
        const auto adapter = RegisteredMediation(type);
        if (!adapter) {
            VLogger::LogError(Engine::Format("[Vankit] Mediation {0}", type), kChannel);
            continue;
        }
        VLogger::LogInfo(Engine::Format("[Vankit] Mediation {0} initializing...", type), kChannel);
        try {
            adapter->Initialize(config);
        } catch (...) {
            VLogger::LogError(Engine::Format("[Vankit] Mediation {0} failed to initialize: {1}", type,
                                             AnalyticsPlatform::ErrorMessage(std::current_exception())),
                              kChannel);
        }
    }
}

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

void AdManager::MediationAdapterInitializeDone(MediationType network, bool isSuccess) {
    inited_.Item(network, isSuccess);
    const double elapsed = (static_cast<double>(Now()) - remoteConfigTryCallStartTime_) * 1000.0;
    VLogger::LogInfo(Engine::Format("[Vankit] Mediation {0} initialized: elapsedMs={1:F0}", network, elapsed), kChannel);
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(network, AdTypes::interstitial, Engine::EnumToString(network),
                                                            "mediation_init", elapsed);
    LogTimeline("end_init_mediation", MediationType::admob, AdTypes::interstitial, "timeline");
    if (isSuccess) StartInitialLoading(network);
}

bool AdManager::IsMediationAdapterInitialized(MediationType network) const {
    bool value = false;
    return inited_.TryGetValue(network, value) && value;
}

void AdManager::StartInitialLoading(MediationType /*network*/) {}

void AdManager::LogTimeline(const std::string& milestone, MediationType mediation, AdTypes adFormat,
                            const std::string& adNetwork) {
    Core::TrackingManagerWrapper::Instance().TrackingAdLoad(mediation, adFormat, adNetwork, milestone,
                                                            Engine::Time::realtimeSinceStartup() * 1000.0);
}

}  // namespace Vankit::Mediation
