/*
 * Enters the enemy module's types in the engine's registry through one function. Plain records and
 * data go through RegisterType and scene components through RegisterComponent, where a second
 * template argument names the base class. A new tree, config or enemy component needs its own line
 * here.
 */
#include "gameplay/enemy/EnemyRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/enemy/BallFollowTree.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/enemy/MovingTree.h"
#include "gameplay/enemy/OtherTrees.h"
#include "gameplay/enemy/TrapTrees.h"
#include "gameplay/enemy/ShootingTree.h"
#include "gameplay/enemy/WhipTree.h"

namespace Palewick::GamePlay::Enemy {

// Among the types listed here, each base comes before the classes that name it; keep that order
// when adding a line.
void RegisterTypes(Engine::TypeRegistry& registry) {
    // The config record is entered before EnemyData, as the channel configs are before
    // EnemyDetection.
    Engine::RegisterType<WhipConfig>(registry);
    Engine::RegisterType<EnemyData>(registry);
    Engine::RegisterType<OverlapSphereChannelConfig>(registry);
    Engine::RegisterType<DetectionCastChannelBase>(registry);
    Engine::RegisterType<SphereCastChannelConfig>(registry);
    Engine::RegisterType<BoxCastChannelConfig>(registry);
    Engine::RegisterType<RaycastChannelConfig>(registry);
    Engine::RegisterType<SceneVolumeChannelConfig>(registry);
    Engine::RegisterComponent<EnemyAnimator>(registry);
    Engine::RegisterComponent<EnemyBase>(registry);
    Engine::RegisterComponent<EnemyDetection>(registry);
    Engine::RegisterComponent<EnemyDetectionVolume>(registry);
    Engine::RegisterComponent<EnemyAttackCollider>(registry);
    Engine::RegisterComponent<EnemyImpulseCollider>(registry);
    // EnemyBase is already entered above, and WhipTree in turn precedes the two trees built on it.
    Engine::RegisterComponent<WhipTree, EnemyBase>(registry);
    Engine::RegisterComponent<BoxingTree, WhipTree>(registry);
    Engine::RegisterComponent<VerticalPunchTree, WhipTree>(registry);
    Engine::RegisterType<TreeData>(registry);
    Engine::RegisterComponent<ChasingTree, EnemyBase>(registry);
    Engine::RegisterComponent<CoverGateTree, EnemyBase>(registry);
    // Names CoverGateTree, not EnemyBase: the argument is the direct parent, so a deeper tree is
    // linked one step at a time.
    Engine::RegisterComponent<StairHolderTree, CoverGateTree>(registry);
    // The bullet is a pooled object and not a tree, hence a base from the pooling module.
    Engine::RegisterComponent<EnemyProjectile, Vankit::Pooling::PoolBase>(registry);
    Engine::RegisterType<DartConfig>(registry);
    Engine::RegisterType<FallConfig>(registry);
    Engine::RegisterType<EmergeConfig>(registry);
    Engine::RegisterType<MovingConfig>(registry);
    Engine::RegisterComponent<DartTree, EnemyBase>(registry);
    Engine::RegisterComponent<FallTree, EnemyBase>(registry);
    Engine::RegisterComponent<HiddenUndergroundTree, EnemyBase>(registry);
    Engine::RegisterComponent<MovingTree, EnemyBase>(registry);
    Engine::RegisterType<ShootConfig>(registry);
    Engine::RegisterComponent<BallFollow>(registry);
    Engine::RegisterComponent<BallFollowTree, EnemyBase>(registry);
    Engine::RegisterComponent<ShootingTree, EnemyBase>(registry);
}

}  // namespace Palewick::GamePlay::Enemy
