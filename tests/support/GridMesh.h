#pragma once
// A flat square grid of triangles in the XZ plane, centred on the origin: `cells` by `cells`
// cells of `cell` metres, two triangles each (used as a triangle-mesh floor by the physics tests
// and the physics benchmark).
#include <memory>

#include "engine/physics/Mesh.h"

namespace TestSupport {

inline std::shared_ptr<Engine::Mesh> GridMesh(int cells, float cell) {
    auto mesh = std::make_shared<Engine::Mesh>();
    const float half = cells * cell * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->vertices.push_back({x * cell - half, 0, z * cell - half});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const int i = z * (cells + 1) + x;
            mesh->triangles.insert(mesh->triangles.end(), {i, i + cells + 1, i + 1, i + 1, i + cells + 1, i + cells + 2});
        }
    return mesh;
}

}  // namespace TestSupport
