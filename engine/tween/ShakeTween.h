#pragma once
// Shake of a 2-vector around the value it has when the tween starts. The tween's time is cut into
// round(`vibrato` × duration) steps (at least 2); each step moves to a new offset that points
// back across the start (180° from the previous direction, turned by a random angle within
// ±`randomness` degrees; the first direction is random), drawn from the global random source when
// the tween starts, so a seed repeats a shake. An offset is the direction scaled per axis by the
// strength and, with `fadeOut`, by 1 - step / (steps - 1). Within a step the
// value moves linearly from the previous offset to the next; the last step returns to the start
// value. The tween's ease maps time to the step position as for any tween. `snapping` rounds
// every written value to whole units.
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {

Tween ShakeVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                   Vector2 strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                   bool fadeOut = true, TweenTarget target = {});

}  // namespace Engine
