/*
 * Registers the pooling types, then the vibration types, in the one registry the caller passes.
 */
#include "core/utils/ToolkitRegistration.h"

#include "core/pooling/PoolingRegistration.h"
#include "core/vibration/VibrationRegistration.h"

namespace Vankit::Core {

void RegisterToolkitTypes(Engine::TypeRegistry& registry) {
    Pooling::RegisterTypes(registry);
    Vibration::RegisterTypes(registry);
}

}  // namespace Vankit::Core
