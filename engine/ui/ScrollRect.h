#pragma once
// A scroll view's state. The content rect is a child of the viewport (the viewport is this
// object's rect when unset); the normalized position on an axis is where the viewport sits
// within the content's overflow: 0 at the content's left (bottom) edge, 1 at its right (top).
// When the content is no larger than the viewport on an axis, that axis reads 0 and setting it
// does nothing. Setting a position moves the content's anchoredPosition, updates the linked
// scrollbars silently and raises onValueChanged; a linked scrollbar's own changes scroll.
#include "engine/object/Event.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    Vector2 normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
    void SetNormalizedPosition(const Vector2& value);
    // Stops any motion (there is none without dragging; kept for callers).
    void StopMovement() {}

    void OnActivated() override;
    void OnDeactivated() override;
    static void DeclareFields(Serial::TableBuilder<ScrollRect>& t);

private:
    const RectTransform* ViewRect() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    void Apply(int axis, float value);
    void UpdateScrollbars();
    EventToken hToken_ = 0, vToken_ = 0;
    Ref<Scrollbar> hBound_, vBound_;
};

}  // namespace Engine
