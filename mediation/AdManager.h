#pragma once
// The ad manager: brings the ad system up once per process. It waits for the remote fetch, then
// for the ad records (MediationMonitor, at most 10 s of real time), creates the adapters through
// every registered factory, starts each network that MediationConfigSDK lists and keeps what
// each network reported. Start-up milestones go to ad-load tracking. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/collections/Dict.h"
#include "core/base/Singleton.h"
#include "engine/object/Event.h"
#include "engine/routine/Routine.h"
#include "mediation/AdapterInterfaces.h"

namespace Vankit::Mediation {

class AdManager : public Core::SingletonComponent<AdManager> {
public:
    static constexpr const char* kTypeName = "AdManager";
    static constexpr float kWaitRecordsTimeout = 10.0f;
    static constexpr float LOAD_DELAY_SUCCESS = 0.25f;
    static constexpr float WAIT_LOADADS_TIMEOUT_SECONDS = 0.5f;
    static constexpr float kLoadPollSeconds = 0.1f;

    // Mediation adapters registered before the first scene; a later registration of a type
    // replaces the earlier one.
    static void RegisterMediation(Core::MediationType mediationType, std::shared_ptr<IMediationAdapter> adapter);
    static std::shared_ptr<IMediationAdapter> RegisteredMediation(Core::MediationType mediationType);

    // Raised by Resume (the app-open and banner controls subscribe).
    static Engine::Event<>& OnAdsResume();

    // A network has finished starting.
    void MediationAdapterInitializeDone(Core::MediationType network, bool isSuccess);
    // The stored start result; false for a network that has not reported.
    bool IsMediationAdapterInitialized(Core::MediationType network) const;
    // Each network's start result, in the order they reported.
    const Core::Dict<Core::MediationType, bool>& InitedMediation() const { return inited_; }
    bool IsEnableCostCenterS2sBidding() const { return isEnableCostCenterS2sBidding_; }
    // Raises OnAdsResume.
    void Resume();

    void OnCreate() override;
    void OnDestroyed() override;

    // Steps of the start (public for the tests).
    void StartInitialization();
    Engine::Routine WaitInitialization(float timeoutSeconds);
    void CreateAdAdapter();
    // The initial loading of one network's units, in LoadAdsConfigSDK's priority order: one unit
    // of each format, then the rest, one at a time.
    Engine::Routine LoadInitialAdsCoroutine(Core::MediationType network);
    Engine::Routine LoadAdTypeSafeCoroutine(Core::MediationType network, Core::AdTypes adType, bool firstOnly);
    // An ad-load event at real time since start-up, placement = milestone.
    static void LogTimeline(const std::string& milestone, Core::MediationType mediation, Core::AdTypes adFormat,
                            const std::string& adNetwork);

private:
    void StartMediations();
    // A network that started: the controls' initial loading of its units joins here.
    void StartInitialLoading(Core::MediationType network);

    Core::Dict<Core::MediationType, bool> inited_;
    std::map<Core::MediationType, std::shared_ptr<IMediationAdapter>> mediationAdapters_;
    float remoteConfigTryCallStartTime_ = 0;
    bool isEnableCostCenterS2sBidding_ = false;
    Engine::RoutineHandle waitRoutine_;
};

}  // namespace Vankit::Mediation
