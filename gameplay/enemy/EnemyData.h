/*
 * Holds the tuning of the enemies as plain structs whose only function declares their fields.
 * EnemyData carries the general numbers, such as health, speeds, detection and patrol, and links
 * to the config assets of the specialised kinds. Each struct pairs its default values with a
 * static DeclareFields that binds a text key to a member pointer, so a table builder can reach the
 * members by name. EnemyBase and EnemyDetection read EnemyData through a const pointer and handle
 * the case where none is set. A new tunable therefore needs two edits, the member with its default
 * and the entry in the same struct's table.
 */
#pragma once
// The tuning of a tree kind (data asset `EnemyData`) and the whip tree's config asset. Eases are
// named in the asset files; an unknown name fails the load, naming the file and the member.
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Layers.h"
#include "core/pooling/EPool.h"

namespace Palewick::GamePlay::Enemy {

// The values are written out and the storage is fixed at 32 bits, so reordering the enumerators
// cannot change the number behind a name. A new style also needs an entry in the name table below.
enum class WhipPatrolStyle : std::int32_t { Stationary = 0, WanderWithinRadius = 1 };
enum class WhipChaseMovementMode : std::int32_t { FixedTargetOnce = 0, TrackPlayerUntilInRange = 1 };

}  // namespace Palewick::GamePlay::Enemy

// The name tables stand at global scope, which is why the namespace is closed before them and
// reopened after, and why each enumerator is fully qualified. The strings are the text form of the
// values, so renaming an enumerator in code does not oblige anyone to change its string.
ENGINE_ENUM_NAMES(Palewick::GamePlay::Enemy::WhipPatrolStyle, "WhipPatrolStyle",
                  {Palewick::GamePlay::Enemy::WhipPatrolStyle::Stationary, "Stationary"},
                  {Palewick::GamePlay::Enemy::WhipPatrolStyle::WanderWithinRadius, "WanderWithinRadius"})
ENGINE_ENUM_NAMES(Palewick::GamePlay::Enemy::WhipChaseMovementMode, "WhipChaseMovementMode",
                  {Palewick::GamePlay::Enemy::WhipChaseMovementMode::FixedTargetOnce, "FixedTargetOnce"},
                  {Palewick::GamePlay::Enemy::WhipChaseMovementMode::TrackPlayerUntilInRange,
                   "TrackPlayerUntilInRange"})

namespace Palewick::GamePlay::Enemy {

// One asset groups the patrol style, the chase with its obstacle avoidance, the spline's way out
// and back, and the pause after a whip. Whether a tree may chase at all is a separate switch,
// whipEnableChasing in EnemyData.
struct WhipConfig {
    static constexpr const char* kTypeName = "WhipConfig";
    WhipPatrolStyle patrolStyle = WhipPatrolStyle::WanderWithinRadius;
    WhipChaseMovementMode chaseMovementMode = WhipChaseMovementMode::FixedTargetOnce;
    // The two aggro delays are independent values, 0.35 in general and 0.15 on acquiring the
    // player, so tuning one leaves the other as it was.
    float chaseAggroDelay = 0.35f;
    float chaseAggroDelayOnPlayerAcquire = 0.15f;
    float chaseArrivalDistance = 0.4f;
    // Example: with the default -1 and a moveSpeed of 3 the chase runs at 3, while a value of 4
    // here replaces it. Since 0 also selects the fallback, it cannot be used to hold a tree still.
    float chaseMoveSpeed = -1;  // 0 or less: the data's moveSpeed
    bool chaseEnableAccelerationRamp = true;
    float chaseMoveSmoothTime = 1;
    bool completeFixedChaseStandMoveWhenTargetLost = false;
    bool chaseAvoidanceEnabled = true;
    // Starts with no layer bit set, so the layers that count as obstacles have to be chosen in the
    // asset even though avoidance is enabled by default.
    Engine::LayerMask chaseAvoidanceObstacleMask{0};
    float chaseAvoidanceLookAhead = 2;
    float chaseAvoidanceProbeRadius = 0.4f;
    float chaseAvoidanceProbeYOffset = 0.5f;
    float chaseAvoidancePushAwayStrength = 0.25f;
    float splineToTargetDuration = 0.12f;
    float splineReturnDuration = 0.18f;
    // The pair is mirrored: OutQuad starts fast and settles, InQuad starts slowly and speeds up.
    // Halfway through its duration the way out has covered 0.75 of the path, the way back only
    // 0.25.
    Engine::Ease splineToTargetEase = Engine::Ease::OutQuad;
    Engine::Ease splineReturnEase = Engine::Ease::InQuad;
    float waitTimeAfterWhip = 1;

