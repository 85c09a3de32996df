#pragma once
// The UI facility: type registration and the once-per-frame screen watch. The watch runs in
// frame phase 7 (input and pointer events): when the screen's size or orientation differs from
// the previous frame's, every canvas's layout is brought up to date and World::RunRectSizeChanged
// sends OnRectSizeChanged to every component that implements it. In other frames the same phase
// runs Canvas::UpdateDirtyCanvases, so size changes that bypassed the RectTransform setters
// (scaler fields, re-parenting or moving through Transform, canvases enabled or disabled) are
// raised there; an idle frame lays out nothing. It is
// installed by the first canvas created (or by Ui::Install).
namespace Engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

class Ui {
public:
    static void Install();
    static bool Installed();
    // What the watch does each frame; true when the screen changed since the last check.
    static bool CheckScreen();
};

}  // namespace Engine
