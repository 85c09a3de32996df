/*
 * Keeps one manager in a process-wide slot and turns its requests into calls on Vibration.
 * Instance returns the live manager or builds one on a persistent object, and OnStart connects the
 * Android side ahead of the first vibration. Vibrate reads the saved setting first, then picks the
 * explicit length or goes through CheckVibrate to a preset.
 */
#include "core/vibration/VibrationManager.h"

#include "core/data/VibrationData.h"
#include "core/vibration/Vibration.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vankit::Vibration {

namespace {
struct Slot {
    Engine::Ref<VibrationManager> instance;
    // Limits the refusal warning in Instance to one until the slot is reset.
    bool blockLogged = false;
};

// The slot is never deleted, so the registered callback can safely keep its pointer; running it
// forgets the manager and allows the warning again.
Slot& S() {
    static Slot* slot = [] {
        auto* s = new Slot();
        Engine::ProcessState::Register("Vankit.VibrationManager", [s] { *s = Slot(); });
        return s;
    }();
    return *slot;
}
}  // namespace

Engine::Ref<VibrationManager> VibrationManager::Instance() {
    Slot& s = S();
    // Once the manager has been destroyed this fails, and a later call builds a new one.
    if (s.instance.alive()) return s.instance;
    auto& world = Engine::World::Main();
    if (world.IsQuitting() || world.InTeardown()) {
        if (!s.blockLogged) {
            s.blockLogged = true;
            Engine::Log::Warning("[Vankit] VibrationManager.Instance is not created while the app quits or a scene is torn down.");
        }
        // Callers must be ready for this empty reference.
        return {};
    }
    Engine::GameObject& go = world.CreateObject("VibrationManager");
    s.instance = Engine::Ref<VibrationManager>(&go.AddComponent<VibrationManager>());
    world.DontDestroyOnLoad(go);
    return s.instance;
}

bool VibrationManager::IsInstanceValid() { return S().instance.alive(); }

void VibrationManager::Vibrate(HapticType hapticType, long long milliseconds) {
    if (!Core::VibrationData::Instance().Vibrate()) return;
    // An explicit length overrides the type: (Small, 80) runs 80 ms, while (Small, 0) or a
    // negative length falls back to Small's 30 ms.
    if (milliseconds >= 1) Vibration::VibrateAndroid(milliseconds);
    else CheckVibrate(hapticType);
}

void VibrationManager::CheckVibrate(HapticType hapticType) {
    switch (hapticType) {
        case HapticType::VerySmall: Vibration::VibrateVerySmall(); break;
        case HapticType::Tiny: Vibration::VibrateTiny(); break;
        case HapticType::Small: Vibration::VibrateSmall(); break;
        case HapticType::Medium: Vibration::VibrateMedium(); break;
        case HapticType::Large: Vibration::VibrateLarge(); break;
        case HapticType::VeryLarge: Vibration::VibrateVeryLarge(); break;
        case HapticType::Huge: Vibration::VibrateHuge(); break;
        case HapticType::Gigantic: Vibration::VibrateGigantic(); break;
        case HapticType::Enormous: Vibration::VibrateEnormous(); break;
        case HapticType::Immense: Vibration::VibrateImmense(); break;
        // None and unlisted values end here without reaching the bridge.
        default: break;
    }
}

void VibrationManager::VibrateWaveform(const std::vector<long long>& pattern, int repeat) {
    Vibration::VibrateAndroid(pattern, repeat);
}

void VibrationManager::OnStart() { Vibration::Init(); }

}  // namespace Vankit::Vibration
