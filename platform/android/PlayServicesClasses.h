#pragma once
// Stand-ins of the Play services advertising-id client and app-set client. The app-set client
// answers with a task that completes on the bridge's Java thread after the switches' latency and
// calls its listeners there.
#include "engine/bridge/JavaClassRegistry.h"

namespace Platform::Android {

void RegisterPlayServicesClasses(Engine::JavaClassRegistry& registry);

}  // namespace Platform::Android