    // The keys are separate from the C++ names even though they are spelled alike. Renaming a
    // member while keeping its key leaves existing assets matching; changing the key string does
    // not.
    static void DeclareFields(Engine::Serial::TableBuilder<WhipConfig>& t) {
        t.Field("patrolStyle", &WhipConfig::patrolStyle)
            .Field("chaseMovementMode", &WhipConfig::chaseMovementMode)
            .Field("chaseAggroDelay", &WhipConfig::chaseAggroDelay)
            .Field("chaseAggroDelayOnPlayerAcquire", &WhipConfig::chaseAggroDelayOnPlayerAcquire)
            .Field("chaseArrivalDistance", &WhipConfig::chaseArrivalDistance)
            .Field("chaseMoveSpeed", &WhipConfig::chaseMoveSpeed)
            .Field("chaseEnableAccelerationRamp", &WhipConfig::chaseEnableAccelerationRamp)
            .Field("chaseMoveSmoothTime", &WhipConfig::chaseMoveSmoothTime)
            .Field("completeFixedChaseStandMoveWhenTargetLost", &WhipConfig::completeFixedChaseStandMoveWhenTargetLost)
            .Field("chaseAvoidanceEnabled", &WhipConfig::chaseAvoidanceEnabled)
            .Field("chaseAvoidanceObstacleMask", &WhipConfig::chaseAvoidanceObstacleMask)
            .Field("chaseAvoidanceLookAhead", &WhipConfig::chaseAvoidanceLookAhead)
            .Field("chaseAvoidanceProbeRadius", &WhipConfig::chaseAvoidanceProbeRadius)
            .Field("chaseAvoidanceProbeYOffset", &WhipConfig::chaseAvoidanceProbeYOffset)
            .Field("chaseAvoidancePushAwayStrength", &WhipConfig::chaseAvoidancePushAwayStrength)
            .Field("splineToTargetDuration", &WhipConfig::splineToTargetDuration)
            .Field("splineReturnDuration", &WhipConfig::splineReturnDuration)
            .Field("splineToTargetEase", &WhipConfig::splineToTargetEase)
            .Field("splineReturnEase", &WhipConfig::splineReturnEase)
            .Field("waitTimeAfterWhip", &WhipConfig::waitTimeAfterWhip);
    }
};

// The dart tree's flight: the aiming ray (an empty mask means the layer "Ground") and the
// smoothed flight to where it hits. The last three fields are editor drawing only.
struct DartConfig {
    static constexpr const char* kTypeName = "DartConfig";
    Engine::LayerMask groundLayerMask{0};
    float raycastMaxDistance = 50;
    float moveSmoothTime = 0.35f;
    float maxSpeed = 12;
    // Must stay above zero in practice, because a smoothed approach slows as it nears its goal and
    // may not land on the exact point.
    float arrivalDistance = 0.08f;
    bool drawDirectionGizmo = true;
    float directionGizmoLength = 6;
    Engine::Color directionGizmoColor{1, 0, 0, 1};

    // The drawing fields are declared like the rest, so they are part of the asset's data although
    // the flight does not use them.
    static void DeclareFields(Engine::Serial::TableBuilder<DartConfig>& t) {
        t.Field("groundLayerMask", &DartConfig::groundLayerMask)
            .Field("raycastMaxDistance", &DartConfig::raycastMaxDistance)
            .Field("moveSmoothTime", &DartConfig::moveSmoothTime)
            .Field("maxSpeed", &DartConfig::maxSpeed)
            .Field("arrivalDistance", &DartConfig::arrivalDistance)
            .Field("drawDirectionGizmo", &DartConfig::drawDirectionGizmo)
            .Field("directionGizmoLength", &DartConfig::directionGizmoLength)
            .Field("directionGizmoColor", &DartConfig::directionGizmoColor);
    }
};

// Editor drawing settings of the fall tree; the fall itself reads none of them.
struct FallConfig {
    static constexpr const char* kTypeName = "FallConfig";
    bool drawDirectionGizmo = true;
    float directionGizmoLength = 6;
    Engine::Color directionGizmoColor{1, 0.6f, 0, 1};

