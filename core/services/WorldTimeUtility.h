#pragma once
// A network clock: asks web time services for the current UTC time, keeps the answer with the
// real time since start at that moment, and from then on adds the real time elapsed. Re-syncs
// every `autoSyncInterval` seconds of game time; falls back to the device's UTC clock.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/serial/Fwd.h"
#include "engine/time/Clock.h"

namespace Vankit::Core {

class WorldTimeUtility : public SingletonComponent<WorldTimeUtility> {
public:
    static constexpr const char* kTypeName = "WorldTimeUtility";

    // The address of the default time service (a setting; empty: no default entry).
    static std::string& DefaultServiceAddress();
    // The default service's current-time request for the UTC zone.
    static std::vector<std::string> DefaultApiUrls();

    bool keepAcrossSceneLoads = false;
    std::vector<std::string> worldTimeApiUrls = DefaultApiUrls();
    float autoSyncInterval = 300.0f;
    float syncTimeout = 10.0f;

    // Always UTC: the synced basis plus the real time elapsed, else the device's UTC time.
    static Engine::UtcTime Now();
    static bool IsSynced();
    void SyncTime(std::function<void(bool)> onComplete = {});

    bool isSyncing() const { return isSyncing_; }
    int currentApiIndex() const { return currentApiIndex_; }
    std::optional<Engine::UtcTime> serverTime() const { return serverTime_; }

    // Reads a date and time as the services write it: ISO 8601 (a "Z" or an offset converts to
    // UTC, no designator is UTC) or "MM/dd/yyyy HH:mm:ss".
    static std::optional<Engine::UtcTime> ParseDateTime(const std::string& text);
    // "MM/dd/yyyy HH:mm:ss"
    static std::string FormatDateTime(Engine::UtcTime t);

    void OnCreate() override;
    void OnStart() override;

    static void DeclareFields(Engine::Serial::TableBuilder<WorldTimeUtility>& t);

private:
    Engine::Routine SyncPass(std::function<void(bool)> onComplete);
    Engine::Routine AutoSync();
    // Parses one answer; logs the Part's errors and returns nullopt when it holds no time.
    std::optional<Engine::UtcTime> ReadAnswer(const std::string& text);

    std::optional<Engine::UtcTime> serverTime_;
    double lastSyncedTime_ = 0;
    bool isSynced_ = false;
    bool isSyncing_ = false;
    int currentApiIndex_ = 0;
    Engine::RoutineHandle autoSync_;
};

}  // namespace Vankit::Core
