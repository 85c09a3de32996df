#include "core/services/ILevelTracking.h"

#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"

namespace Vankit::Core {

namespace {
ILevelTracking*& Slot() {
    static ILevelTracking* port = [] {
        Engine::ProcessState::Register("Vankit.LevelTracking", [] { Slot() = nullptr; });
        return static_cast<ILevelTracking*>(nullptr);
    }();
    return port;
}

// The registered port, or null after one warning naming the dropped call.
ILevelTracking* PortFor(const char* operation) {
    ILevelTracking* port = Slot();
    if (!port)
        Vankit::Logger::VLogger::LogWarning(
            std::string("[Vankit] LevelTracking: no level tracking is registered; ") + operation + " dropped",
            "AnalyticsPlatform");
    return port;
}
}  // namespace

void LevelTracking::SetLevelTracking(ILevelTracking* port) { Slot() = port; }
ILevelTracking* LevelTracking::Registered() { return Slot(); }

void LevelTracking::TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex) {
    if (auto* p = PortFor("TrackingLevelStartGame")) p->TrackingLevelStartGame(level, mode, playIndex, loseIndex);
}

void LevelTracking::TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success,
                                         int playIndex, int loseIndex, float durationPlay, const std::string& loseBy) {
    if (auto* p = PortFor("TrackingLevelEndGame"))
        p->TrackingLevelEndGame(level, mode, reason, success, playIndex, loseIndex, durationPlay, loseBy);
}

void LevelTracking::TrackingLevelStart(GameModeName mode) {
    if (auto* p = PortFor("TrackingLevelStart")) p->TrackingLevelStart(mode);
}

void LevelTracking::TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason) {
    if (auto* p = PortFor("TrackingLevelEnd")) p->TrackingLevelEnd(mode, success, reason);
}

void LevelTracking::SetUserProperties(UserProperties key, const UserPropertyValue& value) {
    if (auto* p = PortFor("SetUserProperties")) p->SetUserProperties(key, value);
}

void LevelTracking::SetLocationStart(LocationStartType location) {
    if (auto* p = PortFor("SetLocationStart")) p->SetLocationStart(location);
}

LevelTracking::LocationStartType LevelTracking::LocationStart() {
    ILevelTracking* port = Slot();
    return port ? port->LocationStart() : LocationStartType::none;
}

}  // namespace Vankit::Core
