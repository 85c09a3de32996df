#pragma once
// How a tree finds the player. Each frame up to five channels run in a fixed order and the first
// living player one of them finds is kept in DetectedPlayer: an overlap sphere with field of view
// and line of sight, a sphere cast, a box cast, a ray, and the trigger volumes placed in the
// level (EnemyDetectionVolume), which also pass every entry and exit to the tree as
// OnTriggerEnterPlayer / OnTriggerExitPlayer with the volume's id, whichever channels are on.
// Every query uses buffers made with the component: nothing is allocated per frame.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Layers.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine
namespace Palewick::GamePlay::Player {
class PlayerController;
}

namespace Palewick::GamePlay::Enemy {

class EnemyBase;
using Player::PlayerController;

enum class DetectionAnchorMode : std::int32_t { FollowEnemy = 0, FixedInScene = 1 };

struct OverlapSphereChannelConfig {
    static constexpr const char* kTypeName = "OverlapSphereChannelConfig";
    bool enabled = true;
    static void DeclareFields(Engine::Serial::TableBuilder<OverlapSphereChannelConfig>& t);
};

struct DetectionCastChannelBase {
    static constexpr const char* kTypeName = "DetectionCastChannelBase";
    bool enabled = false;
    DetectionAnchorMode anchorMode = DetectionAnchorMode::FollowEnemy;
    Engine::Ref<Engine::Transform> fixedTransform;
    Engine::Vector3 positionOffset;
    Engine::Vector3 rotationOffsetEuler;
    static void DeclareFields(Engine::Serial::TableBuilder<DetectionCastChannelBase>& t);
};

struct SphereCastChannelConfig : DetectionCastChannelBase {
    static constexpr const char* kTypeName = "SphereCastChannelConfig";
    float radius = 1;
    float distance = 8;
    static void DeclareFields(Engine::Serial::TableBuilder<SphereCastChannelConfig>& t);
};

struct BoxCastChannelConfig : DetectionCastChannelBase {
    static constexpr const char* kTypeName = "BoxCastChannelConfig";
    Engine::Vector3 halfExtents{2, 1, 0.5f};
    float distance = 6;
    static void DeclareFields(Engine::Serial::TableBuilder<BoxCastChannelConfig>& t);
};

struct RaycastChannelConfig : DetectionCastChannelBase {
    static constexpr const char* kTypeName = "RaycastChannelConfig";
    float maxDistance = 12;
    bool stopAtObstacles = true;
    static void DeclareFields(Engine::Serial::TableBuilder<RaycastChannelConfig>& t);
};

struct SceneVolumeChannelConfig {
    static constexpr const char* kTypeName = "SceneVolumeChannelConfig";
    bool enabled = false;
    bool volumesOnly = false;
    static void DeclareFields(Engine::Serial::TableBuilder<SceneVolumeChannelConfig>& t);
};

class EnemyDetection : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyDetection";
    static constexpr int kOverlapBuffer = 16;
    static constexpr int kCastBuffer = 8;

    Engine::LayerMask _playerLayer{0};
    Engine::LayerMask _obstacleLayer{0};
    Engine::Ref<Engine::Transform> _eyePoint;
    OverlapSphereChannelConfig _overlapSphere;
    SphereCastChannelConfig _sphereCast;
    BoxCastChannelConfig _boxCast;
    RaycastChannelConfig _rayCast;
    SceneVolumeChannelConfig _sceneVolumes;

    Engine::Transform* EyePoint() const;
    PlayerController* DetectedPlayer() const;
    bool HasDetectedPlayer() const { return DetectedPlayer() != nullptr; }
    float DistanceToPlayer() const;
    int LastEnteredVolumeId() const { return _lastEnteredVolumeId; }
    int LastExitedVolumeId() const { return _lastExitedVolumeId; }
    int ActiveVolumeCount() const { return static_cast<int>(_volumeRefCountPerId.size()); }
    EnemyBase* Enemy() const { return _enemy.get(); }

