#pragma once
// Scales a root canvas. ScaleWithScreenSize blends the width and height ratios to the reference
// resolution in log2 space: factor = 2^lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
// (Expand takes the smaller ratio, Shrink the larger). ConstantPixelSize uses scaleFactor;
// ConstantPhysicalSize uses dpi / 96 (the screen's dpi over the default dpi).
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
public:
    static constexpr const char* kTypeName = "CanvasScaler";

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0: width, 1: height
    float referencePixelsPerUnit = 100.0f;

    // The factor for the current screen.
    float ComputeScaleFactor() const;

    static void DeclareFields(Serial::TableBuilder<CanvasScaler>& t);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ScaleMode, "ScaleMode", {Engine::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {Engine::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
                  {Engine::ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"})
ENGINE_ENUM_NAMES(Engine::ScreenMatchMode, "ScreenMatchMode",
                  {Engine::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {Engine::ScreenMatchMode::Expand, "Expand"}, {Engine::ScreenMatchMode::Shrink, "Shrink"})
