/*
 * Keeps the vibration switch and saves on each set, even to the same value.
 */
#include "core/data/VibrationData.h"

namespace Vankit::Core {

void VibrationData::SetVibrate(bool value) {
    vibrate = value;
    Save();
}

void VibrationData::DeclareFields(Engine::Serial::TableBuilder<VibrationData>& t) {
    // The two names are twins, so only Vibrate is written.
    t.Base<Data<VibrationData>>()
        .Private("vibrate", &VibrationData::vibrate)
        .Property("Vibrate", [](const VibrationData& d) { return d.vibrate; });
}

}  // namespace Vankit::Core
