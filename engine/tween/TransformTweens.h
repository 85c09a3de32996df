#pragma once
// Tween shortcuts over plain transforms (UI rects have their own in engine/ui/UiTweens.h). Each
// plays from the value read when the tween starts, with the tween defaults until options change
// them, and targets the object's Transform, so Tweens::Kill(transform) ends them.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

namespace TransformTweens {

// Local position, in a straight line. With SetSpeedBased the duration argument is units per second.
Tween LocalMove(Transform& t, const Vector3& end, float duration);
// World position, in a straight line in world space from the world position at the start (written
// through SetPosition, so a moving parent carries the path along). With SetSpeedBased the duration
// argument is units per second.
Tween Move(Transform& t, const Vector3& end, float duration);
// A punch of the local position (engine/tween/PunchTween.h): knocked by `punch`, swinging
// `vibrato` times with `elasticity`, and back exactly on the local position it had at the start.
Tween PunchLocalPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f, bool snapping = false);
// Local rotation to the Euler angles `endEuler` (degrees), each axis the shortest way: the angles
// run from the start's Euler angles to the end angles moved by whole turns to within 180 degrees
// of them, so no axis turns more than half a turn, and the end rotation is exactly
// Quaternion::Euler(endEuler). With SetSpeedBased the duration argument is degrees per second
// (over the Euler difference).
Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration);

}  // namespace TransformTweens
}  // namespace Engine
