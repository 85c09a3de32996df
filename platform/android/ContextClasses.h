#pragma once
// Stand-ins of the activity, the application context, resources, configuration and the
// package manager, answering from the device profile.
#include "engine/bridge/JavaClassRegistry.h"

namespace Platform::Android {

void RegisterContextClasses(Engine::JavaClassRegistry& registry);

// New runtime objects (AndroidRuntime keeps one of each).
Engine::JavaRef NewActivity();
Engine::JavaRef NewApplication();
Engine::JavaRef NewResources();
Engine::JavaRef NewPackageManager();

}  // namespace Platform::Android
