#pragma once
// An axis-aligned box: centre and half extents.
#include "engine/math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

}  // namespace Engine
