/*
 * Converts between a normalized scroll position and the content's anchoredPosition, one axis at a
 * time (0 is x, 1 is y). The position is not stored but measured from the rects at each read, so
 * it follows layout changes. A write moves the content, then updates the scrollbars, then raises
 * the event. Activation subscribes to the linked scrollbars and deactivation undoes it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace Engine {

namespace {
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// The content's extent on an axis in the viewport's local space.
void ContentSpan(const RectTransform& content, int axis, float& min, float& size) {
    // The rect's origin is the content's pivot, so its corner is scaled before the position is
    // added: position 10, corner -50 and scale 2 give min -90.
    const Rect r = content.rect();
    const float scale = Axis(content.localScale(), axis);
    const float pos = Axis(content.LayoutLocalPosition(), axis);
    min = pos + Axis(r.min(), axis) * scale;
    size = Axis(r.size(), axis) * scale;
}
}  // namespace

const RectTransform* ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::Normalized(int axis) const {
    const RectTransform* c = content.get();
    const RectTransform* v = ViewRect();
    if (!c || !v) return 0.0f;
    float cMin = 0, cSize = 0;
    ContentSpan(*c, axis, cMin, cSize);
    const Rect view = v->rect();
    const float hidden = cSize - Axis(view.size(), axis);
    // Also keeps the division below from a zero divisor. Example: view min 0 and size 100, content
    // min -50 and size 300 leave 200 hidden, so the result is 50 / 200 = 0.25.
    if (hidden <= 0) return 0.0f;
    return (Axis(view.min(), axis) - cMin) / hidden;
}

void ScrollRect::Apply(int axis, float value) {
    RectTransform* c = content.get();
    const RectTransform* v = ViewRect();
    if (!c || !v) return;
    float cMin = 0, cSize = 0;
    ContentSpan(*c, axis, cMin, cSize);
    const Rect view = v->rect();
    const float hidden = cSize - Axis(view.size(), axis);
    if (hidden <= 0) return;
    // Inverse of Normalized: with 200 hidden and view min 0, value 0.75 wants the content's min at
    // -150; from -50 it moves by -100. The value is not clamped, so one outside [0, 1] scrolls
    // past the edge.
    const float wantedMin = Axis(view.min(), axis) - value * hidden;
    Vector2 p = c->anchoredPosition();
    (axis == 0 ? p.x : p.y) += wantedMin - cMin;
    c->SetAnchoredPosition(p);
}

void ScrollRect::SetNormalized(int axis, float value) {
    // A NaN would otherwise end up in the content's anchoredPosition.
    if (std::isnan(value)) return;
    const Vector2 before = normalizedPosition();
    Apply(axis, value);
    UpdateScrollbars();
    const Vector2 after = normalizedPosition();
    if (!after.Equals(before)) onValueChanged.Raise(after);
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    const Vector2 before = normalizedPosition();
    // A NaN skips only its own axis. Both axes move before the comparison, so a diagonal scroll
    // raises one event.
    if (!std::isnan(value.x)) Apply(0, value.x);
    if (!std::isnan(value.y)) Apply(1, value.y);
    UpdateScrollbars();
    const Vector2 after = normalizedPosition();
    if (!after.Equals(before)) onValueChanged.Raise(after);
}

void ScrollRect::UpdateScrollbars() {
    // Must stay silent: a notifying set would re-enter SetNormalized through the listener added in
    // OnActivated.
    if (Scrollbar* h = horizontalScrollbar.get()) h->SetValueWithoutNotify(Normalized(0));
    if (Scrollbar* v = verticalScrollbar.get()) v->SetValueWithoutNotify(Normalized(1));
}

void ScrollRect::OnActivated() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // Remembers which bar holds the token, because the public link may be reassigned before
        // OnDeactivated removes the listener.
        hBound_ = Ref<Scrollbar>(h);
        hToken_ = h->onValueChanged.Add(*this, [this](float x) { SetNormalized(0, x); });
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        vBound_ = Ref<Scrollbar>(v);
        vToken_ = v->onValueChanged.Add(*this, [this](float y) { SetNormalized(1, y); });
    }
    UpdateScrollbars();
}

void ScrollRect::OnDeactivated() {
    if (Scrollbar* h = hBound_.get()) h->onValueChanged.Remove(hToken_);
    if (Scrollbar* v = vBound_.get()) v->onValueChanged.Remove(vToken_);
    hBound_ = nullptr;
    vBound_ = nullptr;
    hToken_ = vToken_ = 0;
}

void ScrollRect::DeclareFields(Serial::TableBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

}  // namespace Engine
