/*
 * Computes a canvas scale factor from the current screen and the chosen mode, holding no cached
 * result. Canvas::scaleFactor() asks for it on root canvases and uses its own value when the
 * result is not positive, as with a constant scaleFactor of 0.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Screen.h"

namespace Engine {

float CanvasScaler::ComputeScaleFactor() const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ConstantPhysicalSize: return Screen::dpi() > 0 ? Screen::dpi() / 96.0f : 1.0f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Keeps zero sizes, which would break the divisions and logarithms below, at a neutral factor
    // of 1.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(rw), lh = std::log2(rh);
    // With ratios 2 and 1 and a match of 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41
    // rather than the plain average 1.5.
    return std::pow(2.0f, lw + (lh - lw) * m);
}

void CanvasScaler::DeclareFields(Serial::TableBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace Engine
