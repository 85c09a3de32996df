#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/utils/Math2DUlts.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using Engine::Quaternion;
using Engine::Vector2;
using Vankit::Core::EDirection;
using Vankit::Core::Math2DUlts;

namespace {

void ExpectNear(const Vector2& a, const Vector2& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(Math2DUltsTest, LookEulerTurnsTheChosenAxisOntoForward) {
    struct Case {
        Vector2 forward;
        EDirection axis;
        float z;
    };
    for (const Case c : {Case{{1, 1}, EDirection::Y, -45}, Case{{1, 1}, EDirection::X, 45},
                         Case{{-1, 0}, EDirection::Y, 90}, Case{{0, 0}, EDirection::Y, 0}, Case{{0, 0}, EDirection::X, 0},
                         Case{{0, -3}, EDirection::X, -90}, Case{{-2, -2}, EDirection::X, -135},
                         Case{{0, 1}, EDirection::Y, 0}, Case{{0, -1}, EDirection::Y, -180},
                         Case{{1e-6f, 0}, EDirection::X, 0}}) {
        SCOPED_TRACE(c.forward.ToString() + (c.axis == EDirection::X ? " X" : " Y"));
        const auto e = Math2DUlts::LookEuler(c.forward, c.axis);
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 0);
        EXPECT_NEAR(e.z, c.z, 1e-3f);
        EXPECT_TRUE(Math2DUlts::LookAt(c.forward, c.axis) == Quaternion::Euler(0, 0, c.z));
    }
}

TEST(Math2DUltsTest, RotateTowardsStepsByAtMostDelta) {
    const Quaternion from = Quaternion::identity;
    const Vector2 left(-1, 0);  // with Y: z = 90
    EXPECT_TRUE(Math2DUlts::RotateTowards(from, left, 30, EDirection::Y) == Quaternion::Euler(0, 0, 30));
    EXPECT_TRUE(Math2DUlts::RotateTowards(from, left, 200, EDirection::Y) == Quaternion::Euler(0, 0, 90));
    const Quaternion there = Quaternion::Euler(0, 0, 90);
    EXPECT_TRUE(Math2DUlts::RotateTowards(there, left, 5, EDirection::Y).Equals(Math2DUlts::LookAt(left, EDirection::Y)));
    EXPECT_TRUE(Math2DUlts::RotateTowards(Quaternion(), {0, 1}, 10, EDirection::X) == Quaternion::Euler(0, 0, 10));
}

TEST(Math2DUltsTest, AnglesAndDirections) {
    ExpectNear(Math2DUlts::GetDirectionByAngle(90), {0, 1});
    ExpectNear(Math2DUlts::GetDirectionByAngleAndDistance(180, 3), {-3, 0});
    ExpectNear(Math2DUlts::GetPositionByAngle(-90, {1, 1}, 2), {1, -1});
    ExpectNear(Math2DUlts::AddAngle({2, 0}, 90), {0, 2});
    ExpectNear(Math2DUlts::AddAngle({0, -3}, 90), {3, 0});
    ExpectNear(Math2DUlts::AddAngle({0, 0}, 45), {0, 0});
    EXPECT_FLOAT_EQ(Math2DUlts::AngleBetweenTwoVector({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(Math2DUlts::AngleBetweenTwoVector({1, 1}, {0, 1}), 180);
    EXPECT_FLOAT_EQ(Math2DUlts::AngleBetweenTwoVector({0, 0}, {0, -2}), -90);
    for (auto [in, out] : {std::pair{370.0f, 10.0f}, std::pair{-10.0f, 350.0f}, std::pair{360.0f, 0.0f},
                           std::pair{720.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{-725.0f, 355.0f},
                           std::pair{359.5f, 359.5f}})
        EXPECT_FLOAT_EQ(Math2DUlts::Clamp0360(in), out) << in;
    ExpectNear(Math2DUlts::Normalise({1e-5f, 0}), {0, 0}, 0);
    ExpectNear(Math2DUlts::Normalise({3, 4}), {0.6f, 0.8f});
}

TEST(Math2DUltsTest, NearestAndFarthestPointsKeepTheEarliestOnTies) {
    const std::vector<Vector2> pts = {{1, 0}, {0, 1}, {-3, 0}, {0, -3}};
    EXPECT_TRUE(Math2DUlts::MinDistance({0, 0}, pts).Equals({1, 0}));
    EXPECT_TRUE(Math2DUlts::MaxDistance({0, 0}, pts).Equals({-3, 0}));
    EXPECT_TRUE(Math2DUlts::MinDistance({0, 0.9f}, pts).Equals({0, 1}));
    // Three points give two midpoints, (1, 0) and (2, 1); the closing pair is not used.
    const std::vector<Vector2> tri = {{0, 0}, {2, 0}, {2, 2}};
    EXPECT_TRUE(Math2DUlts::MinDistanceMidPointOfPolygon({1, 1.2f}, tri).Equals({2, 1}));
    EXPECT_TRUE(Math2DUlts::MaxDistanceMidPointOfPolygon({2, 1.5f}, tri).Equals({1, 0}));
    EXPECT_THROW(Math2DUlts::MinDistance({0, 0}, {}), std::out_of_range);
    EXPECT_THROW(Math2DUlts::MaxDistance({0, 0}, {}), std::out_of_range);
    EXPECT_THROW(Math2DUlts::MinDistanceMidPointOfPolygon({0, 0}, {{1, 1}}), std::out_of_range);

    ExpectNear(Math2DUlts::GetCenter({{0, 0}, {2, 0}, {1, 3}}), {1, 1});
    const Vector2 none = Math2DUlts::GetCenter({});
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y));
}

TEST(Math2DUltsTest, MinCircleCutPicksTheNearestCentreThroughConsecutivePoints) {
    const std::vector<Vector2> pts = {{0, 0}, {2, 0}};
    const float r = std::sqrt(2.0f);
    ExpectNear(Math2DUlts::MinCircleCut({1, 5}, r, pts), {1, 1});
    ExpectNear(Math2DUlts::MinCircleCut({0, -3}, r, pts), {1, -1});
    ExpectNear(Math2DUlts::MinCircleCut({5, 4}, 2, {{0, 0}, {2, 0}, {4, 0}}), {3, std::sqrt(3.0f)});
    const Vector2 apart = Math2DUlts::MinCircleCut({0, 0}, 0.5f, pts);  // 2 apart, radius 0.5
    EXPECT_TRUE(std::isnan(apart.x));
}

TEST(Math2DUltsTest, RandomDrawsFollowTheEngineSourceInOrder) {
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 200; ++i) {
        const Vector2 v = Math2DUlts::Random();
        seen.insert({v.x, v.y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{-1, -1}, {-1, 0}, {0, -1}, {0, 0}}));

    Engine::SeedGlobalRandom(99);
    Engine::Random mirror(99);
    const Vector2 p(2, 3);
    const float a1 = mirror.Range(-180.0f, 180.0f);
    ExpectNear(Math2DUlts::GetRandomPositionCircle(p, 4), Math2DUlts::GetPositionByAngle(a1, p, 4));
    const float a2 = mirror.Range(-180.0f, 180.0f);
    const float r2 = mirror.Range(1.0f, 2.0f);
    ExpectNear(Math2DUlts::GetRandomPositionCircle(p, 1.0f, 2.0f), Math2DUlts::GetPositionByAngle(a2, p, r2));
    const float a3 = mirror.Range(10.0f, 20.0f);
    ExpectNear(Math2DUlts::GetRandomPositionCircle(p, 10.0f, 20.0f, 5.0f), Math2DUlts::GetPositionByAngle(a3, p, 5));
    const float a4 = mirror.Range(30.0f, 40.0f);
    const float r4 = mirror.Range(6.0f, 7.0f);
    ExpectNear(Math2DUlts::GetRandomPositionCircle(p, 30.0f, 40.0f, 6.0f, 7.0f),
               Math2DUlts::GetPositionByAngle(a4, p, r4));
    const float x = mirror.Range(-1.0f, 1.0f);
    const float y = mirror.Range(5.0f, 6.0f);
    ExpectNear(Math2DUlts::Random(-1, 5, 1, 6), {x, y}, 0);
}

class Math2DUltsSceneTest : public TestSupport::EngineTest {};

TEST_F(Math2DUltsSceneTest, ComponentFormsMeasureWorldPositionsIn3D) {
    LoadScene("S", [](Engine::Scene&) {});
    auto make = [&](const char* name, Engine::Vector3 at, Engine::Transform* parent = nullptr) {
        auto& o = world().CreateObject(name);
        if (parent) o.transform().SetParent(parent);
        o.transform().SetLocalPosition(at);
        return &o.transform();
    };
    Engine::Transform* origin = make("Origin", {0, 0, 0});
    Engine::Transform* parent = make("Parent", {0, 0, 10});
    Engine::Transform* a = make("A", {0, 0, -9}, parent);  // world (0, 0, 1)
    Engine::Transform* b = make("B", {0, 3, 0});
    Engine::Transform* c = make("C", {0, -3, 0});
    const std::vector<Engine::Transform*> all = {b, a, c};
    EXPECT_EQ(Math2DUlts::MinDistance(*origin, all), a);
    EXPECT_EQ(Math2DUlts::MaxDistance(*origin, all), b);  // b and c tie: the earliest
    EXPECT_THROW(Math2DUlts::MinDistance(*origin, std::vector<Engine::Transform*>{}), std::out_of_range);
    EXPECT_THROW(Math2DUlts::MinDistance(*origin, std::vector<Engine::Transform*>{a, nullptr}), Engine::MissingObjectError);
}

}  // namespace
