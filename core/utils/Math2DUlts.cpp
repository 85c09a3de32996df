/*
 * Computes plane angles, rotations and positions from a few shared steps. Polar turns an angle
 * into a vector; the look and turn functions go the other way through Normalise and UnsignedAngle,
 * then take the sign from one component of the input. Point searches lift 2D points to z = 0, so
 * the same index searches also serve the 3D templates in the header. Midpoint and circle functions
 * first build a candidate list and hand it to those searches. The random functions advance one
 * global source, so adding or reordering draws changes later results.
 */
#include "core/utils/Math2DUlts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "engine/render/WorldSpace.h"

namespace Vankit::Core {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr float kNormaliseEpsilon = 1e-5f;
constexpr double kAngleEpsilon = 1e-15;

Vector2 Polar(float angleDeg, float length) {
    const float rad = angleDeg * Math2DUlts::kDeg2Rad;
    return {std::cos(rad) * length, std::sin(rad) * length};
}

std::vector<Vector3> To3(const std::vector<Vector2>& points) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Vector2& p : points) out.emplace_back(p.x, p.y, 0.0f);
    return out;
}

// Testing i + 1 against the size, rather than i against size - 1, avoids unsigned wrap-around on
// an empty list. Four corners give three midpoints.
std::vector<Vector2> MidPoints(const std::vector<Vector2>& points) {
    std::vector<Vector2> mids;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) mids.push_back((points[i] + points[i + 1]) * 0.5f);
    return mids;
}
}  // namespace

Vector2 Math2DUlts::Normalise(const Vector2& v) {
    const float length = v.magnitude();
    if (length <= kNormaliseEpsilon) return Vector2::zero;  // NaN lengths divide through
    return v / length;
}

float Math2DUlts::UnsignedAngle(const Vector2& a, const Vector2& b) {
    // The product is taken in double because squared lengths multiplied as floats could overflow
    // or vanish. The threshold applies to the product of the two lengths, not to each one.
    const double denominator = std::sqrt(double(a.sqrMagnitude()) * double(b.sqrMagnitude()));
    if (denominator < kAngleEpsilon) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const double cosine = std::clamp(double(Vector2::Dot(a, b)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine)) * kRad2Deg;
}

// UnsignedAngle cannot tell left from right, so the sign comes from the side of the axis that
// forward lies on. Forward (1, 0) gives -90 for Y, a clockwise turn from +y, and 0 for X; forward
// (0, -1) gives -90 for X.
Vector3 Math2DUlts::LookEuler(const Vector2& forward, EDirection direction) {
    const Vector2 n = Normalise(forward);
    float z = 0.0f;
    if (direction == EDirection::Y) {
        z = UnsignedAngle(Vector2(0.0f, 1.0f), n);
        if (forward.x >= 0.0f) z = -z;
    } else {
        z = UnsignedAngle(Vector2(1.0f, 0.0f), n);
        if (forward.y <= 0.0f) z = -z;
    }
    return {0.0f, 0.0f, z};
}

Quaternion Math2DUlts::LookAt(const Vector2& forward, EDirection direction) {
    return Quaternion::Euler(0.0f, 0.0f, LookEuler(forward, direction).z);
}

Quaternion Math2DUlts::RotateTowards(const Quaternion& from, const Vector2& to, float delta, EDirection direction) {
    const Quaternion target = LookAt(to, direction);
    const float angle = Quaternion::Angle(from, target);  // 0 when |dot| > 0.999999
    // Returning early keeps delta / angle from dividing by zero when the rotation has already
    // arrived.
    if (angle == 0.0f) return target;
    // The fraction is the share of the remaining turn: 30 degrees of 90 gives 1/3. Capping it at 1
    // prevents overshoot, which the unclamped slerp would otherwise allow.
    return Quaternion::SlerpUnclamped(from, target, std::min(1.0f, delta / angle));
}

Vector2 Math2DUlts::GetDirectionByAngle(float angle) { return Polar(angle, 1.0f); }

Vector2 Math2DUlts::GetDirectionByAngleAndDistance(float angle, float distance) {
    return GetDirectionByAngle(angle) * distance;
}

Vector2 Math2DUlts::GetPositionByAngle(float angle, const Vector2& point, float radius) {
    return point + GetDirectionByAngle(angle) * radius;
}

Vector2 Math2DUlts::GetRandomPositionCircle(const Vector2& point, float radius) {
    const float angle = Engine::GlobalRandom().Range(-180.0f, 180.0f);
    return GetPositionByAngle(angle, point, radius);
}

// Draws the angle first, then the radius. The radius is uniform in length, not in area, so points
// lie denser towards the inner circle.
Vector2 Math2DUlts::GetRandomPositionCircle(const Vector2& point, float radiusFrom, float radiusTo) {
    const float angle = Engine::GlobalRandom().Range(-180.0f, 180.0f);
    const float radius = Engine::GlobalRandom().Range(radiusFrom, radiusTo);
    return GetPositionByAngle(angle, point, radius);
}

Vector2 Math2DUlts::GetRandomPositionCircle(const Vector2& point, float angleFrom, float angleTo, float radius) {
    const float angle = Engine::GlobalRandom().Range(angleFrom, angleTo);
    return GetPositionByAngle(angle, point, radius);
}

