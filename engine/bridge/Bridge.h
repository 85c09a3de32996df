#pragma once
// The Java bridge: engine code calls stand-in Java classes by name (JavaClass, JavaObject,
// JavaProxy); platform/android registers the classes. This facade holds the process-wide
// parts: availability, the class registry, the call log, open handles, fault switches for tests
// and the Java side's worker thread. Thread-safe.
//
// On a device profile whose platform is not "Android" every bridge use throws BridgeUnavailable.
// ProcessState reset stops the Java thread (pending deliveries dropped), releases every open
// handle, and clears the registry, the call log and the faults.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/bridge/JavaClassRegistry.h"
#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaThread.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

class Bridge {
public:
    static bool Available();  // the device profile's platform is "Android"
    static void RequireAvailable();

    static JavaClassRegistry& Registry();
    static void RegisterClass(JavaClassDef def) { Registry().Register(std::move(def)); }

    // Every class opened, call, field read, construction and proxy invocation, in order, failed
    // ones included: "class android.os.VibrationEffect", "android.os.Vibrator.vibrate(long=50)",
    // "android.content.Context.VIBRATOR_SERVICE", "new java.util.ArrayList()",
    // "proxy com.example.Listener.onDone(String=\"x\")". Instance calls name the runtime class.
    static std::vector<std::string> CallLog();
    static void ClearCallLog();
    static void Record(std::string line);

    // Engine-side handles (JavaObject and JavaClass) not yet disposed.
    static std::size_t OpenHandles();

    // Test switch: calls of `member` (a method, field or "<init>") on `typeName` or any class
    // that extends or implements it throw `javaType: detail`, `times` times (< 0: always).
    static void InjectFault(std::string typeName, std::string member, std::string javaType, std::string detail,
                            int times = -1);
    static void ClearFaults();

    // The Java side's worker thread (listener and proxy deliveries).
    static JavaThread& Thread();
    // Pumps the Java thread before each frame's main-thread queue drain. Idempotent until reset.
    static void AttachToFrameLoop();
};

// The engine's player class, "engine.android.Player": its static field "currentActivity" answers
// what `currentActivity` returns (null when it returns null).
void RegisterPlayerClass(JavaClassRegistry& registry, std::function<JavaRef()> currentActivity);

}  // namespace Engine
