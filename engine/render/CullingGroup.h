#pragma once
// Culling groups: bounding spheres tested against a camera's view and sorted into distance bands,
// evaluated once per frame in the culling phase (frame phase 14, before audio).
//
// The group keeps its own copy of the spheres (they do not move after SetBoundingSpheres). With
// bounding distances d0 < d1 < ... a sphere's band is the number of distances its distance
// reaches: nearer than d0 is band 0, beyond the last is band N. A sphere's distance is measured
// from the reference point (a transform, read each evaluation, or a fixed point) to the sphere's
// surface (centre distance minus radius, at least 0). Without bounding distances every sphere is
// in band 0. A sphere is visible when the target camera is live, active and enabled and the
// sphere lies inside or crosses its six frustum planes.
//
// The first evaluation after the spheres, their count, the distances or the camera were set
// reports every sphere; later ones report the spheres whose visibility or band changed, in index
// order. The callback is bound to its owner component (skipped once it is dead). The callback may
// dispose the group or replace its spheres: the evaluation stops or restarts at the next frame.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"

namespace Engine {

class Camera;
class Component;
class Transform;

struct BoundingSphere {
    Vector3 position;
    float radius = 0;
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int currentDistance = 0;
    int previousDistance = 0;
    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

class CullingGroup {
public:
    using StateChanged = std::function<void(const CullingGroupEvent&)>;

    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Stops evaluation for good; the group answers as empty from then on.
    void Dispose();
    bool disposed() const;

    void SetTargetCamera(Camera* camera);
    Camera* targetCamera() const;
    // The count becomes the array's size.
    void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
    // Clamped to [0, number of spheres].
    void SetBoundingSphereCount(int count);
    int boundingSphereCount() const;
    void SetBoundingDistances(std::vector<float> distances);
    void SetDistanceReferencePoint(Transform* transform);
    void SetDistanceReferencePoint(const Vector3& point);
    void SetStateChangedCallback(Component& owner, StateChanged callback);

    // The last evaluated state of a sphere (false / 0 before the first evaluation or out of range).
    bool IsVisible(int index) const;
    int GetDistance(int index) const;

    // One evaluation now (the frame hook calls this for every live group).
    void Evaluate();

    struct State;

private:
    std::shared_ptr<State> state_;
};

namespace CullingGroups {
// Adds the evaluation of every live group to the culling phase; idempotent.
void Install();
bool Installed();
// Groups not disposed.
int LiveCount();
}  // namespace CullingGroups

}  // namespace Engine
