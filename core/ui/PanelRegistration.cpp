#include "core/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"

namespace Vankit::UISystem {

void RegisterPanelTypes(Engine::TypeRegistry& /*registry*/) {}

}  // namespace Vankit::UISystem
