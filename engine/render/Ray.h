#pragma once
// A half-line: an origin and a unit direction.
#include "engine/math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // normalised by the constructor

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
