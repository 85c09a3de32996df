#pragma once
// Punch of a 3-vector: a blow that knocks the value away from where it is when the tween starts
// and lets it swing back to rest there. The tween's time is cut into `vibrato` + 1 equal steps
// (`vibrato` at least 1). Step k (k < `vibrato`) ends on a swing of amplitude 1 - k / `vibrato`:
// even swings along `punch`, odd ones back past the start by `elasticity` (0..1) of that
// amplitude; the last step returns to the start. Within a step the value moves between the two
// swings along a smoothstep (no jump in speed at a turn). The tween's ease maps time to the step
// position as for any tween. The value written at the end is exactly the start value. `snapping`
// rounds every written value to whole units.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

Tween PunchVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
                   int vibrato = 10, float elasticity = 1.0f, bool snapping = false, TweenTarget target = {});

// The offset from the start value at position `t` (0..1, clamped) of a punch; exactly zero at 1.
Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float t);

}  // namespace Engine
