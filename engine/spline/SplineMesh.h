#pragma once
// The mesh generated along a spline: the span between the fractions clipFrom and clipTo is shown,
// as rings of `sides` vertices around the spline turned by the roll `rotation` (degrees). With
// `colliderEnabled` the visible span also carries boxes of `thickness` along it (one per
// `colliderSegments` part, on child objects of this one, on this object's layer), so a branch
// blocks or carries: they follow every change of the points and of the clip at once, and are
// disabled while the span is empty. Main thread.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

class SplineComputer;
class BoxCollider;

class SplineMesh : public Component {
public:
    static constexpr const char* kTypeName = "SplineMesh";
    // Scene values beyond these are cut to them (a typo must not make a million objects).
    static constexpr int kMaxSides = 32;
    static constexpr int kMaxSamples = 32;
    static constexpr int kMaxColliderSegments = 64;

    Ref<SplineComputer> spline;  // this object's when unset
    float rotation = 0;          // roll about the spline, degrees
    float clipFrom = 0;
    float clipTo = 1;
    float thickness = 0.3f;
    std::int32_t sides = 6;
    std::int32_t samplesPerSegment = 4;
    bool colliderEnabled = false;
    std::int32_t colliderSegments = 6;

    SplineComputer* Spline() const { return spline.get(); }
    void SetRotation(float degrees);
    // Each clamped to [0, 1].
    void SetClipFrom(float value);
    void SetClipTo(float value);
    void SetClipRange(float from, float to);

    // The generated vertices (rings along the visible span, world space) and how often the mesh
    // and its colliders were built.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    int rebuildCount() const { return rebuilds_; }
    // The colliders along the span (empty without colliderEnabled).
    std::vector<BoxCollider*> colliders() const;
    // Builds the mesh and the colliders now.
    void Rebuild();

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    static void DeclareFields(Serial::TableBuilder<SplineMesh>& t);

private:
    void Bind();
    void Unbind();
    void BuildColliders(SplineComputer& s);
    std::vector<Vector3> vertices_;
    std::vector<Ref<BoxCollider>> boxes_;
    Ref<SplineComputer> bound_;
    std::uint64_t token_ = 0;
    int rebuilds_ = 0;
};

// Keeps its object at a fraction of a spline (world position), following every change.
class SplinePositioner : public Component {
public:
    static constexpr const char* kTypeName = "SplinePositioner";

    Ref<SplineComputer> spline;
    double percent = 0;

    SplineComputer* Spline() const { return spline.get(); }
    double GetPercent() const { return percent; }
    // Clamped to [0, 1]; places the object at once.
    void SetPercent(double value);
    void Place();

    void OnActivated() override;
    void OnDeactivated() override;

    static void DeclareFields(Serial::TableBuilder<SplinePositioner>& t);

private:
    Ref<SplineComputer> bound_;
    std::uint64_t token_ = 0;
};

// Keeps its object on one control point of a spline (-1: the last), in world space: at once on
// every change of the points, and again at the start of each fixed step (the spline's transform
// may have moved). A collider on this object therefore stands where the point is in every
// physics step.
class SplineFollower : public Component {
public:
    static constexpr const char* kTypeName = "SplineFollower";

    Ref<SplineComputer> spline;
    std::int32_t pointIndex = -1;

    void Place();
    void OnActivated() override;
    void OnDeactivated() override;
    void FixedTick() override;

    static void DeclareFields(Serial::TableBuilder<SplineFollower>& t);

private:
    Ref<SplineComputer> bound_;
    std::uint64_t token_ = 0;
};

}  // namespace Engine
