/*
 * Stamps the real time at which loads and shows start and end and counts attempts and failures,
 * from which the header derives durations and success percentages.
 */
#include "mediation/AdMetrics.h"

#include "engine/time/Time.h"

namespace Vankit::Mediation {

namespace {
float Now() { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }
}  // namespace

float AdMetrics::Rate(std::int32_t attempts, std::int32_t failures) {
    if (attempts <= 0) return 0;
    // Widening to 64 bits keeps the subtraction from overflowing; 4 attempts with 1 failure give 3
    // * 100 / 4 = 75.
    return static_cast<float>(static_cast<std::int64_t>(attempts) - failures) * 100.0f / static_cast<float>(attempts);
}

void AdMetrics::StartLoad() {
    LoadStartTime = Now();
    ++LoadAttempts;
}

void AdMetrics::EndLoad(bool success) {
    LoadEndTime = Now();
    if (!success) ++LoadFailures;
}

void AdMetrics::StartShow() {
    ShowStartTime = Now();
    ++ShowAttempts;
}

void AdMetrics::EndShow(bool success) {
    ShowEndTime = Now();
    if (!success) ++ShowFailures;
}

void AdMetrics::Reset() { *this = AdMetrics{}; }

}  // namespace Vankit::Mediation
