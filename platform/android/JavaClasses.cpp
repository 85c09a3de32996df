#include "platform/android/JavaClasses.h"

#include "engine/bridge/Bridge.h"
#include "platform/android/AndroidRuntime.h"
#include "platform/android/ContextClasses.h"
#include "platform/android/PlayServicesClasses.h"
#include "platform/android/VibratorClasses.h"

namespace Platform::Android {

void RegisterJavaClasses(Engine::JavaClassRegistry& registry) {
    // Given as a function, so the activity can be looked up afresh after a reset has dropped the
    // old one.
    Engine::RegisterPlayerClass(registry, [] { return AndroidRuntime::Activity(); });
    RegisterContextClasses(registry);
    RegisterVibratorClasses(registry);
    RegisterPlayServicesClasses(registry);
    Engine::Bridge::AttachToFrameLoop();
}

}  // namespace Platform::Android
