#include "core/toast/ToastRegistration.h"

#include "core/toast/ToastDisplayItemController.h"
#include "core/toast/ToastManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Operations.h"

namespace Vankit::ToastNotification {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<ToastDisplayItemController>(registry);
    Engine::RegisterComponent<ToastManager>(registry);
    // Called by the item's animation event at the end of its open animation.
    Engine::AddOperation<&ToastDisplayItemController::Disable>("Disable");
    Engine::AddOperation<&ToastManager::TestShowToast>("TestShowToast");
}

}  // namespace Vankit::ToastNotification
