/*
 * Answers each query from the device profile at call time and holds no state here, so a change
 * made through Device shows in the next read. Orientation travels as text: the setter writes a
 * name and the getter parses it, so the spellings in the two functions must stay matched.
 */
#include "engine/ui/Screen.h"

#include "engine/device/DeviceProfile.h"

namespace Engine {

int Screen::width() { return Device::Profile().screenWidth; }
int Screen::height() { return Device::Profile().screenHeight; }
float Screen::dpi() { return Device::Profile().dpi; }

ScreenOrientation Screen::orientation() {
    const std::string& o = Device::Profile().orientation;
    // Exact, case-sensitive matches; an empty or unknown name falls through to Portrait.
    if (o == "PortraitUpsideDown") return ScreenOrientation::PortraitUpsideDown;
    if (o == "LandscapeLeft" || o == "Landscape") return ScreenOrientation::LandscapeLeft;
    if (o == "LandscapeRight") return ScreenOrientation::LandscapeRight;
    if (o == "AutoRotation") return ScreenOrientation::AutoRotation;
    return ScreenOrientation::Portrait;
}

Rect Screen::safeArea() {
    const SafeArea& s = Device::Profile().safeArea;
    return {s.x, s.y, s.width, s.height};
}

void Screen::SetOrientation(ScreenOrientation orientation) { Device::SetOrientation(ScreenOrientationName(orientation)); }
void Screen::SetResolution(int width, int height) { Device::SetScreenSize(width, height); }

// Portrait and values outside the enum both leave the switch and yield "Portrait", the same
// fallback orientation() uses.
std::string ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
        case ScreenOrientation::Portrait: break;
    }
    return "Portrait";
}

}  // namespace Engine
