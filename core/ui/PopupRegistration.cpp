#include "core/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"

namespace Vankit::UISystem {

void RegisterPopupTypes(Engine::TypeRegistry& /*registry*/) {}

}  // namespace Vankit::UISystem
