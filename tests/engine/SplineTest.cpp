// engine/spline: points in local and world space, evaluation at a percent, the mesh's clip span
// and its colliders, the positioner and the follower.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Compares axis by axis, so tol bounds each component and not the distance between the two points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class SplineTest : public TestSupport::EngineTest {
protected:
    // The points are given in local space, so a test can use simple coordinates and let at, rot
    // and scale place them in the world.
    SplineComputer& Spline(std::vector<Vector3> pts, const Vector3& at = Vector3::zero,
                           const Quaternion& rot = Quaternion::identity, const Vector3& scale = Vector3::one) {
        GameObject& o = world().CreateObject("Branch");
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalRotation(rot);
        o.transform().SetLocalScale(scale);
        auto& s = o.AddComponent<SplineComputer>();
        s.SetPoints(std::move(pts), SplineSpace::Local);
        return s;
    }
};

TEST_F(SplineTest, EvaluationPassesThroughThePointsAtUniformPercents) {
    // The corner lets the value at 0.25 be worked out by hand. Halfway through a segment the four
    // weights are -1/16, 9/16, 9/16 and -1/16, and the first point stands in for its missing
    // neighbour: x = -2/16 = -0.125 and z = (9 * 2 - 2) / 16 = 1.
    auto& s = Spline({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}});
    struct Case { double percent; Vector3 expected; };
    // Two segments share the range evenly, so 0.5 is the middle point; -3 and 7 clamp to the ends.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.5, {0, 0, 2}}, Case{1, {2, 0, 2}}, Case{-3, {0, 0, 0}},
                          Case{7, {2, 0, 2}}}) {
        SCOPED_TRACE(c.percent);
        ExpectNear(s.EvaluatePosition(c.percent), c.expected);
    }
    // Between points the curve is Catmull-Rom: halfway along the first segment it bows away from
    // the corner that follows.
    ExpectNear(s.EvaluatePosition(0.25), {-0.125f, 0, 1});
}

TEST_F(SplineTest, PointsReadAndWrittenThroughARotatedScaledTransform) {
    auto& s = Spline({{0, 0, 0}, {0, 0, 1}}, {1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(s.GetPointPosition(1), {3, 2, 3});  // local +Z turned to +X, doubled
    ExpectNear(s.GetPointPosition(1, SplineSpace::Local), {0, 0, 1});
    s.SetPointPosition(1, {1, 2, 7});  // 4 m ahead in world +Z = local -X, halved
    ExpectNear(s.GetPointPosition(1, SplineSpace::Local), {-2, 0, 0});
    ExpectNear(s.WorldToLocal(s.LocalToWorld({0.5f, -1, 3})), {0.5f, -1, 3});
    s.SetPointPosition(9, {5, 5, 5});
    EXPECT_EQ(s.pointCount(), 2) << "an index out of range writes nothing";
    // Plain zero, not a local zero sent through the transform, which would give (1, 2, 3).
    ExpectNear(s.GetPointPosition(9), Vector3::zero);
}

TEST_F(SplineTest, MeshCollidersCoverTheVisibleSpanAndFollowClipAndPoints) {
    auto& s = Spline({{0, 0, 0}, {0, 0, 4}});
    auto& mesh = s.gameObject().AddComponent<SplineMesh>();
    mesh.colliderEnabled = true;
    mesh.colliderSegments = 4;
    mesh.thickness = 0.5f;
    // The fields above are set directly, so this call applies them; the clip setters and the point
    // write below take effect without one.
    mesh.Rebuild();
    // The ray runs along -X from x = 5 to x = -5 at height 0, so it crosses a branch lying on the
    // Z axis at the given z.
    auto blocked = [](float z) { return Physics::Raycast({5, 0, z}, {-1, 0, 0}, 10.0f); };
    EXPECT_TRUE(blocked(1)) << "the whole branch blocks";
    EXPECT_TRUE(blocked(3.5f));
    // Half of the 4 m branch ends at z = 2, so z = 1 stays covered and 3.5 does not.
    mesh.SetClipTo(0.5f);
    EXPECT_TRUE(blocked(1));
    EXPECT_FALSE(blocked(3.5f)) << "the clipped span carries no collider";
    mesh.SetClipRange(0, 0);
    EXPECT_FALSE(blocked(1)) << "an empty span disables every box";
    EXPECT_TRUE(mesh.vertices().empty());
    mesh.SetClipRange(0, 1);
    // Read after the span is widened again, so the difference counts the point change alone.
    const int before = mesh.rebuildCount();
    s.SetPointPosition(1, {4, 0, 0}, SplineSpace::Local);
    EXPECT_EQ(mesh.rebuildCount(), before + 1) << "a point change rebuilds at once";
    EXPECT_FALSE(blocked(3.5f));
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10.0f)) << "the branch now lies along +X";
    // Each end is clamped to 0..1 by itself and the two are not swapped, so clipFrom may end up
    // above clipTo.
    mesh.SetClipRange(2, -1);
    EXPECT_FLOAT_EQ(mesh.clipFrom, 1);
    EXPECT_FLOAT_EQ(mesh.clipTo, 0);
}

TEST_F(SplineTest, PositionerAndFollowerTrackTheSpline) {
    auto& s = Spline({{0, 0, 0}, {0, 0, 2}}, {0, 1, 0});
    GameObject& rider = world().CreateObject("Rider");
    auto& pos = rider.AddComponent<SplinePositioner>();
    pos.spline = Ref<SplineComputer>(&s);
    pos.SetPercent(0.5);
    Frames(1);
    ExpectNear(rider.transform().position(), {0, 1, 1});
    GameObject& tip = world().CreateObject("Tip");
    auto& f = tip.AddComponent<SplineFollower>();
    f.spline = Ref<SplineComputer>(&s);
    // No percent was set on the follower, and it is expected at the far end of the spline.
    Frames(1);
    ExpectNear(tip.transform().position(), {0, 1, 2});
    // One point write moves both users: the tip to the new end, and the rider to half of 6, z = 3.
    s.SetPointPosition(1, {0, 0, 6}, SplineSpace::Local);
    ExpectNear(tip.transform().position(), {0, 1, 6});  // at once, no frame needed
    ExpectNear(rider.transform().position(), {0, 1, 3});
    s.transform().SetLocalPosition({5, 1, 0});
    Frames(1);  // a fixed step places the follower again
    ExpectNear(tip.transform().position(), {5, 1, 6});
    world().Destroy(s.gameObject());
    Frames(2);  // a dead spline leaves its users where they are
    ExpectNear(tip.transform().position(), {5, 1, 6});
}

}  // namespace
