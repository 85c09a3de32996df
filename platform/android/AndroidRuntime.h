#pragma once
// State of the Android stand-ins: the test switches, the vibrator's record of what it was asked
// to do, and the runtime's single objects (activity, application context, vibrator service,
// resources, package manager), made on first use. ProcessState reset restores all of it.
#include <string>
#include <vector>

#include "engine/bridge/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kPackageName = "com.vantor.palewick";

// One request the vibrator received.
struct VibratorRequest {
    enum class Kind { Vibrate, Pattern, Cancel };
    Kind kind = Kind::Vibrate;
    bool effect = false;             // given as a VibrationEffect (API 26 and later)
    long long milliseconds = 0;      // Vibrate
    int amplitude = -1;              // Vibrate through an effect; -1 is the default amplitude
    std::vector<long long> pattern;  // Pattern: wait, vibrate, wait, ... in ms
    int repeat = -1;                 // Pattern: index to repeat from, -1 once

    // "vibrate 45 ms", "effect oneShot 45 ms amplitude -1", "pattern [0, 50, 50, 50] repeat -1",
    // "effect waveform [0, 50, 50, 50] repeat -1", "cancel".
    std::string ToString() const;
    bool operator==(const VibratorRequest&) const = default;
};

// Test switches; each is read when the call it affects is made.
struct AndroidSwitches {
    bool playServicesAvailable = true;  // false: getAdvertisingIdInfo throws, the app-set task fails
    bool limitAdTracking = false;       // the advertising id reads as zeros; isLimitAdTrackingEnabled is true
    bool appSetTaskFails = false;       // the app-set task fails: failure listeners run, success ones never
    bool appSetResultIsNull = false;    // the app-set task succeeds with a null info object
    double appSetLatencySeconds = 0;    // engine-clock time from getAppSetIdInfo to the task's completion
    std::string packageName = kPackageName;
};

class AndroidRuntime {
public:
    // Set from the main thread between bridge calls.
    static AndroidSwitches& Switches();

    static std::vector<VibratorRequest> VibratorRequests();
    // ToString() of each request, in order.
    static std::vector<std::string> VibratorLog();
    static void ClearVibratorLog();
    static void RecordVibration(VibratorRequest request);

    // The runtime's objects; any thread.
    static Engine::JavaRef Activity();
    static Engine::JavaRef Application();
    static Engine::JavaRef VibratorService();
    static Engine::JavaRef Resources();
    static Engine::JavaRef PackageManager();
};

}  // namespace Platform::Android
