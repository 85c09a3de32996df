/*
 * Registers the two toast components and binds the operation names through which they can be
 * called without their C++ type.
 */
#include "core/toast/ToastRegistration.h"

#include "core/toast/ToastDisplayItemController.h"
#include "core/toast/ToastManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::ToastNotification {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<ToastDisplayItemController>(registry);
    Engine::RegisterComponent<ToastManager>(registry);
    // Called by the item's animation event at the end of its open animation.
    Engine::RecordOf<ToastDisplayItemController>().operations["Disable"] = {
        Engine::OperationArgKind::None,
        [](Engine::Component& c, const Engine::OperationArg&) { static_cast<ToastDisplayItemController&>(c).Disable(); }};
    // The cast is unchecked: it relies on this operation being stored in ToastManager's own
    // record, so that c is a ToastManager.
    Engine::RecordOf<ToastManager>().operations["TestShowToast"] = {
        Engine::OperationArgKind::None,
        [](Engine::Component& c, const Engine::OperationArg&) { static_cast<ToastManager&>(c).TestShowToast(); }};
}

}  // namespace Vankit::ToastNotification
