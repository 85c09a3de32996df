/*
 * Hands the scene registry the input components Joystick and EventTrigger; each type needs its own
 * RegisterComponent line here.
 */
#include "engine/input/InputRegistration.h"

#include "engine/input/EventTrigger.h"
#include "engine/input/Joystick.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

void RegisterInputTypes(TypeRegistry& registry) {
    RegisterComponent<Joystick>(registry);
    RegisterComponent<EventTrigger>(registry);
}

}  // namespace Engine
