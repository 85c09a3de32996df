/*
 * Builds each tween from a getter, a setter, an end value, a duration and a target. Properties
 * with simple accessors go through Tween::ToBound, which takes the accessor functions as template
 * arguments; rotation, shake and path tweens capture a Ref in lambdas instead. The RectTransform
 * forms of Scale and RotateZ forward to the Transform forms, which makes the Transform their
 * target.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/render/WorldSpace.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AccessorTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"

namespace Engine::UiTweens {

namespace {
// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }

// The local z angle, read once per tween start; a tween then writes z without wrapping.
float LocalZ(const Transform& t) {
    float z = t.localRotation().eulerAngles().z;
    // Maps angles from 180 up to their negative equal, so a start of 350 reads as -10 and a turn
    // to 10 covers 20 degrees, not 340. Exactly 180 becomes -180.
    return z >= 180.0f ? z - 360.0f : z;
}

// Colour and alpha of a Graphic or a SpriteRenderer (a public `color`).
template <class C>
Color ColorOf(const C& x) {
    return x.color;
}
template <class C>
void SetColorOf(C& x, const Color& v) {
    // Writes alpha along with the other channels, so a ColorTo running beside a Fade on the same
    // object also writes its alpha.
    x.color = v;
}
template <class C>
float AlphaOf(const C& x) {
    return x.color.a;
}
template <class C>
void SetAlphaOf(C& x, const float& a) {
    // Leaves r, g and b as they are, so colour changes made during a fade are kept.
    x.color.a = a;
}
template <class C>
Tween TweenColor(C& c, const Color& end, float duration) {
    // The component is passed twice: first as the object the accessors work on, last as the
    // tween's target.
    return Tween::ToBound<Color, C, &ColorOf<C>, &SetColorOf<C>>(c, end, duration, c);
}
template <class C>
Tween TweenAlpha(C& c, float alpha, float duration) {
    return Tween::ToBound<float, C, &AlphaOf<C>, &SetAlphaOf<C>>(c, alpha, duration, c);
}

// These are free functions because ToBound takes their addresses as template arguments. The
// setters take their value by const reference, floats included, so they share one form.
Vector3 ScaleOf(const Transform& x) { return x.localScale(); }
void SetScaleOf(Transform& x, const Vector3& v) { x.SetLocalScale(v); }
Vector2 AnchoredOf(const RectTransform& r) { return r.anchoredPosition(); }
void SetAnchoredOf(RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }
void SetAnchoredSnapped(RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(Snap(v)); }
float GroupAlphaOf(const CanvasGroup& g) { return g.alpha; }
void SetGroupAlphaOf(CanvasGroup& g, const float& a) { g.alpha = a; }
float FillOf(const Image& i) { return i.fillAmount(); }
void SetFillOf(Image& i, const float& v) { i.SetFillAmount(v); }
}  // namespace

Tween Scale(Transform& t, const Vector3& end, float duration) {
    return Tween::ToBound<Vector3, Transform, &ScaleOf, &SetScaleOf>(t, end, duration, t);
}

// All three axes end at the same value, even when the start is not uniform: from (1, 2, 1) with
// end 3, the scale goes to (3, 3, 3).
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Scale(RectTransform& rt, const Vector3& end, float duration) { return Scale(rt.transform(), end, duration); }

Tween Scale(RectTransform& rt, float end, float duration) { return Scale(rt.transform(), end, duration); }

Tween AnchorPos(RectTransform& rt, const Vector2& end, float duration, bool snapping) {
    const TweenTarget target(&rt.transform());
    // Only the written value is rounded, not the interpolation behind it, so slow moves still
    // progress; an end of 10.6 is written as 11.
    if (snapping) return Tween::ToBound<Vector2, RectTransform, &AnchoredOf, &SetAnchoredSnapped>(rt, end, duration, target);
    return Tween::ToBound<Vector2, RectTransform, &AnchoredOf, &SetAnchoredOf>(rt, end, duration, target);
}

Tween ShakeAnchorPos(RectTransform& rt, float duration, const Vector2& strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
    // The lambdas run after this function has returned, so they hold a copy of the Ref rather than
    // the parameter.
    Ref<RectTransform> ref(&rt);
    return ShakeVector2([ref] { return ref->anchoredPosition(); },
                        [ref](Vector2 v) { ref->SetAnchoredPosition(v); }, duration, strength, vibrato, randomness,
                        snapping, fadeOut, TweenTarget(&rt.transform()));
}

Tween RotateZ(Transform& t, float endZ, float duration) {
    Ref<Transform> ref(&t);
    return Tween::To([ref] { return LocalZ(*ref); },
                     [ref](float z) {
                         // x and y are read again at each write and only z is replaced, so turns
                         // made around the other axes during the tween are not reset to their
                         // starting angles.
                         const Vector3 e = ref->localRotation().eulerAngles();
                         ref->SetLocalRotation(Quaternion::Euler(e.x, e.y, z));
                     },
                     endZ, duration, ref);
}

Tween RotateZ(RectTransform& rt, float endZ, float duration) { return RotateZ(rt.transform(), endZ, duration); }

Tween Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    Ref<Transform> ref(&t);
    return PathVector3([ref] { return WorldPosition(*ref); }, [ref](Vector3 p) { SetWorldPosition(*ref, p); },
                       std::move(waypoints), duration, type, resolution, ref);
}

Tween Path(RectTransform& rt, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    Ref<RectTransform> ref(&rt);
    // Uses the RectTransform's own world position accessors instead of forwarding to the Transform
    // overload; the target is still the Transform.
    return PathVector3([ref] { return ref->worldPosition(); }, [ref](Vector3 p) { ref->SetWorldPosition(p); },
                       std::move(waypoints), duration, type, resolution, TweenTarget(&rt.transform()));
}

Tween ColorTo(Graphic& g, const Color& end, float duration) { return TweenColor(g, end, duration); }
Tween ColorTo(SpriteRenderer& s, const Color& end, float duration) { return TweenColor(s, end, duration); }
Tween Fade(Graphic& g, float alpha, float duration) { return TweenAlpha(g, alpha, duration); }
Tween Fade(SpriteRenderer& s, float alpha, float duration) { return TweenAlpha(s, alpha, duration); }

// A CanvasGroup has a plain alpha field rather than a color, so it needs its own accessor pair.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Tween::ToBound<float, CanvasGroup, &GroupAlphaOf, &SetGroupAlphaOf>(group, alpha, duration, group);
}

Tween FillAmount(Image& image, float end, float duration) {
    return Tween::ToBound<float, Image, &FillOf, &SetFillOf>(image, end, duration, image);
}

}  // namespace Engine::UiTweens
