/*
 * Stores a path as control points in local space and evaluates positions and directions along it.
 * World-space input passes through WorldToLocal before it is stored, and world-space results are
 * computed locally first and then passed through LocalToWorld. The point setters end in Touch,
 * which advances the revision and tells the listeners. Directions are taken from two evaluated
 * positions, so they follow the same interpolation rule.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents there.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

Vector3 SplineComputer::LocalToWorld(const Vector3& local) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), local);
}

Vector3 SplineComputer::WorldToLocal(const Vector3& world) const {
    const Transform& t = transform();
    // Undoes LocalToWorld in reverse order: translation, then rotation, then scale.
    const Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const Vector3 s = t.lossyScale();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

Vector3 SplineComputer::GetPointPosition(int index, SplineSpace space) const {
    if (index < 0 || index >= pointCount()) return Vector3::zero;
    const Vector3& p = points[static_cast<std::size_t>(index)];
    return space == SplineSpace::World ? LocalToWorld(p) : p;
}

void SplineComputer::SetPointPosition(int index, const Vector3& position, SplineSpace space) {
    if (index < 0 || index >= pointCount()) return;
    points[static_cast<std::size_t>(index)] = space == SplineSpace::World ? WorldToLocal(position) : position;
    Touch();
}

void SplineComputer::SetPoints(std::vector<Vector3> positions, SplineSpace space) {
    if (space == SplineSpace::World)
        for (auto& p : positions) p = WorldToLocal(p);
    points = std::move(positions);
    Touch();
}

void SplineComputer::Touch() {
    // Counted before raising, so a listener that reads revision() already sees the new number.
    ++revision_;
    OnChanged.Raise();
}

Vector3 SplineComputer::EvaluatePosition(double percent, SplineSpace space) const {
    const int n = pointCount();
    Vector3 local;
    if (n == 1) {
        local = points[0];
    } else if (n >= 2) {
        const double p = std::clamp(percent, 0.0, 1.0);
        // With 5 points, percent 0.6 gives x = 2.4: segment 2, local t 0.4.
        const double x = p * (n - 1);
        int seg = static_cast<int>(std::floor(x));
        // Percent 1 gives x = n - 1, where no segment starts. Stepping back one segment makes t =
        // 1, which yields the last point.
        if (seg >= n - 1) seg = n - 2;
        const float t = static_cast<float>(x - seg);
        // Clamping the index repeats the end points as outer controls, so the first and last
        // segments need no special case.
        auto at = [&](int i) { return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
        // Control points are returned as stored, without rounding from the polynomial.
        if (t <= 0.0f) local = at(seg);
        else if (t >= 1.0f) local = at(seg + 1);
        else local = CatmullRom(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), t);
    }
    return space == SplineSpace::World ? LocalToWorld(local) : local;
}

Vector3 SplineComputer::EvaluateDirection(double percent, SplineSpace space) const {
    const int n = pointCount();
    // One sixteenth of a segment to each side; with 5 points that is 0.015625. Near the ends the
    // clamp below shortens the chord to the part inside the path.
    const double h = n >= 2 ? 0.5 / (8.0 * (n - 1)) : 0.01;
    const double a = std::clamp(percent - h, 0.0, 1.0), b = std::clamp(percent + h, 0.0, 1.0);
    Vector3 d = EvaluatePosition(b, space) - EvaluatePosition(a, space);
    // Coinciding samples have no direction to normalize, so a chord shorter than about 1e-6 falls
    // back to forward.
    if (d.sqrMagnitude() < 1e-12f) return space == SplineSpace::World ? transform().forward() : Vector3::forward;
    return d.normalized();
}

void SplineComputer::DeclareFields(Serial::TableBuilder<SplineComputer>& t) { t.Field("points", &SplineComputer::points); }

}  // namespace Engine
