#pragma once
// The entry point of vibration: turns a haptic type, or an explicit length, into a vibration
// when the saved vibration setting (VibrationData) is on. Made on first use through Instance(),
// on its own object kept across scene loads; it connects the Android side when it starts.
#include <vector>

#include "core/vibration/HapticType.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace Vankit::Vibration {

class VibrationManager : public Engine::Component {
public:
    static constexpr const char* kTypeName = "VibrationManager";

    // The live manager, else a new object "VibrationManager" kept across loads carrying a new one
    // (a manager placed in a scene is not looked for). Empty while the app quits or a scene is
    // torn down, when nothing is created.
    static Engine::Ref<VibrationManager> Instance();
    // True when the manager made by Instance is alive; never creates one.
    static bool IsInstanceValid();

    // Nothing when the setting is off; `milliseconds` >= 1 vibrates that long, else the type's
    // preset length.
    void Vibrate(HapticType hapticType, long long milliseconds);
    void CheckVibrate(HapticType hapticType);
    void VibrateWaveform(const std::vector<long long>& pattern, int repeat);

    void OnStart() override;
};

}  // namespace Vankit::Vibration
