#pragma once
// Spline paths: a list of control points in the spline's local space, read and written by index in
// local or world space, evaluated at a percent in [0, 1]. One interpolation rule for every user:
// uniform Catmull-Rom through the points (the end points repeated as outer controls); a percent
// p maps onto the segments uniformly (segment floor(p × (n - 1)), the rest as its local t), so
// percent 0 is point 0 and percent 1 is the last point exactly. Local and world meet through the
// spline's transform: world = position + rotation × (lossy scale ⊙ local).
//
// A change of the points (and of the transform, through Touch) raises OnChanged at once, so the
// users (mesh, positioner, follower) rebuild before the next query or physics step. Main thread.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

enum class SplineSpace { Local, World };

class SplineComputer : public Component {
public:
    static constexpr const char* kTypeName = "SplineComputer";

    // Control points, spline-local.
    std::vector<Vector3> points;

    int pointCount() const { return static_cast<int>(points.size()); }
    // The point `index` (out of range: zero).
    Vector3 GetPointPosition(int index, SplineSpace space = SplineSpace::World) const;
    // Writes point `index` (out of range: nothing) and raises OnChanged.
    void SetPointPosition(int index, const Vector3& position, SplineSpace space = SplineSpace::World);
    // Writes every point at once (one OnChanged).
    void SetPoints(std::vector<Vector3> positions, SplineSpace space = SplineSpace::World);

    // The position at `percent` (clamped to [0, 1]); with one point that point, with none the
    // transform's position (local zero).
    Vector3 EvaluatePosition(double percent, SplineSpace space = SplineSpace::World) const;
    // The unit direction of travel at `percent` (the chord near it; forward of the transform when
    // the spline has no length there).
    Vector3 EvaluateDirection(double percent, SplineSpace space = SplineSpace::World) const;

    Vector3 LocalToWorld(const Vector3& local) const;
    // Inverse of LocalToWorld; a zero scale axis gives 0 on that axis.
    Vector3 WorldToLocal(const Vector3& world) const;

    // Raised after every change of the points (and by Touch). Users bind themselves as owner.
    Event<> OnChanged;
    // Counts the changes; users compare it with the value they built from.
    std::uint64_t revision() const { return revision_; }
    // The spline's transform moved or points were edited in place: tell the users.
    void Touch();

    static void DeclareFields(Serial::TableBuilder<SplineComputer>& t);

private:
    std::uint64_t revision_ = 1;
};

}  // namespace Engine
