#pragma once
// Usage sample of the event bus: registers listeners at start, dispatches a short game story,
// and removes what it added when destroyed.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace Vankit::Core::Examples {

struct GameEvents {
    static constexpr std::string_view GameStart = "GameStart";
    static constexpr std::string_view GamePause = "GamePause";
    static constexpr std::string_view GameResume = "GameResume";
    static constexpr std::string_view GameEnd = "GameEnd";
    static constexpr std::string_view ScoreChanged = "ScoreChanged";
    static constexpr std::string_view PlayerDied = "PlayerDied";
    static constexpr std::string_view ItemCollected = "ItemCollected";
    static constexpr std::string_view LevelCompleted = "LevelCompleted";
};

class EventDispatcherExample : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EventDispatcherExample";

    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnGameStart();
    void OnGamePause();
    void OnGameResume();
    void OnGameEnd();
    void OnScoreChanged(int score);
    void OnPlayerDied(int livesRemaining);
    void OnItemCollected(std::string itemName, int amount);
    void OnLevelCompleted(int level, float completion);
};

}  // namespace Vankit::Core::Examples
