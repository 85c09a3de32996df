/*
 * Turns level-tracking calls into text, one entry per call in call order, so a test can check both
 * content and sequence. The start location is the one value also kept as state: its setter stores
 * and logs it, while the getter hands it back without adding a line. Nothing here empties the
 * list, so entries build up until the owner clears it.
 */
#pragma once
// A level-tracking port that records every call as a readable line.
#include <string>
#include <vector>

#include "core/services/ILevelTracking.h"
#include "engine/core/Format.h"

namespace TestSupport {

class RecordingLevelTracking : public Vankit::Core::ILevelTracking {
public:
    std::vector<std::string> lines;
    LocationStartType location = LocationStartType::none;

    void TrackingLevelStartGame(int level, GameModeName mode, int playIndex, int loseIndex) override {
        lines.push_back(Engine::Format("level_start_game {0} {1} {2} {3}", level, mode, playIndex, loseIndex));
    }
    void TrackingLevelEndGame(int level, GameModeName mode, LevelFailedReason reason, bool success, int playIndex,
                              int loseIndex, float durationPlay, const std::string& loseBy) override {
        // Success follows the reason here, while level_end puts it before the reason. An empty
        // loseBy leaves the line ending in a space.
        lines.push_back(Engine::Format("level_end_game {0} {1} {2} {3} {4} {5} {6} {7}", level, mode, reason, success,
                                       playIndex, loseIndex, durationPlay, loseBy));
    }
    void TrackingLevelStart(GameModeName mode) override {
        lines.push_back(Engine::Format("level_start {0}", mode));
    }
    void TrackingLevelEnd(GameModeName mode, bool success, LevelFailedReason reason) override {
        lines.push_back(Engine::Format("level_end {0} {1} {2}", mode, success, reason));
    }
    void SetUserProperties(UserProperties key, const Vankit::Core::UserPropertyValue& value) override {
        lines.push_back(Engine::Format("user_property {0} {1}", key, value.Text()));
    }
    void SetLocationStart(LocationStartType value) override {
        location = value;
        lines.push_back(Engine::Format("location_start {0}", value));
    }
    LocationStartType LocationStart() const override { return location; }
};

}  // namespace TestSupport
