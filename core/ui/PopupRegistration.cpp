/*
 * Registers the popup animator component, then publishes its four animation event methods as
 * operations found by string.
 */
#include "core/ui/UiRegistration.h"

#include "core/ui/PopupAnimatorController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Operations.h"

namespace Vankit::UISystem {

void RegisterPopupTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<PopupAnimatorController>(registry);
    // The strings match the method names; clips refer to the strings, so changing one breaks the
    // clips that use it.
    Engine::AddOperation<&PopupAnimatorController::StartEventAnimOpenPopup>("StartEventAnimOpenPopup");
    Engine::AddOperation<&PopupAnimatorController::EndEventAnimOpenPopup>("EndEventAnimOpenPopup");
    Engine::AddOperation<&PopupAnimatorController::StartEventAnimClosePopup>("StartEventAnimClosePopup");
    Engine::AddOperation<&PopupAnimatorController::EndEventAnimClosePopup>("EndEventAnimClosePopup");
}

}  // namespace Vankit::UISystem
