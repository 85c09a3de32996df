#include "core/ui/UiRegistration.h"

#include "core/ui/PopupAnimatorController.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::UISystem {

namespace {
using Op = void (PopupAnimatorController::*)();

void AddEvent(const char* name, Op op) {
    Engine::RecordOf<PopupAnimatorController>().operations[name] = {
        Engine::OperationArgKind::None,
        [op](Engine::Component& c, const Engine::OperationArg&) { (static_cast<PopupAnimatorController&>(c).*op)(); }};
}
}  // namespace

void RegisterPopupTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<PopupAnimatorController>(registry);
    AddEvent("StartEventAnimOpenPopup", &PopupAnimatorController::StartEventAnimOpenPopup);
    AddEvent("EndEventAnimOpenPopup", &PopupAnimatorController::EndEventAnimOpenPopup);
    AddEvent("StartEventAnimClosePopup", &PopupAnimatorController::StartEventAnimClosePopup);
    AddEvent("EndEventAnimClosePopup", &PopupAnimatorController::EndEventAnimClosePopup);
}

}  // namespace Vankit::UISystem
