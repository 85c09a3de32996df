#include "core/scene/SceneRegistration.h"

#include "core/scene/LoadingTransitionManager.h"
#include "core/scene/SceneLoadManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::SceneSystem {

namespace {
using Op = void (LoadingTransitionManager::*)();

void AddEvent(const char* name, Op op) {
    Engine::RecordOf<LoadingTransitionManager>().operations[name] = {
        Engine::OperationArgKind::None,
        [op](Engine::Component& c, const Engine::OperationArg&) { (static_cast<LoadingTransitionManager&>(c).*op)(); }};
}
}  // namespace

void RegisterTypes(Engine::TypeRegistry& registry) {
    SceneLoadManager::RegisterProcessState();
    Engine::RegisterComponent<SceneLoadManager>(registry);
    Engine::RegisterComponent<LoadingTransitionManager>(registry);
    AddEvent("StartLoadingInAnimEvent", &LoadingTransitionManager::StartLoadingInAnimEvent);
    AddEvent("EndLoadingInAnimEvent", &LoadingTransitionManager::EndLoadingInAnimEvent);
    AddEvent("StartLoadingOutAnimEvent", &LoadingTransitionManager::StartLoadingOutAnimEvent);
    AddEvent("EndLoadingOutAnimEvent", &LoadingTransitionManager::EndLoadingOutAnimEvent);
}

}  // namespace Vankit::SceneSystem
