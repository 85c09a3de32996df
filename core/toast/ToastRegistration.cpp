#include "core/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"

namespace Vankit::ToastNotification {

void RegisterTypes(Engine::TypeRegistry& /*registry*/) {}

}  // namespace Vankit::ToastNotification
