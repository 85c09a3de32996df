#pragma once
// Vibration on or off. Stored members: LastSavedTime, IsDirty, Key, Vibrate.
#include "core/data/Data.h"

namespace Vankit::Core {

class VibrationData : public Data<VibrationData> {
public:
    static constexpr const char* kTypeName = "VibrationData";

    bool Vibrate() const { return vibrate; }
    // Saves.
    void SetVibrate(bool value);

    static void DeclareFields(Engine::Serial::TableBuilder<VibrationData>& t);

private:
    bool vibrate = true;
};

}  // namespace Vankit::Core
