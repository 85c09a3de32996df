#pragma once
// The screen as the device profile describes it (Engine::Device): size in pixels, orientation,
// safe area and dpi. Changes made through Device (or the setters here) show at once; the UI
// notices them once per frame (see UiSystem.h).
#include <string>

#include "engine/ui/Rect.h"

namespace Engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // From the profile's text: "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight",
    // "AutoRotation"; "Landscape" reads as LandscapeLeft; anything else as Portrait.
    static ScreenOrientation orientation();
    static Rect safeArea();

    static void SetOrientation(ScreenOrientation orientation);
    static void SetResolution(int width, int height);
};

std::string ScreenOrientationName(ScreenOrientation orientation);

}  // namespace Engine
