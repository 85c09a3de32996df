#include "core/scene/SceneRegistration.h"

#include "core/scene/LoadingTransitionManager.h"
#include "core/scene/SceneLoadManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Operations.h"

namespace Vankit::SceneSystem {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<SceneLoadManager>(registry);
    Engine::RegisterComponent<LoadingTransitionManager>(registry);
    Engine::AddOperation<&LoadingTransitionManager::StartLoadingInAnimEvent>("StartLoadingInAnimEvent");
    Engine::AddOperation<&LoadingTransitionManager::EndLoadingInAnimEvent>("EndLoadingInAnimEvent");
    Engine::AddOperation<&LoadingTransitionManager::StartLoadingOutAnimEvent>("StartLoadingOutAnimEvent");
    Engine::AddOperation<&LoadingTransitionManager::EndLoadingOutAnimEvent>("EndLoadingOutAnimEvent");
}

}  // namespace Vankit::SceneSystem
