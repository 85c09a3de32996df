#pragma once
// The ad start-up in the report: the ad records once reloaded, and the ad manager's lines, which
// the first fetch outcome silences on unlisted devices (the log capture still sees them).
#include <cstdint>
#include <memory>

#include "engine/object/Event.h"

namespace Engine {
class LogCapture;
}

namespace App {

// Writes the silenced lines of the ad manager and the adapter factories ("[Mediation] ..." at
// info level and above, "[Vankit] Using/Creating/Error creating adapters ...") as report lines,
// at the end of each frame. Lines the engine log wrote itself are not repeated. Also reports the
// app's moves to the background and back, and each app-open answer (the resume checker's).
class AdsLogForwarder {
public:
    AdsLogForwarder();
    ~AdsLogForwarder();
    AdsLogForwarder(const AdsLogForwarder&) = delete;
    AdsLogForwarder& operator=(const AdsLogForwarder&) = delete;

private:
    void Drain();
    std::unique_ptr<Engine::LogCapture> capture_;
    std::uint64_t hook_ = 0;
    Engine::EventToken stateToken_ = 0, appOpenToken_ = 0;
};

// Queues the ad-records line until the remote fetch has ended.
void QueueAdsReport();

}  // namespace App
