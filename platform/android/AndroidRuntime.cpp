#include "platform/android/AndroidRuntime.h"

#include <mutex>

#include "engine/core/ProcessState.h"
#include "platform/android/ContextClasses.h"
#include "platform/android/VibratorClasses.h"

namespace Platform::Android {

namespace {

struct RuntimeState {
    AndroidSwitches switches;

    std::mutex vibratorMutex;
    std::vector<VibratorRequest> vibrations;

    std::mutex objectMutex;
    Engine::JavaRef activity, application, vibrator, resources, packageManager;

    void Reset() {
        switches = AndroidSwitches{};
        {
            // The inner block frees this mutex before objectMutex is taken, so Reset does not hold
            // both at once.
            std::lock_guard lock(vibratorMutex);
            vibrations.clear();
        }
        // Swapping leaves the slots empty for Single to refill. If the objects were destroyed
        // under the lock, a destructor that asked for one of them would deadlock, as the mutex is
        // not recursive.
        Engine::JavaRef a, b, c, d, e;
        std::lock_guard lock(objectMutex);
        a.swap(activity);
        b.swap(application);
        c.swap(vibrator);
        d.swap(resources);
        e.swap(packageManager);
        // The objects go after the unlock (declared before the lock).
    }
};

RuntimeState& State() {
    // The state is never deleted, so it stays usable while other statics are being destroyed at
    // exit.
    static RuntimeState* s = [] {
        auto* state = new RuntimeState();
        Engine::ProcessState::Register("Platform.Android.Runtime", [state] { state->Reset(); });
        return state;
    }();
    return *s;
}

// Returns the object in the given slot, making it if the slot is empty. The lock covers the making
// too, so two threads cannot create two; in return, `make` must not call Single itself.
Engine::JavaRef Single(Engine::JavaRef RuntimeState::*slot, Engine::JavaRef (*make)()) {
    auto& s = State();
    std::lock_guard lock(s.objectMutex);
    if (!(s.*slot)) s.*slot = make();
    return s.*slot;
}

std::string List(const std::vector<long long>& v) {
    std::string s = "[";
    // The separator goes before every item but the first: 0 and 50 give "[0, 50]", and an empty
    // list gives "[]".
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}

}  // namespace

std::string VibratorRequest::ToString() const {
    switch (kind) {
        case Kind::Vibrate:
            return effect ? "effect oneShot " + std::to_string(milliseconds) + " ms amplitude " + std::to_string(amplitude)
                          : "vibrate " + std::to_string(milliseconds) + " ms";
        case Kind::Pattern:
            return std::string(effect ? "effect waveform " : "pattern ") + List(pattern) + " repeat " +
                   std::to_string(repeat);
        case Kind::Cancel: return "cancel";
    }
    // Reached only when `kind` holds a value outside the enumerators.
    return "?";
}

AndroidSwitches& AndroidRuntime::Switches() { return State().switches; }

std::vector<VibratorRequest> AndroidRuntime::VibratorRequests() {
    auto& s = State();
    std::lock_guard lock(s.vibratorMutex);
    return s.vibrations;
}

std::vector<std::string> AndroidRuntime::VibratorLog() {
    std::vector<std::string> lines;
    // Works on a copy, so the text is built after the lock has been released.
    for (auto& r : VibratorRequests()) lines.push_back(r.ToString());
    return lines;
}

void AndroidRuntime::ClearVibratorLog() {
    auto& s = State();
    std::lock_guard lock(s.vibratorMutex);
    s.vibrations.clear();
}

void AndroidRuntime::RecordVibration(VibratorRequest request) {
    auto& s = State();
    std::lock_guard lock(s.vibratorMutex);
    s.vibrations.push_back(std::move(request));
}

Engine::JavaRef AndroidRuntime::Activity() { return Single(&RuntimeState::activity, &NewActivity); }
Engine::JavaRef AndroidRuntime::Application() { return Single(&RuntimeState::application, &NewApplication); }
Engine::JavaRef AndroidRuntime::VibratorService() { return Single(&RuntimeState::vibrator, &NewVibrator); }
Engine::JavaRef AndroidRuntime::Resources() { return Single(&RuntimeState::resources, &NewResources); }
Engine::JavaRef AndroidRuntime::PackageManager() { return Single(&RuntimeState::packageManager, &NewPackageManager); }

}  // namespace Platform::Android
