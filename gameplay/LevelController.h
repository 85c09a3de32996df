#pragma once
// The level run's clock, death count, current check point and revive position; the level music
// after a death by the player's distance from the check point; scene objects shown by the death
// count at a check point. Restores its counters from the saved level record at creation.
#include <string>
#include <vector>

#include "core/collections/Dict.h"
#include "core/base/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Palewick::GamePlay {

namespace Player {
class PlayerController;
}
class CheckPointController;

struct ShowObjectWithDeadCount {
    static constexpr const char* kTypeName = "ShowObjectWithDeadCount";
    std::int32_t deadCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    static void DeclareFields(Engine::Serial::TableBuilder<ShowObjectWithDeadCount>& t);
};

struct ShowObjectWithCheckpointAndDeadCountConfig {
    static constexpr const char* kTypeName = "ShowObjectWithCheckpointAndDeadCountConfig";
    std::vector<ShowObjectWithDeadCount> showObjectWithDeadCounts;
    static void DeclareFields(Engine::Serial::TableBuilder<ShowObjectWithCheckpointAndDeadCountConfig>& t);
};

class LevelController : public Vankit::Core::SingletonComponent<LevelController> {
public:
    static constexpr const char* kTypeName = "LevelController";

    Engine::Ref<CheckPointController> currentCheckPoint;
    float distancePlayerWithCheckPoint = 0;
    float distanceToPlayMusicAudio = 10;
    Engine::Ref<Player::PlayerController> playerController;
    Vankit::Core::Dict<std::int32_t, ShowObjectWithCheckpointAndDeadCountConfig> showObjectWithCheckpointAndDeadCountConfigs;
    // Name of the enemy that last hurt the player.
    std::string deadWithObstacleName = "null";

    CheckPointController* CurrentCheckPoint() const { return currentCheckPoint.get(); }
    int DeadCount() const { return _deadCount; }
    int CheckPointIndex() const { return _checkPointIndex; }
    Player::PlayerController* PlayerController() const { return playerController.get(); }
    float PlayTime() const { return _playTime; }
    std::string PlayTimeText() const;
    // No saved best time yet, or the saved best is greater than this run's play time.
    bool IsNewRecordTime() const;
    float PlayTimeCheckPoint() const { return _playTimeCheckPoint; }
    void SetPlayTimeCheckPoint(float seconds) { _playTimeCheckPoint = seconds; }
    const Engine::Vector3& PlayerRevivePos() const { return playerRevivePos_; }
    void SetPlayerRevivePos(const Engine::Vector3& p) { playerRevivePos_ = p; }

    void SetCheckPoint(CheckPointController* checkPoint);
    void CheckStartCheckPointAndSetPlayerPosition();
    Engine::Vector3 GetCheckPointPosition() const;
    void RevivePlayer();

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void Tick() override;

    void DeadEventRegisterListener();
    void ReviveEventRegisterListener();
    void VictoryEventRegisterListener() {}

    static void DeclareFields(Engine::Serial::TableBuilder<LevelController>& t);

private:
    // A point 1 m from the current check point in a random horizontal direction, 0.5 m up.
    Engine::Vector3 RandomPointAroundCheckPoint() const;
    void PlayMusicByDistance();
    void ApplyShownObjects(const ShowObjectWithCheckpointAndDeadCountConfig& config) const;
    // The player, or null after one error for this controller.
    Player::PlayerController* RequirePlayer();

    int _checkPointIndex = 0;
    int _deadCount = 0;
    float _playTime = 0;
    float _playTimeCheckPoint = 0;
    Engine::Vector3 playerRevivePos_;
    bool missingPlayerLogged_ = false;
};

}  // namespace Palewick::GamePlay