    PlayerController* DetectPlayerInRange();
    void RegisterVolumeOverlap(PlayerController* player, int volumeId);
    void UnregisterVolumeOverlap(PlayerController* player, int volumeId);
    bool IsVolumeOverlapping(int volumeId) const { return GetVolumeOverlapCount(volumeId) > 0; }
    int GetVolumeOverlapCount(int volumeId) const;
    bool IsInFieldOfView(const Engine::Vector3& targetPosition) const;
    bool HasLineOfSight(const Engine::Vector3& targetPosition) const;
    bool HasLineOfSightTo(const Engine::Vector3& targetPosition) const { return HasLineOfSight(targetPosition); }
    bool TrySphereCastChannel(Engine::RaycastHit& hit);
    bool TryBoxCastChannel(Engine::RaycastHit& hit);
    bool TryRaycastChannel(Engine::RaycastHit& hit, float maxDistance);
    bool SphereCastDetect(Engine::RaycastHit& hit) { return TrySphereCastChannel(hit); }
    bool BoxCastDetect(Engine::RaycastHit& hit) { return TryBoxCastChannel(hit); }
    bool RaycastForward(Engine::RaycastHit& hit) { return TryRaycastChannel(hit, _rayCast.maxDistance); }
    bool RaycastForward(float maxDistance, Engine::RaycastHit& hit) { return TryRaycastChannel(hit, maxDistance); }
    void ResolveAnchor(const DetectionCastChannelBase& channel, Engine::Vector3& origin, Engine::Vector3& forward,
                       Engine::Quaternion& rotation) const;
    // The living player on the collider's own object, else null.
    static PlayerController* GetPlayerController(Engine::Collider* collider);

    void OnCreate() override;
    void Tick() override;

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyDetection>& t);

private:
    // The player a cast hit names, or null to go on; `stop` tells whether the search ends.
    PlayerController* FromHits(int count, const std::array<Engine::RaycastHit, kCastBuffer>& hits, bool& stop) const;

    std::array<Engine::Collider*, kOverlapBuffer> _overlapResults{};
    std::array<Engine::RaycastHit, kCastBuffer> _sphereCastHits{};
    std::array<Engine::RaycastHit, kCastBuffer> _boxCastHits{};
    Engine::Ref<EnemyBase> _enemy;
    Engine::Ref<PlayerController> _detectedPlayer;
    int _volumeOverlapCount = 0;
    Engine::Ref<PlayerController> _volumePlayer;
    std::unordered_map<int, int> _volumeRefCountPerId;
    int _lastEnteredVolumeId = -1;
    int _lastExitedVolumeId = -1;
};

// A trigger volume of the level that tells its owning detections when the player enters or
// leaves it (and when the player dies inside it or the volume is disabled: an exit).
class EnemyDetectionVolume : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyDetectionVolume";

    std::int32_t _id = 0;
    std::vector<Engine::Ref<EnemyDetection>> _owners;

    int Id() const { return _id; }
    PlayerController* PlayerInside() const;
    void ForceUnregister(PlayerController* player);
    template <class F>
    void NotifyAllOwners(F&& action) {
        for (auto& o : _owners)
            if (auto* d = o.get()) action(*d);
    }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDeactivated() override;

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyDetectionVolume>& t);

private:
    Engine::Ref<PlayerController> _playerInside;
    std::uint64_t _diedToken = 0;
};

}  // namespace Palewick::GamePlay::Enemy

ENGINE_ENUM_NAMES(Palewick::GamePlay::Enemy::DetectionAnchorMode, "DetectionAnchorMode",
                  {Palewick::GamePlay::Enemy::DetectionAnchorMode::FollowEnemy, "FollowEnemy"},
                  {Palewick::GamePlay::Enemy::DetectionAnchorMode::FixedInScene, "FixedInScene"})
