#include "engine/tween/RigidbodyTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/AccessorTween.h"

namespace Engine::RigidbodyTweens {

Tween Move(Rigidbody& body, const Vector3& end, float duration) {
    Tween tween = Tween::ToAccessor<Vector3, Rigidbody>(
        body, [](const Rigidbody& b) { return b.position(); },
        [](Rigidbody& b, const Vector3& p) { b.MovePosition(p); }, end, duration, body);
    tween.SetUpdate(TweenUpdate::Fixed);
    return tween;
}

}  // namespace Engine::RigidbodyTweens
