#include "core/CoreRegistration.h"

#include "core/services/SDKCore.h"
#include "core/services/TimeManager.h"
#include "engine/core/TypeRecord.h"

namespace Vankit::Core {

void RegisterTypes(Engine::TypeRegistry& registry) {
    registry.Add(Engine::RecordOf<SDKCore>());
    registry.Add(Engine::RecordOf<TimeManager>());
}

}  // namespace Vankit::Core
