#pragma once
// The input facility's component types (Joystick, EventTrigger) and its frame hook.
namespace Engine {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

}  // namespace Engine
