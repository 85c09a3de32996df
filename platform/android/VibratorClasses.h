#pragma once
// Stand-ins of the vibrator service and of vibration effects (API level 26 and later). The
// vibrator records every request in AndroidRuntime's vibrator log.
#include "engine/bridge/JavaClassRegistry.h"

namespace Platform::Android {

void RegisterVibratorClasses(Engine::JavaClassRegistry& registry);

Engine::JavaRef NewVibrator();

}  // namespace Platform::Android
