#include "core/CoreRegistration.h"

#include "core/events/examples/EventDispatcherExample.h"
#include "core/services/SDKCore.h"
#include "core/services/TimeManager.h"
#include "engine/core/TypeRecord.h"

namespace Vankit::Core {

void RegisterTypes(Engine::TypeRegistry& registry) {
    registry.Add(Engine::RecordOf<SDKCore>());
    registry.Add(Engine::RecordOf<TimeManager>());
    registry.Add(Engine::RecordOf<Examples::EventDispatcherExample>());
}

}  // namespace Vankit::Core
