#pragma once
// Tweens of rigid bodies. They run on the fixed step (TweenUpdate::Fixed, before the simulation
// of that step) and move the body with MovePosition, so the step places it there: a kinematic body
// moves with the velocity of the move (it pushes and carries what it touches), a dynamic one is
// put there. They target the Rigidbody, so Tweens::Kill(body) ends them; SetUpdate may still
// choose another clock (the move then lands in the next step).
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Rigidbody;

namespace RigidbodyTweens {

// The body's position (as the simulation has it when the tween starts) to `end`, in a straight
// line. With SetSpeedBased the duration argument is units per second.
Tween Move(Rigidbody& body, const Vector3& end, float duration);

}  // namespace RigidbodyTweens
}  // namespace Engine
