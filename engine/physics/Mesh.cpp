/*
 * Checks triangle-mesh data and binds its two serialized fields. Problem returns the first fault
 * found, testing triangles before vertices.
 */
#include "engine/physics/Mesh.h"

#include <cmath>

#include "engine/scene/SceneCodecs.h"

namespace Engine {

std::string Mesh::Problem() const {
    if (triangles.empty()) return "the mesh has no triangles";
    if (triangles.size() % 3 != 0)
        return "the mesh has " + std::to_string(triangles.size()) + " triangle indices, not a multiple of 3";
    // With 3 vertices, index 2 passes and 3 is reported. With no vertices every index fails, so an
    // empty vertex list needs no check.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", outside the " +
                   std::to_string(vertices.size()) + " vertices";
    // Vertices no triangle uses are tested too, since MakeShape copies them all.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not finite";
    }
    return {};
}

void Mesh::DeclareFields(Serial::TableBuilder<Mesh>& t) {
    t.Field("vertices", &Mesh::vertices).Field("triangles", &Mesh::triangles);
}

}  // namespace Engine