    // The keys match three of DartConfig's, but this is a table of its own bound to other members;
    // editing one has no effect on the other.
    static void DeclareFields(Engine::Serial::TableBuilder<FallConfig>& t) {
        t.Field("drawDirectionGizmo", &FallConfig::drawDirectionGizmo)
            .Field("directionGizmoLength", &FallConfig::directionGizmoLength)
            .Field("directionGizmoColor", &FallConfig::directionGizmoColor);
    }
};

// The emerging tree's rise: straight up along world up.
struct EmergeConfig {
    static constexpr const char* kTypeName = "EmergeConfig";
    float emergeDistance = 2;
    float emergeSpeed = 3;
    // With OutQuad the rise is quick at first: at half its time it has covered three quarters of
    // the way, 1.5 of the default distance of 2.
    Engine::Ease emergeEase = Engine::Ease::OutQuad;

    // The direction is not among the fields, so data can change how far and how fast the tree
    // rises but not which way.
    static void DeclareFields(Engine::Serial::TableBuilder<EmergeConfig>& t) {
        t.Field("emergeDistance", &EmergeConfig::emergeDistance)
            .Field("emergeSpeed", &EmergeConfig::emergeSpeed)
            .Field("emergeEase", &EmergeConfig::emergeEase);
    }
};

// The moving tree's legs and pauses. The fields from drawGizmos on are editor drawing only.
struct MovingConfig {
    static constexpr const char* kTypeName = "MovingConfig";
    float moveSmoothTime = 0.3f;
    // Separate from EnemyData's moveSpeed: the defaults are 5 here and 3 there, and changing one
    // does not change the other.
    float moveMaxSpeed = 5;
    float arrivalDistance = 0.1f;
    // Each end of the path has its own pause, so by default the tree waits at the target and not
    // at the origin.
    float delayAtTarget = 1;
    float delayAtOrigin = 0;
    bool drawGizmos = true;
    Engine::Color originGizmoColor{0.2f, 1, 0.4f, 1};
    Engine::Color targetGizmoColor{1, 0.4f, 0.2f, 1};
    Engine::Color pathGizmoColor{1, 0.9f, 0.2f, 0.8f};
    float markerRadius = 0.25f;

    static void DeclareFields(Engine::Serial::TableBuilder<MovingConfig>& t) {
        t.Field("moveSmoothTime", &MovingConfig::moveSmoothTime)
            .Field("moveMaxSpeed", &MovingConfig::moveMaxSpeed)
            .Field("arrivalDistance", &MovingConfig::arrivalDistance)
            .Field("delayAtTarget", &MovingConfig::delayAtTarget)
            .Field("delayAtOrigin", &MovingConfig::delayAtOrigin)
            .Field("drawGizmos", &MovingConfig::drawGizmos)
            .Field("originGizmoColor", &MovingConfig::originGizmoColor)
            .Field("targetGizmoColor", &MovingConfig::targetGizmoColor)
            .Field("pathGizmoColor", &MovingConfig::pathGizmoColor)
            .Field("markerRadius", &MovingConfig::markerRadius);
    }
};

// Covers three things: the bullet, the spline's turn to the aim and back, and the gun's recoil,
// which has a dip, a punch and a return with a duration for each.
struct ShootConfig {
    static constexpr const char* kTypeName = "ShootConfig";
    // Names the pool that supplies the bullet, not the bullet object itself.
    Vankit::Pooling::ePool projectilePool = Vankit::Pooling::ePool::EnemyBullet;
    float projectileSpeed = 15;  // 0 or less: no bullet
    bool followPlayerPosY = false;
    float splineTweenDuration = 0.1f;
    Engine::Ease splineTweenEaseToAim = Engine::Ease::OutQuad;
    Engine::Ease splineTweenEaseReturn = Engine::Ease::InQuad;
    // The dip and the punch point opposite ways along z by default, +1 against -0.3. Flipping the
    // sign of one alone makes both push the same way.
    Engine::Vector3 gunRecoilDipOffset{0, 0, 1};
    float gunRecoilDipDuration = 0.12f;
    Engine::Ease gunRecoilDipEase = Engine::Ease::OutQuad;
    Engine::Vector3 gunRecoilPunch{0, 0, -0.3f};
    float gunRecoilPunchDuration = 0.18f;
    std::int32_t gunRecoilPunchVibrato = 8;
    float gunRecoilPunchElasticity = 0.5f;
    float gunRecoilReturnDuration = 0.18f;
    Engine::Ease gunRecoilReturnEase = Engine::Ease::InOutQuad;

