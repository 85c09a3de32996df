/*
 * Turns a camera's pose and lens into six inward-facing planes, then tests boxes and spheres by
 * their signed distance to each plane. The tests reject a volume only when it lies wholly behind a
 * single plane, so one just outside a corner of the view can still pass.
 */
#include "engine/render/Frustum.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/Transform.h"

namespace Engine::GeometryUtility {

namespace {
// Normalising makes GetDistanceToPoint a true length, which the sphere test needs to add a radius
// to it.
Plane Through(const Vector3& normal, const Vector3& point) {
    const Vector3 n = normal.normalized();
    return {n, -Vector3::Dot(n, point)};
}
}  // namespace

void CalculateFrustumPlanes(const Camera& camera, Plane* planes) {
    const Transform& t = camera.transform();
    const Vector3 p = WorldPosition(t);
    const Quaternion q = WorldRotation(t);
    const Vector3 f = q * Vector3::forward;
    const Vector3 r = q * Vector3::right;
    const Vector3 u = q * Vector3::up;
    if (camera.orthographic) {
        const float halfH = camera.orthographicSize;
        const float halfW = halfH * camera.aspect();
        planes[0] = Through(r, p - r * halfW);
        planes[1] = Through(r * -1.0f, p + r * halfW);
        planes[2] = Through(u, p - u * halfH);
        planes[3] = Through(u * -1.0f, p + u * halfH);
    } else {
        const float tanV = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float tanH = tanV * camera.aspect();
        // The side planes pass through the camera and lean by the half angle. With a 90 degree
        // view and aspect 1, tanH is 1 and the left normal is r + f, so the point p - r + f lies
        // exactly on the plane.
        planes[0] = Through(r + f * tanH, p);
        planes[1] = Through(r * -1.0f + f * tanH, p);
        planes[2] = Through(u + f * tanV, p);
        planes[3] = Through(u * -1.0f + f * tanV, p);
    }
    planes[4] = Through(f, p + f * camera.nearClipPlane);
    planes[5] = Through(f * -1.0f, p + f * camera.farClipPlane);
}

bool TestPlanesAABB(const Plane* planes, int count, const Bounds& bounds) {
    for (int i = 0; i < count; ++i) {
        const Vector3& n = planes[i].normal;
        // Half the box's width along the normal, which is how far its nearest corner extends
        // towards the inside.
        const float reach = std::fabs(n.x) * bounds.extents.x + std::fabs(n.y) * bounds.extents.y +
                            std::fabs(n.z) * bounds.extents.z;
        if (planes[i].GetDistanceToPoint(bounds.center) + reach < 0) return false;
    }
    return true;
}

bool TestPlanesSphere(const Plane* planes, int count, const Vector3& center, float radius) {
    for (int i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(center) + radius < 0) return false;
    return true;
}

}  // namespace Engine::GeometryUtility
