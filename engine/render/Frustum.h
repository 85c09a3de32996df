#pragma once
// Frustum planes of a camera and the box test against them.
//
// A plane keeps the points p with Dot(normal, p) + distance >= 0 (normals point into the view).
// CalculateFrustumPlanes writes six planes in the order left, right, bottom, top, near, far,
// from the camera's world position and rotation, field of view (or orthographic size), aspect
// and clip distances.
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
};

namespace GeometryUtility {
inline constexpr int kFrustumPlaneCount = 6;
// Into `planes` (six entries); no allocation.
void CalculateFrustumPlanes(const Camera& camera, Plane* planes);
// True when the box lies inside or crosses every one of the `count` planes.
bool TestPlanesAABB(const Plane* planes, int count, const Bounds& bounds);
// True when the sphere lies inside or crosses every plane.
bool TestPlanesSphere(const Plane* planes, int count, const Vector3& center, float radius);
}  // namespace GeometryUtility

}  // namespace Engine
