/*
 * Builds a position tween from two file-local accessors, reading the body's position and writing
 * through MovePosition, with the body as the target and the fixed step as its clock.
 */
#include "engine/tween/RigidbodyTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/AccessorTween.h"

namespace Engine::RigidbodyTweens {

namespace {
Vector3 PositionOf(const Rigidbody& b) { return b.position(); }
void MoveTo(Rigidbody& b, const Vector3& p) { b.MovePosition(p); }
}  // namespace

Tween Move(Rigidbody& body, const Vector3& end, float duration) {
    Tween tween = Tween::ToBound<Vector3, Rigidbody, &PositionOf, &MoveTo>(body, end, duration, body);
    tween.SetUpdate(TweenUpdate::Fixed);
    return tween;
}

}  // namespace Engine::RigidbodyTweens