    static void DeclareFields(Engine::Serial::TableBuilder<ShootConfig>& t) {
        t.Field("projectilePool", &ShootConfig::projectilePool)
            .Field("projectileSpeed", &ShootConfig::projectileSpeed)
            .Field("followPlayerPosY", &ShootConfig::followPlayerPosY)
            .Field("splineTweenDuration", &ShootConfig::splineTweenDuration)
            .Field("splineTweenEaseToAim", &ShootConfig::splineTweenEaseToAim)
            .Field("splineTweenEaseReturn", &ShootConfig::splineTweenEaseReturn)
            .Field("gunRecoilDipOffset", &ShootConfig::gunRecoilDipOffset)
            .Field("gunRecoilDipDuration", &ShootConfig::gunRecoilDipDuration)
            .Field("gunRecoilDipEase", &ShootConfig::gunRecoilDipEase)
            .Field("gunRecoilPunch", &ShootConfig::gunRecoilPunch)
            .Field("gunRecoilPunchDuration", &ShootConfig::gunRecoilPunchDuration)
            .Field("gunRecoilPunchVibrato", &ShootConfig::gunRecoilPunchVibrato)
            .Field("gunRecoilPunchElasticity", &ShootConfig::gunRecoilPunchElasticity)
            .Field("gunRecoilReturnDuration", &ShootConfig::gunRecoilReturnDuration)
            .Field("gunRecoilReturnEase", &ShootConfig::gunRecoilReturnEase);
    }
};

// The six config links are optional extras beside the general numbers. One asset can serve several
// trees, so a change to it reaches every tree that links to it.
struct EnemyData {
    static constexpr const char* kTypeName = "EnemyData";
    std::string displayName = "Tree Enemy";
    bool useCustomGravityScale = false;
    float customGravityScale = 2;
    // EnemyBase::MaxHealth returns this value when the tree has data and 100 when it has none, so
    // the default of 50 is not the fallback for a tree without an asset.
    float maxHealth = 50;
    float attackDamage = 10;
    float attackCooldown = 1.5f;
    float moveSpeed = 3;
    // Degrees per second, since EnemyBase limits one turn to this value times the step. At 360 a
    // step of 0.02 s turns at most 7.2 degrees, and a half turn takes 0.5 s.
    float rotationSpeed = 360;
    // The radius of EnemyDetection's overlap sphere only; its casts have lengths of their own and
    // scene volumes ignore it.
    float detectionRange = 10;
    // The full width of the view cone in degrees, halved for the test: 120 accepts up to 60
    // degrees to either side of forward. From 360 up the angle is not tested at all.
    float detectionAngle = 120;
    float attackRange = 2;
    bool whipEnableChasing = false;
    // Measured from the spawn position rather than from where the tree stands, so repeated patrol
    // points do not carry it away step by step.
    float patrolRadius = 5;
    float patrolWaitTime = 2;
    float patrolArrivalDistance = 0.45f;
    // The configs of the other kinds join here as those kinds are built.
    Engine::Asset<WhipConfig> whipConfig;
    // A link may be empty, as EnemyBase's own data link may be, so test it before reading the
    // config.
    Engine::Asset<EmergeConfig> emergeConfig;
    Engine::Asset<DartConfig> dartConfig;
    Engine::Asset<FallConfig> fallConfig;
    Engine::Asset<MovingConfig> movingConfig;
    Engine::Asset<ShootConfig> shootConfig;

    // The config links are declared like plain values; the fields inside each config belong to
    // that config's own table.
    static void DeclareFields(Engine::Serial::TableBuilder<EnemyData>& t) {
        t.Field("displayName", &EnemyData::displayName)
            .Field("useCustomGravityScale", &EnemyData::useCustomGravityScale)
            .Field("customGravityScale", &EnemyData::customGravityScale)
            .Field("maxHealth", &EnemyData::maxHealth)
            .Field("attackDamage", &EnemyData::attackDamage)
            .Field("attackCooldown", &EnemyData::attackCooldown)
            .Field("moveSpeed", &EnemyData::moveSpeed)
            .Field("rotationSpeed", &EnemyData::rotationSpeed)
            .Field("detectionRange", &EnemyData::detectionRange)
            .Field("detectionAngle", &EnemyData::detectionAngle)
            .Field("attackRange", &EnemyData::attackRange)
            .Field("whipEnableChasing", &EnemyData::whipEnableChasing)
            .Field("patrolRadius", &EnemyData::patrolRadius)
            .Field("patrolWaitTime", &EnemyData::patrolWaitTime)
            .Field("patrolArrivalDistance", &EnemyData::patrolArrivalDistance)
            .Field("whipConfig", &EnemyData::whipConfig)
            .Field("emergeConfig", &EnemyData::emergeConfig)
            .Field("dartConfig", &EnemyData::dartConfig)
            .Field("fallConfig", &EnemyData::fallConfig)
            .Field("movingConfig", &EnemyData::movingConfig)
            .Field("shootConfig", &EnemyData::shootConfig);
    }
};

}  // namespace Palewick::GamePlay::Enemy
