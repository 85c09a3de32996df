#include "core/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"

namespace Vankit::SceneSystem {

void RegisterTypes(Engine::TypeRegistry& /*registry*/) {}

}  // namespace Vankit::SceneSystem
