#pragma once
// Base of the drawable UI elements (Image, Text): a colour and whether pointer raycasts can
// hit the element. Hits are tested against the element's RectTransform in screen pixels.
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    Color color = Color(1, 1, 1, 1);
    bool raycastTarget = true;

    RectTransform* rectTransform();
    const RectTransform* rectTransform() const;
    // The nearest enabled canvas on the object or above it.
    const Canvas* canvas() const;
    Canvas* canvas() { return const_cast<Canvas*>(std::as_const(*this).canvas()); }
    // The colour's alpha times the canvas groups' alpha.
    float EffectiveAlpha() const;
    // True when the screen point lies inside the element's rect (screen-space canvases only).
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    static void DeclareFields(Serial::TableBuilder<Graphic>& t);
};

}  // namespace Engine
