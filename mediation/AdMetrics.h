#pragma once
// Load and show counters of one adapter, timed on real time since start-up (ignores the time scale).
#include <cstdint>

namespace Vankit::Mediation {

class AdMetrics {
public:
    float LoadStartTime = 0;
    float LoadEndTime = 0;
    float ShowStartTime = 0;
    float ShowEndTime = 0;
    std::int32_t LoadAttempts = 0;
    std::int32_t LoadFailures = 0;
    std::int32_t ShowAttempts = 0;
    std::int32_t ShowFailures = 0;

    float LastLoadDuration() const { return LoadEndTime - LoadStartTime; }
    float LastShowDuration() const { return ShowEndTime - ShowStartTime; }
    // Percentages of requests that did not fail; 0 with no attempts.
    float LoadSuccessRate() const { return Rate(LoadAttempts, LoadFailures); }
    float ShowSuccessRate() const { return Rate(ShowAttempts, ShowFailures); }

    void StartLoad();
    void EndLoad(bool success);
    void StartShow();
    void EndShow(bool success);
    void Reset();

private:
    static float Rate(std::int32_t attempts, std::int32_t failures);
};

}  // namespace Vankit::Mediation
