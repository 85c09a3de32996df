#pragma once
// Plane geometry: directions and angles, random points on circles, nearest and farthest points.
// Angles are degrees; positive angles turn counter-clockwise (from +x towards +y). Random draws
// come from the engine's global source (floats with both bounds included, ints with the upper
// bound excluded).
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/TypeName.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Vankit::Core {

// The axis an object's forward points along in the plane: X is +x (angle 0), Y is +y.
enum class EDirection : std::int32_t { X = 0, Y = 1 };

class Math2DUlts {
public:
    static constexpr float kDeg2Rad = 0.017453292f;
    static constexpr float kRad2Deg = 57.29578f;

    // (0, 0, z): the z rotation that turns the `direction` axis onto `forward`.
    static Engine::Vector3 LookEuler(const Engine::Vector2& forward, EDirection direction);
    static Engine::Quaternion LookAt(const Engine::Vector2& forward, EDirection direction);
    // `from` turned towards LookAt(to, direction) by at most `delta` degrees.
    static Engine::Quaternion RotateTowards(const Engine::Quaternion& from, const Engine::Vector2& to, float delta,
                                            EDirection direction);

    static Engine::Vector2 GetDirectionByAngle(float angle);
    static Engine::Vector2 GetDirectionByAngleAndDistance(float angle, float distance);
    static Engine::Vector2 GetPositionByAngle(float angle, const Engine::Vector2& point, float radius);

    static Engine::Vector2 GetRandomPositionCircle(const Engine::Vector2& point, float radius);
    static Engine::Vector2 GetRandomPositionCircle(const Engine::Vector2& point, float radiusFrom, float radiusTo);
    static Engine::Vector2 GetRandomPositionCircle(const Engine::Vector2& point, float angleFrom, float angleTo,
                                                   float radius);
    static Engine::Vector2 GetRandomPositionCircle(const Engine::Vector2& point, float angleFrom, float angleTo,
                                                   float radiusFrom, float radiusTo);

    // The mean of the points; NaN components for none.
    static Engine::Vector2 GetCenter(const std::vector<Engine::Vector2>& points);

    // Farthest / nearest point (the earliest on equal distances); std::out_of_range for none.
    static Engine::Vector2 MaxDistance(const Engine::Vector2& point, const std::vector<Engine::Vector2>& points);
    static Engine::Vector2 MinDistance(const Engine::Vector2& point, const std::vector<Engine::Vector2>& points);
    // The same in 3D over world positions: the farthest component's transform, the nearest
    // component. A null or destroyed entry throws MissingObjectError.
    template <class C>
    static Engine::Transform* MaxDistance(const Engine::Transform& point, const std::vector<C*>& points);
    template <class C>
    static C* MinDistance(const Engine::Transform& point, const std::vector<C*>& points);

    // Min/MaxDistance to the midpoints of consecutive points (the last is not paired with the
    // first); std::out_of_range for fewer than two points.
    static Engine::Vector2 MinDistanceMidPointOfPolygon(const Engine::Vector2& point,
                                                        const std::vector<Engine::Vector2>& points);
    static Engine::Vector2 MaxDistanceMidPointOfPolygon(const Engine::Vector2& point,
                                                        const std::vector<Engine::Vector2>& points);

    // `forward` turned counter-clockwise by `_angle`, keeping its length.
    static Engine::Vector2 AddAngle(const Engine::Vector2& forward, float _angle);
    // Of the centres of the circles of `radius` through each pair of consecutive points, the one
    // nearest to `pos`. Pairs farther apart than 2 * radius give NaN centres.
    static Engine::Vector2 MinCircleCut(const Engine::Vector2& pos, float radius,
                                        const std::vector<Engine::Vector2>& points);

    // Each component -1 or 0.
    static Engine::Vector2 Random();
    static Engine::Vector2 Random(float minx, float miny, float maxx, float maxy);

    // atan2 of the step from pos1 to pos2, in degrees in [-180, 180].
    static float AngleBetweenTwoVector(const Engine::Vector2& pos1, const Engine::Vector2& pos2);
    // The angle brought into [0, 360).
    static float Clamp0360(float eulerAngles);

    // Divided by the length; (0, 0) for a length of 1e-5 or less.
    static Engine::Vector2 Normalise(const Engine::Vector2& v);
    // Unsigned angle between two vectors in degrees; 0 when either is (near) zero.
    static float UnsignedAngle(const Engine::Vector2& a, const Engine::Vector2& b);

private:
    static std::size_t FarthestIndex(const Engine::Vector3& from, const std::vector<Engine::Vector3>& points);
    static std::size_t NearestIndex(const Engine::Vector3& from, const std::vector<Engine::Vector3>& points);
    static Engine::Vector3 WorldPositionOf(const Engine::Transform& t);
    template <class C>
    static std::vector<Engine::Vector3> PositionsOf(const std::vector<C*>& points);
};

template <class C>
std::vector<Engine::Vector3> Math2DUlts::PositionsOf(const std::vector<C*>& points) {
    std::vector<Engine::Vector3> out;
    out.reserve(points.size());
    for (C* c : points) {
        if (c == nullptr || !c->alive()) throw Engine::MissingObjectError(Engine::TypeName<C>());
        out.push_back(WorldPositionOf(c->transform()));
    }
    return out;
}

template <class C>
Engine::Transform* Math2DUlts::MaxDistance(const Engine::Transform& point, const std::vector<C*>& points) {
    return &points[FarthestIndex(WorldPositionOf(point), PositionsOf(points))]->transform();
}

template <class C>
C* Math2DUlts::MinDistance(const Engine::Transform& point, const std::vector<C*>& points) {
    return points[NearestIndex(WorldPositionOf(point), PositionsOf(points))];
}

}  // namespace Vankit::Core

ENGINE_ENUM_NAMES(Vankit::Core::EDirection, "EDirection", {Vankit::Core::EDirection::X, "X"},
                  {Vankit::Core::EDirection::Y, "Y"})
