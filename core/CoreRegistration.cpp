#include "core/CoreRegistration.h"

#include "core/events/examples/EventDispatcherExample.h"
#include "core/services/SDKCore.h"
#include "core/services/TimeManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Core {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<SDKCore>(registry);
    Engine::RegisterComponent<TimeManager>(registry);
    Engine::RegisterComponent<Examples::EventDispatcherExample>(registry);
}

}  // namespace Vankit::Core
