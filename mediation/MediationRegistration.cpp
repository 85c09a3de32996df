#include "mediation/MediationRegistration.h"

#include "engine/runtime/HookTable.h"
#include "engine/scene/ComponentRegistry.h"
#include "mediation/AdManager.h"
#include "mediation/AdSettings.h"
#include "mediation/AppOpenControl.h"
#include "mediation/LoadingAdFakeController.h"
#include "mediation/MediationMonitor.h"

namespace Vankit::Mediation {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<AdSettings>(registry);
    Engine::RegisterComponent<MediationMonitor>(registry);
    Engine::RegisterComponent<AdManager>(registry);
    Engine::RegisterComponent<LoadingAdFakeController>(registry);
    Engine::RegisterComponent<AppResumeChecker>(registry);
}

// No network adapter is built in yet, so there is nothing to register before the first scene.
void RegisterHooks(Engine::HookTable&) {}

}  // namespace Vankit::Mediation
