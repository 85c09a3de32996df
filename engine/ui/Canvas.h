#pragma once
// Canvases: the roots UI objects draw into (nothing is drawn; the state is what counts).
// A root canvas (no enabled canvas above it) in a screen-space mode covers the screen; its scale
// factor comes from a CanvasScaler on its object when there is an enabled one, else from
// SetScaleFactor. Nested canvases share their root's scale factor and, unless they override
// sorting, their parent canvas's sorting layer and order.
//
// ScreenSpaceCamera is laid out like ScreenSpaceOverlay (world space in screen pixels); the
// camera is only recorded. WorldSpace canvases keep their own rect and Transforms and are not
// reached by pointer events. A canvas object carries a RectTransform (listed beside it).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";

    // A camera component (the render camera); optional.
    Ref<Component> worldCamera;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;
    bool vertexColorAlwaysGammaSpace = false;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    bool isScreenSpace() const { return renderMode_ != RenderMode::WorldSpace; }

    // Root: the scaler's factor when an enabled CanvasScaler sits on the object, else the set
    // value. Nested: the root's.
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    // The nearest enabled canvas on an ancestor object; null for a root canvas.
    const Canvas* parentCanvas() const;
    // The first live, enabled Canvas on `object`, or null.
    static const Canvas* EnabledCanvasOn(const GameObject& object);
    Canvas* parentCanvas() { return const_cast<Canvas*>(std::as_const(*this).parentCanvas()); }
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    const Canvas* rootCanvas() const;
    Canvas* rootCanvas() { return const_cast<Canvas*>(std::as_const(*this).rootCanvas()); }
    // The layer and order this canvas draws with (its own when root or overriding sorting).
    const std::string& EffectiveSortingLayerName() const;
    int EffectiveSortingOrder() const;
    const RectTransform* rectTransform() const;
    RectTransform* rectTransform();

    // Active, enabled canvases in the order they became active.
    static std::vector<Canvas*> AllCanvases();
    // Brings every canvas's layout up to date: Transforms synced, size changes raised.
    static void ForceUpdateCanvases();
    // The frame pass: lays out the dirty rects under active canvases (and the root canvases
    // whose scale factor changed behind the setters), raising size changes; the rest is kept.
    static void UpdateDirtyCanvases();

    Canvas();
    ~Canvas() override;
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    static void DeclareFields(Serial::TableBuilder<Canvas>& t);

private:
    friend class RectTransform;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    float laidOutFactor_ = 0.0f;  // the factor of the last layout as a screen root
};

// Order of the sorting layers: a canvas on a later layer draws above. The list starts as
// {"Default", "UI"}; an unknown name sorts as "Default".
class SortingLayers {
public:
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    static int IndexOf(const std::string& name);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::RenderMode, "RenderMode", {Engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {Engine::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {Engine::RenderMode::WorldSpace, "WorldSpace"})
