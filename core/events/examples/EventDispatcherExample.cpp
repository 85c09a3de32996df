#include "core/events/examples/EventDispatcherExample.h"

#include "core/events/ComponentEventExtensions.h"
#include "core/events/EventDispatcher.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Vankit::Core::Examples {

using Self = EventDispatcherExample;

void EventDispatcherExample::OnStart() {
    AddEventListener(*this, GameEvents::GameStart, this, &Self::OnGameStart);
    AddEventListener(*this, GameEvents::GamePause, this, &Self::OnGamePause);
    AddEventListener(*this, GameEvents::GameResume, this, &Self::OnGameResume);
    AddEventListener(*this, GameEvents::GameEnd, this, &Self::OnGameEnd);
    AddEventListener(*this, GameEvents::ScoreChanged, this, &Self::OnScoreChanged);
    AddEventListener(*this, GameEvents::PlayerDied, this, &Self::OnPlayerDied);
    AddEventListener(*this, GameEvents::ItemCollected, this, &Self::OnItemCollected);
    AddEventListener(*this, GameEvents::LevelCompleted, this, &Self::OnLevelCompleted);

    // Registered a second time directly: refused with the duplicate warning.
    EventDispatcher::Instance().AddListener(GameEvents::GameStart, this, &Self::OnGameStart);

    DispatchEvent(*this, GameEvents::GameStart);
    DispatchEvent(*this, GameEvents::ScoreChanged, 100);
    DispatchEvent(*this, GameEvents::ItemCollected, "Coin", 5);
    DispatchEvent(*this, GameEvents::PlayerDied, 3);
    DispatchEvent(*this, GameEvents::LevelCompleted, 1, 98.5f);
    DispatchEvent(*this, GameEvents::GamePause);
    DispatchEvent(*this, GameEvents::GameResume);
    DispatchEvent(*this, GameEvents::GameEnd);
    DispatchEvent(*this, GameEvents::GameStart);

    Engine::Log::Info(Engine::Format("Has game start listeners: {0}", HasEventListeners(*this, GameEvents::GameStart)));
    Engine::Log::Info(
        Engine::Format("Game start listener count: {0}", GetEventListenerCount(*this, GameEvents::GameStart)));
}

void EventDispatcherExample::OnDestroyed() {
    RemoveEventListener(*this, GameEvents::GameStart, this, &Self::OnGameStart);
    RemoveEventListener(*this, GameEvents::GamePause, this, &Self::OnGamePause);
    RemoveEventListener(*this, GameEvents::GameResume, this, &Self::OnGameResume);
    RemoveEventListener(*this, GameEvents::GameEnd, this, &Self::OnGameEnd);
    RemoveEventListener(*this, GameEvents::ScoreChanged, this, &Self::OnScoreChanged);
    RemoveEventListener(*this, GameEvents::PlayerDied, this, &Self::OnPlayerDied);
    RemoveEventListener(*this, GameEvents::ItemCollected, this, &Self::OnItemCollected);
    RemoveEventListener(*this, GameEvents::LevelCompleted, this, &Self::OnLevelCompleted);
    RemoveAllEventListeners(*this, GameEvents::GameStart);
}

void EventDispatcherExample::OnGameStart() { Engine::Log::Info("Game started!"); }
void EventDispatcherExample::OnGamePause() { Engine::Log::Info("Game paused!"); }
void EventDispatcherExample::OnGameResume() { Engine::Log::Info("Game resumed!"); }
void EventDispatcherExample::OnGameEnd() { Engine::Log::Info("Game ended!"); }
void EventDispatcherExample::OnScoreChanged(int score) { Engine::Log::Info(Engine::Format("Score changed to: {0}", score)); }
void EventDispatcherExample::OnPlayerDied(int livesRemaining) {
    Engine::Log::Info(Engine::Format("Player died! Lives remaining: {0}", livesRemaining));
}
void EventDispatcherExample::OnItemCollected(std::string itemName, int amount) {
    Engine::Log::Info(Engine::Format("Collected {0} {1}(s)", amount, itemName));
}
void EventDispatcherExample::OnLevelCompleted(int level, float completion) {
    Engine::Log::Info(Engine::Format("Level {0} completed with {1}% completion!", level, completion));
}

}  // namespace Vankit::Core::Examples
