#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/render/WorldSpace.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"

namespace Engine::UiTweens {

namespace {
Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }

// The local z angle, read once per tween start; a tween then writes z without wrapping.
float LocalZ(const Transform& t) {
    float z = t.localRotation().eulerAngles().z;
    return z >= 180.0f ? z - 360.0f : z;
}
}  // namespace

Tween Scale(Transform& t, const Vector3& end, float duration) {
    Ref<Transform> ref(&t);
    return Tween::To([ref] { return ref->localScale(); }, [ref](Vector3 v) { ref->SetLocalScale(v); }, end, duration,
                     ref);
}

Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Scale(RectTransform& rt, const Vector3& end, float duration) { return Scale(rt.transform(), end, duration); }

Tween Scale(RectTransform& rt, float end, float duration) { return Scale(rt.transform(), end, duration); }

Tween AnchorPos(RectTransform& rt, const Vector2& end, float duration, bool snapping) {
    Ref<RectTransform> ref(&rt);
    return Tween::To([ref] { return ref->anchoredPosition(); },
                     [ref, snapping](Vector2 v) { ref->SetAnchoredPosition(snapping ? Snap(v) : v); }, end, duration,
                     TweenTarget(&rt.transform()));
}

Tween ShakeAnchorPos(RectTransform& rt, float duration, const Vector2& strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
    Ref<RectTransform> ref(&rt);
    return ShakeVector2([ref] { return ref->anchoredPosition(); },
                        [ref](Vector2 v) { ref->SetAnchoredPosition(v); }, duration, strength, vibrato, randomness,
                        snapping, fadeOut, TweenTarget(&rt.transform()));
}

Tween RotateZ(Transform& t, float endZ, float duration) {
    Ref<Transform> ref(&t);
    return Tween::To([ref] { return LocalZ(*ref); },
                     [ref](float z) {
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
    return PathVector3([ref] { return ref->worldPosition(); }, [ref](Vector3 p) { ref->SetWorldPosition(p); },
                       std::move(waypoints), duration, type, resolution, TweenTarget(&rt.transform()));
}

Tween ColorTo(Graphic& g, const Color& end, float duration) {
    Ref<Graphic> ref(&g);
    return Tween::To([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, end, duration, ref);
}

Tween ColorTo(SpriteRenderer& s, const Color& end, float duration) {
    Ref<SpriteRenderer> ref(&s);
    return Tween::To([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, end, duration, ref);
}

Tween Fade(Graphic& g, float alpha, float duration) {
    Ref<Graphic> ref(&g);
    return Tween::To([ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, alpha, duration, ref);
}

Tween Fade(SpriteRenderer& s, float alpha, float duration) {
    Ref<SpriteRenderer> ref(&s);
    return Tween::To([ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, alpha, duration, ref);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    return Tween::To([ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, alpha, duration, ref);
}

Tween FillAmount(Image& image, float end, float duration) {
    Ref<Image> ref(&image);
    return Tween::To([ref] { return ref->fillAmount(); }, [ref](float v) { ref->SetFillAmount(v); }, end, duration,
                     ref);
}

}  // namespace Engine::UiTweens
