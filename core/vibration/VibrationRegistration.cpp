/*
 * Hands VibrationManager, the one component type registered here, to the caller's registry through
 * RegisterComponent.
 */
#include "core/vibration/VibrationRegistration.h"

#include "core/vibration/VibrationManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Vibration {

void RegisterTypes(Engine::TypeRegistry& registry) { Engine::RegisterComponent<VibrationManager>(registry); }

}  // namespace Vankit::Vibration
