#pragma once
// Moves a 3-vector along a path that starts at its value when the tween starts and passes through
// the waypoints in order. CatmullRom samples each segment `resolution` times on a uniform Catmull-Rom
// spline whose end segments repeat their end points as outer control points;
// Linear joins the points with straight lines. The tween moves at constant speed along the sampled
// line: the eased position is the fraction of its length covered (eased positions outside [0, 1]
// hold at the ends). A speed-based path tween takes the sampled length as its distance.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

enum class PathType { Linear, CatmullRom };

Tween PathVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
                  float duration, PathType type = PathType::CatmullRom, int resolution = 10, TweenTarget target = {});

// The sampled points of a path from `start` through `waypoints` (start first, last waypoint last).
std::vector<Vector3> SamplePath(const Vector3& start, const std::vector<Vector3>& waypoints, PathType type,
                                int resolution);

}  // namespace Engine
