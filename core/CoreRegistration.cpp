/*
 * Enters the core's own components in the type registry, then hands the same registry to each
 * subsystem's registration function in turn, so one call covers them all.
 */
#include "core/CoreRegistration.h"

#include "core/audio/AudioRegistration.h"
#include "core/data/DataMonitor.h"
#include "core/pooling/PoolingRegistration.h"
#include "core/scene/SceneRegistration.h"
#include "core/toast/ToastRegistration.h"
#include "core/ui/UiRegistration.h"
#include "core/vibration/VibrationRegistration.h"
#include "core/events/examples/EventDispatcherExample.h"
#include "core/services/WorldTimeUtility.h"
#include "core/services/SDKCore.h"
#include "core/services/TimeManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Core {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<SDKCore>(registry);
    Engine::RegisterComponent<DataMonitor>(registry);
    Engine::RegisterComponent<WorldTimeUtility>(registry);
    Engine::RegisterComponent<TimeManager>(registry);
    Engine::RegisterComponent<Examples::EventDispatcherExample>(registry);
    // Several namespaces have a function of this name, so the qualification matters: a bare
    // RegisterTypes(registry) here would call this very function and recurse without end. A new
    // subsystem needs its own qualified call in this list.
    Vankit::Audio::RegisterTypes(registry);
    Vankit::Pooling::RegisterTypes(registry);
    Vankit::Vibration::RegisterTypes(registry);
    Vankit::UISystem::RegisterPanelTypes(registry);
    Vankit::UISystem::RegisterPopupTypes(registry);
    Vankit::UISystem::RegisterItemEffectTypes(registry);
    Vankit::SceneSystem::RegisterTypes(registry);
    Vankit::ToastNotification::RegisterTypes(registry);
}

}  // namespace Vankit::Core
