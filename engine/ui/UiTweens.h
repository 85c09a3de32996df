#pragma once
// Tween shortcuts over the UI model and transforms. Each plays from the current value (read when
// the tween starts) with the tween defaults (Normal update, default ease) until options change
// them. Targets: shortcuts that move, scale or rotate an object (through its Transform or its
// RectTransform) target the object's Transform component, so Tweens::Kill(transform) ends them
// all; colour, alpha and fill shortcuts target the component they change.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
class Transform;

namespace UiTweens {

// Local scale.
Tween Scale(Transform& t, const Vector3& end, float duration);
Tween Scale(Transform& t, float end, float duration);  // uniform
Tween Scale(RectTransform& rt, const Vector3& end, float duration);
Tween Scale(RectTransform& rt, float end, float duration);  // uniform
// Anchored position; `snapping` rounds to whole units.
Tween AnchorPos(RectTransform& rt, const Vector2& end, float duration, bool snapping = false);
// Anchored-position shake (see ShakeTween.h).
Tween ShakeAnchorPos(RectTransform& rt, float duration, const Vector2& strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// Local z rotation in degrees, from the current z angle to `endZ` without wrapping, so the long
// way round is taken when asked (0 to 720 turns twice). With SetSpeedBased the duration argument
// is degrees per second.
Tween RotateZ(Transform& t, float endZ, float duration);
Tween RotateZ(RectTransform& rt, float endZ, float duration);
// World position along a path (see PathTween.h).
Tween Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom,
           int resolution = 10);
Tween Path(RectTransform& rt, std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom,
           int resolution = 10);
// Colour and alpha.
Tween ColorTo(Graphic& g, const Color& end, float duration);
Tween ColorTo(SpriteRenderer& s, const Color& end, float duration);
Tween Fade(Graphic& g, float alpha, float duration);
Tween Fade(SpriteRenderer& s, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
// Fill amount of a filled image.
Tween FillAmount(Image& image, float end, float duration);

}  // namespace UiTweens
}  // namespace Engine