Vector2 Math2DUlts::GetRandomPositionCircle(const Vector2& point, float angleFrom, float angleTo, float radiusFrom,
                                            float radiusTo) {
    const float angle = Engine::GlobalRandom().Range(angleFrom, angleTo);
    const float radius = Engine::GlobalRandom().Range(radiusFrom, radiusTo);
    return GetPositionByAngle(angle, point, radius);
}

// An empty list has no mean, and NaN compares unequal even to itself, so callers need isnan or a
// size check to detect it.
Vector2 Math2DUlts::GetCenter(const std::vector<Vector2>& points) {
    if (points.empty()) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    Vector2 sum;
    for (const Vector2& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

std::size_t Math2DUlts::FarthestIndex(const Vector3& from, const std::vector<Vector3>& points) {
    if (points.empty()) throw std::out_of_range("Math2DUlts: the array of points is empty");
    std::size_t best = 0;
    float bestDistance = Vector3::Distance(from, points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float d = Vector3::Distance(from, points[i]);
        // The strict comparison keeps the earlier index on a tie; >= would return the last one.
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::size_t Math2DUlts::NearestIndex(const Vector3& from, const std::vector<Vector3>& points) {
    if (points.empty()) throw std::out_of_range("Math2DUlts: the array of points is empty");
    std::size_t best = 0;
    float bestDistance = Vector3::Distance(from, points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float d = Vector3::Distance(from, points[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

Vector3 Math2DUlts::WorldPositionOf(const Engine::Transform& t) { return Engine::WorldPosition(t); }

Vector2 Math2DUlts::MaxDistance(const Vector2& point, const std::vector<Vector2>& points) {
    // To3 keeps the order, so the index found in the lifted copy is valid in points. An empty list
    // throws inside the search, before the subscript is applied.
    return points[FarthestIndex(Vector3(point), To3(points))];
}

Vector2 Math2DUlts::MinDistance(const Vector2& point, const std::vector<Vector2>& points) {
    return points[NearestIndex(Vector3(point), To3(points))];
}

Vector2 Math2DUlts::MinDistanceMidPointOfPolygon(const Vector2& point, const std::vector<Vector2>& points) {
    return MinDistance(point, MidPoints(points));
}

Vector2 Math2DUlts::MaxDistanceMidPointOfPolygon(const Vector2& point, const std::vector<Vector2>& points) {
    return MaxDistance(point, MidPoints(points));
}

// Recovers the signed angle from +x, adds the turn and rebuilds the vector: (0, 2) turned by 90
// goes from 90 to 180 degrees and gives (-2, 0).
Vector2 Math2DUlts::AddAngle(const Vector2& forward, float _angle) {
    const float length = forward.magnitude();
    const Vector2 n = Normalise(forward);
    float a = UnsignedAngle(Vector2(1.0f, 0.0f), n);
    if (forward.y <= 0.0f) a = -a;
    return Polar(a + _angle, length);
}

Vector2 Math2DUlts::MinCircleCut(const Vector2& pos, float radius, const std::vector<Vector2>& points) {
    std::vector<Vector2> centres;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 p = points[i];
        const Vector2 m = (p + points[i + 1]) * 0.5f;
        const float h = (m - p).magnitude();
        // Half the chord and the radius form a right triangle with its right angle at the
        // midpoint, so theta is the angle at p between chord and centre. For p (0, 0), next point
        // (6, 0) and radius 5, h is 3, theta about 53.13, and the two centres are (3, 4) and (3,
        // -4).
        const float theta = static_cast<float>(std::acos(double(h / radius))) * kRad2Deg;
        centres.push_back(p + Normalise(AddAngle(m - p, theta)) * radius);
        centres.push_back(p + Normalise(AddAngle(m - p, -theta)) * radius);
    }
    return MinDistance(pos, centres);
}

Vector2 Math2DUlts::Random() {
    const int x = Engine::GlobalRandom().Range(-1, 1);
    const int y = Engine::GlobalRandom().Range(-1, 1);
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vector2 Math2DUlts::Random(float minx, float miny, float maxx, float maxy) {
    const float x = Engine::GlobalRandom().Range(minx, maxx);
    const float y = Engine::GlobalRandom().Range(miny, maxy);
    return {x, y};
}

// Takes its arguments as positions, not directions: (1, 1) to (1, 3) gives 90. Equal points give
// 0.
float Math2DUlts::AngleBetweenTwoVector(const Vector2& pos1, const Vector2& pos2) {
    return static_cast<float>(std::atan2(double(pos2.y - pos1.y), double(pos2.x - pos1.x))) * kRad2Deg;
}

float Math2DUlts::Clamp0360(float eulerAngles) {
    // Ceil leaves a result at or below zero, which the next step lifts by one turn: 370 becomes
    // -350, then 10; -30 becomes 330; 360 becomes 0 directly.
    float result = eulerAngles - std::ceil(eulerAngles / 360.0f) * 360.0f;
    if (result < 0.0f) result += 360.0f;
    return result;
}

}  // namespace Vankit::Core
