#pragma once
// One place that registers the engine's own component and data types and installs the frame-loop
// hooks of its facilities (web requests, tweens, audio, animators, input, UI, physics). The app and
// the test
// fixtures call both after every process reset.
namespace Engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);
void InstallEngineFacilities();

}  // namespace Engine
