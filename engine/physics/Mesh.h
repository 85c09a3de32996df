#pragma once
// Triangle-mesh data for static mesh colliders: a data asset
//   {"type": "Mesh", "fields": {"vertices": [[x, y, z], ...], "triangles": [i0, i1, i2, ...]}}
// three indices per triangle into `vertices`.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Mesh {
public:
    static constexpr const char* kTypeName = "Mesh";
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // "" when the mesh is usable, else why not (no triangles, a partial triangle, an index out
    // of range, a coordinate that is not finite).
    std::string Problem() const;

    static void DeclareFields(Serial::TableBuilder<Mesh>& t);
};

}  // namespace Engine
