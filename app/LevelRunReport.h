#pragma once
// The level run's report lines (--mode): level start and end as the tracking port receives them
// (forwarded to the game's port when one is registered), check points, the speed zone, the time
// and the record, the interstitial's answer and the victory popup. Until the ad mediation is in
// the app, the ad-wrapper port answers "no ad" at the end of the frame of the request.
#include <memory>

namespace App {

class LevelRunReport {
public:
    // Registers the reporting ports and the per-frame watch.
    LevelRunReport();
    // Unregisters them (the game's tracking port, when there was one, is registered again).
    ~LevelRunReport();
    LevelRunReport(const LevelRunReport&) = delete;
    LevelRunReport& operator=(const LevelRunReport&) = delete;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace App
