/*
 * Finds an element's canvas, works out its alpha and tests screen points against it. The hit test
 * joins the two lookups: it needs both a rect transform and a canvas whose root is in screen
 * space, where the world corners are in pixels.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() { return gameObject().GetComponent<RectTransform>(); }
const RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

const Canvas* Graphic::canvas() const {
    // Starts at the element's own transform, so a canvas on the same object wins over one above
    // it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const Canvas* c = Canvas::EnabledCanvasOn(t->gameObject())) return c;
    return nullptr;
}

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

namespace {
// Positive or negative by the side of the line a-b that p lies on, 0 on the line. For a = (0,0), b
// = (10,0), p = (5,2) it is 20.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

bool Graphic::ContainsScreenPoint(const Vector2& p) const {
    const RectTransform* r = rectTransform();
    const Canvas* c = canvas();
    if (!r || !c || !c->rootCanvas()->isScreenSpace()) return false;
    const Rect local = r->rect();
    // With zero width and height the corners coincide, each cross product is 0 and any point would
    // pass the sign test below.
    if (local.width <= 0 || local.height <= 0) return false;
    const auto w = r->GetWorldCorners();
    const Vector2 q[4] = {Vector2(w[0]), Vector2(w[1]), Vector2(w[2]), Vector2(w[3])};
    // Inside the quad (either winding; edges included).
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const float s = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || s > 0;
        neg = neg || s < 0;
    }
    return !(pos && neg);
}

void Graphic::DeclareFields(Serial::TableBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace Engine
