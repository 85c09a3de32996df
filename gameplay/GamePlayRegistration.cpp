/*
 * Makes the level run's types known to the engine's registry in a single call. Components and
 * plain data types are entered first, with the base given as a second template argument where it
 * matters, and the enemy types are added through their own function. The named operations follow
 * at the end, since they are attached to the records of component types.
 */
#include "gameplay/GamePlayRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/CheckPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/SceneBootstrap.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/culling/CullingSystemSingleton.h"
#include "gameplay/grass/GrassController.h"
#include "gameplay/pickups/Pickups.h"
#include "gameplay/quality/QualityManager.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyRegistration.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/PlayerPresentation.h"
#include "gameplay/ui/MenuInGame.h"
#include "shell/PopupVictory.h"

namespace Palewick::GamePlay {

void RegisterTypes(Engine::TypeRegistry& registry) {
    using namespace Player;
    Engine::RegisterComponent<Vantor::Manager::GameManager>(registry);
    // Naming GameManager as the base ties this type to the fields and the popup operations that
    // are declared there.
    Engine::RegisterComponent<GameTreeManager, Vantor::Manager::GameManager>(registry);
    // Data types, not components: this one is the element of the config below, which in turn is
    // the value type of a LevelController field.
    Engine::RegisterType<ShowObjectWithDeadCount>(registry);
    Engine::RegisterType<ShowObjectWithCheckpointAndDeadCountConfig>(registry);
    Engine::RegisterComponent<LevelController>(registry);
    Engine::RegisterComponent<LevelServices>(registry);
    Engine::RegisterComponent<CheckPointController>(registry);
    Engine::RegisterComponent<VictoryZone>(registry);
    Engine::RegisterType<Effects::UnitEffectData>(registry);
    Engine::RegisterComponent<Effects::UnitEffects>(registry);
    Engine::RegisterComponent<Effects::PooledUnitVfx, Vankit::Pooling::PoolBase>(registry);
    Enemy::RegisterTypes(registry);
    Engine::RegisterType<PlayerData>(registry);
    Engine::RegisterComponent<PlayerController>(registry);
    Engine::RegisterComponent<PlayerCollision>(registry);
    Engine::RegisterComponent<PlayerMovement>(registry);
    Engine::RegisterComponent<PlayerSpeedZone>(registry);
    Engine::RegisterComponent<PlayerAnimator>(registry);
    Engine::RegisterComponent<PlayerRagdoll>(registry);
    Engine::RegisterComponent<PlayerFootsteps>(registry);
    Engine::RegisterComponent<CameraController>(registry);
    Engine::RegisterComponent<Camera::CameraOrbitInput>(registry);
    Engine::RegisterComponent<Palewick::UI::MenuInGame, Vankit::UISystem::UIPanel>(registry);
    Engine::RegisterComponent<Palewick::PopupVictory, Vankit::UISystem::UIPanel>(registry);
    Engine::RegisterComponent<Palewick::UI::MenuInGameOnStart>(registry);
    Engine::RegisterComponent<Pickups::PersistentId>(registry);
    Engine::RegisterComponent<Pickups::CollectiblePickup>(registry);
    Engine::RegisterComponent<GrassController>(registry);
    // The leading :: is needed because Player alone would name the namespace brought in above, not
    // the global class.
    Engine::RegisterComponent<::Player>(registry);
    Engine::RegisterComponent<Quillmarsh::CullingSystemGamePlay::CullingSystemComponent>(registry);
    Engine::RegisterComponent<Quillmarsh::CullingSystemGamePlay::CullingSystemSingleton>(registry);
    Engine::RegisterType<Game::Quality::QualityTierConfig>(registry);
    Engine::RegisterType<Game::Quality::QualityDatabase>(registry);
    Engine::RegisterComponent<Game::Quality::QualityManager>(registry);
    // GameManager's delayed popups are looked up by these names, so dropping this call would leave
    // its Invoke calls without a target. A new class with named operations needs its line here
    // too.
    Vantor::Manager::GameManager::RegisterOperations();
    VictoryZone::RegisterOperations();
    PlayerController::RegisterOperations();
    PlayerFootsteps::RegisterOperations();
}

}  // namespace Palewick::GamePlay
