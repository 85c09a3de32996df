#pragma once
// The state of a level run. GameManager is the kit's generic base (run flows as virtual
// operations); GameTreeManager is the game's manager: per-check-point bookkeeping of the saved
// level record, level start / end tracking per check point, the victory flow and popup.
//
// Order on "Dead" and "Revive" follows the bus's registration order: the level controller
// subscribes when enabled (creation), this manager at start, so the controller counts first.
#include <memory>
#include <string>

#include "core/data/LevelPlayInfoData.h"
#include "core/base/Singleton.h"
#include "core/services/TrackingParamCustom.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldTable.h"

namespace Vantor::Manager {

enum class eGamePlayState : std::int32_t {
    none = 0, victory = 1, lose = 2, die = 3, revive = 4, quit = 5, skip = 6, pause = 7, playing = 8, replay = 9,
};

class GameManager : public Vankit::Core::SingletonComponent<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";
    using GameModeName = TrackingParamCustom::GameModeName;
    using LevelFailedReason = TrackingParamCustom::LevelFailedReason;
    using ItemResourceType = TrackingParamCustom::ItemResourceType;

    bool playOnStart = true;
    float delayTimeShowRevive = 1;
    float delayTimeShowLose = 1;
    float delayTimeShowVictory = 1;
    GameModeName gameModeName = GameModeName::none;
    // The mode chosen on the home screen, shared by every scene (reset with the process).
    static GameModeName gameMode;
    std::int32_t currentLevel = 1;
    std::shared_ptr<Vankit::Core::LevelPlayInfoData> levelPlayData;
    eGamePlayState gameplayStatus = eGamePlayState::none;
    LevelFailedReason levelFailedReason = LevelFailedReason::none;
    bool limitRevive = true;
    std::int32_t maxCountShowRevive = 1;
    std::int32_t currentCountShowRevive = 0;
    std::int32_t Score = 0;
    std::int32_t Star = 0;
    std::int32_t CoinCollected() const { return coinCollected_; }
    std::int32_t DiamondCollected() const { return diamondCollected_; }

    // False once the run is won or lost.
    virtual bool CanCheckGameplay() const;
    bool IsGamePlayStatus(eGamePlayState state) const { return gameplayStatus == state; }
    void SetGameMode(GameModeName value);

    void OnStart() override;
    void OnDestroyed() override;
    virtual void VictoryEventRegisterListener();
    virtual void LoseEventRegisterListener();
    virtual void PauseGameEventRegisterListener();
    virtual void ResumeGameEventRegisterListener();
    virtual void SetUpStart();
    virtual void PlayGame();
    virtual void Victory();
    virtual void ShowVictoryPopup() {}
    virtual void Lose();
    virtual void ShowLosePopup() {}
    virtual void PauseGame();
    virtual void ResumeGame();
    virtual void CheckRevive();
    virtual void Revive();
    virtual void ShowRevivePopup() {}
    virtual void SkipLevel();
    virtual void ReplayLevel();
    virtual void CollectResources(ItemResourceType type, int value);
    virtual void SetCollectedResources(ItemResourceType type, int value);
    virtual void AddScore(int value) { Score += value; }
    virtual void SetScore(int value) { Score = value; }
    virtual void AddStar(int value) { Star += value; }
    virtual void SetStar(int value) { Star = value; }
    virtual void TrackingPlaygame();
    virtual void TrackingVictory();
    virtual void TrackingLose();
    virtual void TrackingSkip();
    virtual void TrackingReplay();

    static void DeclareFields(Engine::Serial::TableBuilder<GameManager>& t);
    // The named operations (delayed calls by name).
    static void RegisterOperations();

protected:
    void SaveLevelPlayData();
    void AdvanceLevel();

private:
    std::int32_t coinCollected_ = 0;
    std::int32_t diamondCollected_ = 0;
};

}  // namespace Vantor::Manager

namespace Palewick::GamePlay {

class GameTreeManager : public Vantor::Manager::GameManager {
public:
    static constexpr const char* kTypeName = "GameTreeManager";

    // True when the last victory beat the saved best time (read by the victory popup).
    static bool isNewRecordTime;
    Engine::Ref<Engine::GameObject> ImmersiveCanvas;

    // The scene's manager: the live one, else the first found, else a new object "GameTreeManager".
    static Engine::Ref<GameTreeManager> I();

    void ShowImmersiveCanvas();
    void HideImmersiveCanvas();

    void OnStart() override;
    void OnDestroyed() override;
    void Victory() override;
    void ShowVictoryPopup() override;
    void TrackingPlaygame() override;
    void TrackingVictory() override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

    void UpdateDataPlayerDead(int deadCount);
    void ResetCurrentCheckPointLoseCount();
    void TrackingLeveStartCheckPoint();
    void TrackingLevelEndCheckPoint(bool success, LevelFailedReason reason, const std::string& lose_by);
    void DeadEventRegisterListener();
    void ReviveEventRegisterListener();

    static void DeclareFields(Engine::Serial::TableBuilder<GameTreeManager>& t);

private:
    // The saved check-point index + 2 (the level start, index -1, is level 1).
    int CheckPointLevel() const;
    Vankit::Core::CheckPointInfoData& CurrentEntry();
    void TrackingUserProperties();
    void AfterInterstitial();
};

}  // namespace Palewick::GamePlay

ENGINE_ENUM_NAMES(Vantor::Manager::eGamePlayState, "eGamePlayState", {Vantor::Manager::eGamePlayState::none, "none"},
                  {Vantor::Manager::eGamePlayState::victory, "victory"}, {Vantor::Manager::eGamePlayState::lose, "lose"},
                  {Vantor::Manager::eGamePlayState::die, "die"}, {Vantor::Manager::eGamePlayState::revive, "revive"},
                  {Vantor::Manager::eGamePlayState::quit, "quit"}, {Vantor::Manager::eGamePlayState::skip, "skip"},
                  {Vantor::Manager::eGamePlayState::pause, "pause"},
                  {Vantor::Manager::eGamePlayState::playing, "playing"},
                  {Vantor::Manager::eGamePlayState::replay, "replay"})
