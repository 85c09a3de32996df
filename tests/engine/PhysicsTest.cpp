// engine/physics: queries, pairs and callbacks, bodies, contact, determinism, bad scene input.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/Json.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GridMesh.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Simulated seconds per step: 50 steps make one second, and 0.3 m per step is 15 m/s.
constexpr float kStep = 0.02f;

// Writes "<object> <callback> <other>" into the journal.
class Recorder : public Component {
public:
    static constexpr const char* kTypeName = "PhysicsRecorder";
    void OnTriggerEnter(Collider& o) override { Journal().push_back(name() + " TriggerEnter " + o.name()); }
    void OnTriggerStay(Collider& o) override { Journal().push_back(name() + " TriggerStay " + o.name()); }
    void OnTriggerExit(Collider& o) override { Journal().push_back(name() + " TriggerExit " + o.name()); }
    void OnCollisionEnter(const Collision& c) override {
        Journal().push_back(name() + " CollisionEnter " + c.collider->name());
        // Keeps the first contact's normal as this receiver was given it; an event without
        // contacts leaves zero, which no test takes for a direction.
        lastNormal = c.contacts.empty() ? Vector3::zero : c.contacts.front().normal;
    }
    void OnCollisionStay(const Collision& c) override { Journal().push_back(name() + " CollisionStay " + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { Journal().push_back(name() + " CollisionExit " + c.collider->name()); }
    Vector3 lastNormal;
};

enum class Body { None, Kinematic, Dynamic };

// Builds small scenes straight into the world and steps physics by hand. Creation order matters:
// objects made earlier have lower instance ids, which settle ties in queries and the order of
// callbacks. A test that repeats a scene in a loop destroys its objects and runs a frame before
// the next round.
class PhysicsTest : public TestSupport::EngineTest {
protected:
    // The size is the full edge length, so a unit box at x = 2 spans 1.5 to 2.5. Without a body
    // the box is static.
    GameObject& Box(const std::string& name, const Vector3& at, const Vector3& size = Vector3::one, Body body = Body::None,
                    bool trigger = false) {
        GameObject& o = world().CreateObject(name);
        o.transform().SetLocalPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        AddBody(o, body);
        return o;
    }
    GameObject& Sphere(const std::string& name, const Vector3& at, float radius, Body body = Body::None, bool trigger = false) {
        GameObject& o = world().CreateObject(name);
        o.transform().SetLocalPosition(at);
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetIsTrigger(trigger);
        AddBody(o, body);
        return o;
    }
    static void AddBody(GameObject& o, Body body) {
        if (body == Body::None) return;
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetIsKinematic(body == Body::Kinematic);
        // Without gravity a dynamic body stays where the test put it until something pushes it;
        // tests that need a fall or a resting contact turn gravity on again.
        rb.SetUseGravity(false);
    }
    static Recorder& Record(GameObject& o) { return o.AddComponent<Recorder>(); }
    GameObject& ChildOf(GameObject& parent, const std::string& name, const Vector3& local) {
        GameObject& o = world().CreateObject(name);
        // The parent is set before the local position, so the offset is measured from the parent
        // whatever the attachment did to the position.
        o.transform().SetParent(&parent.transform());
        o.transform().SetLocalPosition(local);
        return o;
    }
    static void Steps(int n) {
        // Steps physics alone and runs no frame, so tests that destroy objects call Frames(1)
        // themselves.
        for (int i = 0; i < n; ++i) Physics::Simulate(kStep);
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    GameObject& MeshFloor(int cells = 10, float cell = 2) {
        GameObject& o = world().CreateObject("Floor");
        o.AddComponent<MeshCollider>().SetSharedMesh(TestSupport::GridMesh(cells, cell));
        return o;
    }
};

// ---- queries ----

TEST_F(PhysicsTest, HitsComeByDistanceThenInstanceId) {
    // The farthest box is made first, so results in creation order would not match the expected
    // list.
    Box("Far", {6, 0, 0});
    Box("Twin2", {4, 0, 0});  // made first: the lower id of the two at one distance
    Box("Twin1", {4, 0, 0});
    Box("Near", {2, 0, 0});
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100)),
              (std::vector<std::string>{"Near", "Twin2", "Twin1", "Far"}));
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.2f, Vector3::right, 100)),
              (std::vector<std::string>{"Near", "Twin2", "Twin1", "Far"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 100));
    // The near face of the box at 2 lies at 2 - 0.5 = 1.5, and its normal faces back along the
    // ray.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
}

TEST_F(PhysicsTest, CastsReportShapesTouchedAtTheStartAtDistanceZero) {
    Box("Start", {0, 0, 0});
    Box("Ahead", {5, 0, 0});
    struct Case {
        const char* name;
        std::vector<RaycastHit> hits;
    };
    // The casts run while this table is filled, with both boxes already in place; the loop only
    // inspects the results.
    const Case cases[] = {
        {"sphere", Physics::SphereCastAll({0.2f, 0, 0}, 0.3f, Vector3::right, 10)},
        {"box", Physics::BoxCastAll({0.2f, 0, 0}, {0.3f, 0.3f, 0.3f}, Vector3::right, Quaternion::identity, 10)},
        {"capsule", Physics::CapsuleCastAll({0.2f, -0.3f, 0}, {0.2f, 0.3f, 0}, 0.3f, Vector3::right, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Names(c.hits), (std::vector<std::string>{"Start", "Ahead"}));
        EXPECT_EQ(c.hits[0].distance, 0);
        // A shape that already overlaps at the start has no surface it moved into, so the normal
        // is reported as the reverse of the cast direction.
        EXPECT_NEAR(c.hits[0].normal.x, -1, 1e-6f);
        // The near face of Ahead is at 4.5, the cast starts at 0.2 and the shape reaches 0.3 ahead
        // of its centre, which leaves 4.0 to travel.
        EXPECT_NEAR(c.hits[1].distance, 4.5f - 0.2f - 0.3f, 0.02f);
    }
}

TEST_F(PhysicsTest, TriggersAreFilteredByTheQueryRule) {
    Box("Trigger", {2, 0, 0}, Vector3::one, Body::None, true);
    Box("Solid", {4, 0, 0});
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        std::vector<std::string> hits;
    };
    // UseGlobal follows the global switch. Ignore and Collide are paired with the opposite global
    // value, to show that they override it.
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, {"Trigger", "Solid"}},
        {QueryTriggerInteraction::UseGlobal, false, {"Solid"}},
        {QueryTriggerInteraction::Ignore, true, {"Solid"}},
        {QueryTriggerInteraction::Collide, false, {"Trigger", "Solid"}},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, Physics::kAllLayers, c.q)), c.hits);
        std::vector<std::string> overlap;
        // Half extents of 1.5 about x = 3 span 1.5 to 4.5, which covers both boxes, so a missing
        // name is down to the trigger rule.
        for (Collider* col : Physics::OverlapBox({3, 0, 0}, {1.5f, 0.2f, 0.2f}, Quaternion::identity, Physics::kAllLayers, c.q))
            overlap.push_back(col->name());
        EXPECT_EQ(overlap, c.hits);
    }
}

TEST_F(PhysicsTest, LayerMasksSelectColliders) {
    Box("Ground", {2, 0, 0}).SetLayer(Layers::NameToLayer("Ground"));
    Box("Enemy", {4, 0, 0}).SetLayer(Layers::NameToLayer("Enemy"));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, LayerMask::GetMask({"Enemy"}).value)),
              (std::vector<std::string>{"Enemy"}));
    // A mask of zero selects no layer; it doesn't stand for a default of all layers.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, 0).empty());
}

TEST_F(PhysicsTest, AFullBufferKeepsTheNearest) {
    // Made from the farthest to the nearest, so filling the buffer in creation order would return
    // B4 and B3.
    for (int i = 4; i >= 1; --i) Box(std::string("B").append(std::to_string(i)), {2.0f * i, 0, 0});
    RaycastHit hits[2];
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vector3::right, hits, 100), 2);
    EXPECT_EQ(hits[0].collider->name(), "B1");
    EXPECT_EQ(hits[1].collider->name(), "B2");
    Collider* found[2];
    // The near face of B4 is at 8 - 0.5 = 7.5, so all four boxes touch the sphere and the
    // two-entry buffer has to choose.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 7.8f, found), 2);
    EXPECT_EQ(found[0]->name(), "B1");
    EXPECT_EQ(found[1]->name(), "B2");
}

// A sphere query meets what its surface reaches, nearest first by the distance from its centre to
// the touched point: a box holding the centre, a mesh, one child of a body (not the other), a
// sphere at a gap of zero; not one a hundredth of a metre away.
TEST_F(PhysicsTest, OverlapSphereOrdersWhatItTouchesByDistance) {
    Box("Inside", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    MeshFloor().transform().SetLocalPosition({0, -0.8f, 0});
    GameObject& rig = Box("Rig", {0, 0, 3}, {0.2f, 0.2f, 0.2f}, Body::Kinematic);
    // Near sits at z = 3 - 1.6 = 1.4 and comes within 0.9 of the query centre, while Rig's own box
    // starts at 2.9, out of reach.
    ChildOf(rig, "Near", {0, 0, -1.6f}).AddComponent<SphereCollider>().SetRadius(0.5f);
    ChildOf(rig, "Far", {0, 0, 2}).AddComponent<SphereCollider>().SetRadius(0.5f);
    Sphere("Touch", {1.5f, 0, 0}, 0.5f);
    Sphere("Apart", {-1.51f, 0, 0}, 0.5f);
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1)) names.push_back(c->name());
    // The distances are 0 for the box around the centre, 0.8 for the floor, 0.9 for Near and
    // exactly 1.0 for Touch. Apart stops at 1.01.
    EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Floor", "Near", "Touch"}));
    Collider* found[8];
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found), 4);
    EXPECT_EQ(found[3]->name(), "Touch");
    names.clear();
    // Far lies at z = 3 + 2 = 5 and begins at 4.5; the query spans 4.4 to 4.8. Finding Far alone
    // shows that colliders of one body are tested one by one.
    for (Collider* c : Physics::OverlapSphere({0, 0, 4.6f}, 0.2f)) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Far"}));
}

// A query by a mask whose layers hold few objects answers as the same query over every layer
// does, filtered: through layer changes, new objects and destroyed ones.
TEST_F(PhysicsTest, AQueryOfAFewLayersMatchesTheWholeWorldFiltered) {
    constexpr int kLayer = 5;
    std::vector<GameObject*> boxes;
    // Centres are 0.6 apart. The sphere about 2.5 reaches 5.1, so B0 to B8 touch it and B9, which
    // starts at 5.15, does not.
    for (int i = 0; i < 12; ++i) boxes.push_back(&Box("B" + std::to_string(i), {0.6f * i, 0, 0}, {0.5f, 0.5f, 0.5f}));
    for (int i : {2, 7}) boxes[static_cast<std::size_t>(i)]->SetLayer(kLayer);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->name());
        return out;
    };
    // Compares the masked query with the filtered full one, order included, and returns the count.
    // The callers pin that number, so two equally wrong lists, such as two empty ones, can't pass.
    auto expect = [&](const char* when) {
        std::vector<std::string> want;
        for (Collider* c : Physics::OverlapSphere({2.5f, 0, 0}, 2.6f))
            if (c->gameObject().layer() == kLayer) want.push_back(c->name());
        EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0, 0}, 2.6f, 1 << kLayer)), want) << when;
        return want.size();
    };
    EXPECT_EQ(expect("at first"), 2u);
    boxes[5]->SetLayer(kLayer);
    EXPECT_EQ(expect("after a layer change"), 3u);
    Box("New", {1.0f, 0, 0}, {0.5f, 0.5f, 0.5f}).SetLayer(kLayer);
    EXPECT_EQ(expect("with a new object"), 4u);
    // B2 is one of the two boxes first put on the layer, so the masked query must also forget a
    // member it already had.
    Destroy(*boxes[2]);
    Frames(1);
    EXPECT_EQ(expect("after a destroy"), 3u);
    for (int i = 0; i < 12; ++i)
        if (i != 2) boxes[static_cast<std::size_t>(i)]->SetLayer(kLayer);  // too many for the short list
    // Eight of the nine boxes in reach remain after B2 has gone, and New makes nine.
    EXPECT_EQ(expect("with every box on the layer"), 9u);
}

// ---- pairs ----

TEST_F(PhysicsTest, PairRulesDecideWhoHearsOfAnOverlap) {
    struct Case {
        const char* name;
        Body a, b;
        bool triggerA, triggerB;
        std::vector<std::string> expected;
    };
    // Reporting needs a body on at least one side. A trigger pair is then heard with any kind of
    // body, while a solid kinematic against a static stays silent. The expected lists also fix the
    // order: A, made first, hears first.
    const Case cases[] = {
        {"static-static trigger", Body::None, Body::None, true, false, {}},
        {"static trigger, kinematic body", Body::None, Body::Kinematic, true, false, {"A TriggerEnter B", "B TriggerEnter A"}},
        {"kinematic-static collision", Body::Kinematic, Body::None, false, false, {}},
        {"kinematic-kinematic collision", Body::Kinematic, Body::Kinematic, false, false,
         {"A CollisionEnter B", "B CollisionEnter A"}},
        {"dynamic-static collision", Body::Dynamic, Body::None, false, false, {"A CollisionEnter B", "B CollisionEnter A"}},
        {"trigger-trigger with a body", Body::Dynamic, Body::None, true, true, {"A TriggerEnter B", "B TriggerEnter A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        GameObject& a = Box("A", {0, 0, 0}, Vector3::one, c.a, c.triggerA);
        // Unit cubes half a metre apart overlap by 0.5, so every case is a clear overlap and only
        // the pair rules differ.
        GameObject& b = Box("B", {0.5f, 0, 0}, Vector3::one, c.b, c.triggerB);
        Record(a);
        Record(b);
        // One step yields the enter events and no stays, which keeps the expected lists complete.
        Physics::Simulate(kStep);
        EXPECT_EQ(Journal(), c.expected);
        Destroy(a);
        Destroy(b);
        Frames(1);
    }
}

TEST_F(PhysicsTest, CallbacksReachTheBodyObjectAndNormalsPointAtTheReceiver) {
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& body = world().CreateObject("Body");
    body.transform().SetLocalPosition({0, 0.5f, 0});
    body.AddComponent<Rigidbody>();
    GameObject& part = world().CreateObject("Part");
    part.transform().SetParent(&body.transform());
    part.AddComponent<BoxCollider>();
    Recorder& onBody = Record(body);
    Recorder& onPart = Record(part);
    Recorder& onFloor = Record(floor);
    Steps(2);
    // Three receivers hear one contact. The collider's own object comes before the object of its
    // body, and the others are told of Part, which holds the collider, not of Body.
    EXPECT_EQ(Journal()[0], "Floor CollisionEnter Part");
    EXPECT_EQ(Journal()[1], "Part CollisionEnter Floor");
    EXPECT_EQ(Journal()[2], "Body CollisionEnter Floor");
    // The same contact is given to each side with its own sign: up for the body above, down for
    // the floor.
    EXPECT_NEAR(onPart.lastNormal.y, 1, 1e-3f);
    EXPECT_NEAR(onBody.lastNormal.y, 1, 1e-3f);
    EXPECT_NEAR(onFloor.lastNormal.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, DisablingACollierDropsItsPairsWithoutAnExit) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    GameObject& mover = Box("Mover", {0, 0, 0}, Vector3::one, Body::Kinematic);
    Record(zone);
    Steps(1);
    ASSERT_EQ(Journal(), (std::vector<std::string>{"Zone TriggerEnter Mover"}));
    Journal().clear();
    // Disabling drops the pair silently. Code that counts enters against exits therefore gets no
    // exit for a collider switched off inside a zone.
    mover.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(Journal().empty());
    mover.GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    // A fresh Enter, not a Stay, shows that the pair was really forgotten while the collider was
    // off.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Zone TriggerEnter Mover"}));
    Journal().clear();
    mover.SetActive(false);
    Steps(1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PhysicsTest, GhostTriggersNeedNarrowPhaseContact) {
    // The box sits inside the sphere's bounding box, in its corner, but outside the sphere.
    GameObject& zone = Sphere("Zone", {0, 0, 0}, 1, Body::None, true);
    // The corner nearest to the sphere is (0.8, 0.8, 0.8), about 1.39 from the centre and so
    // outside the radius of 1, though each coordinate is within it.
    Box("Corner", {0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f}, Body::Kinematic);
    Record(zone);
    Steps(2);
    EXPECT_TRUE(Journal().empty());
    Box("Inside", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, Body::Kinematic);
    Steps(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Zone TriggerEnter Inside"}));
}

// Trigger pairs are decided by shape overlap alone: touching counts, a hair's gap does not, each
// collider of a body reports for itself, and a body asleep inside a trigger stays inside.
TEST_F(PhysicsTest, TriggerOverlapIsPerColliderExactAndHoldsWhileAsleep) {
    struct Gap {
        float gap;
        bool enters;
    };
    for (const Gap& g : {Gap{-0.01f, true}, Gap{0.0f, true}, Gap{0.01f, false}}) {
        SCOPED_TRACE("gap " + std::to_string(g.gap));
        Journal().clear();
        GameObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, Body::None, true);
        // The sphere's radius and the box's half edge are 0.5 each, so the surfaces meet at a
        // distance of exactly 1.0 and the gap is added to that.
        GameObject& box = Box("Box", {1.0f + g.gap, 0, 0}, Vector3::one, Body::Kinematic);
        Record(zone);
        Steps(1);
        EXPECT_EQ(Journal(), g.enters ? std::vector<std::string>{"Zone TriggerEnter Box"} : std::vector<std::string>{});
        Destroy(zone);
        Destroy(box);
        Frames(1);
    }

    Journal().clear();
    GameObject& rig = Box("Rig", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, Body::Kinematic, true);
    GameObject& left = ChildOf(rig, "Left", {-2, 0, 0});
    left.AddComponent<SphereCollider>().SetIsTrigger(true);
    GameObject& right = ChildOf(rig, "Right", {2, 0, 0});
    right.AddComponent<SphereCollider>().SetIsTrigger(true);
    // Post spans x = 2 to 3. The Right sphere, centred at 2, reaches into it, while Left and Rig's
    // own box are well away, so a report on behalf of the whole body would be wrong.
    GameObject& post = Box("Post", {2.5f, 0, 0});
    Record(post);
    Steps(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Post TriggerEnter Right"}));
    Destroy(rig);
    Destroy(post);
    Frames(1);

    Journal().clear();
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // Area also overlaps Ground, but both are static and such a pair is silent, so the journal
    // holds lines about Crate alone.
    GameObject& area = Box("Area", {0, 1, 0}, {4, 4, 4}, Body::None, true);
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, Vector3::one, Body::Dynamic);
    crate.GetComponent<Rigidbody>()->SetUseGravity(true);
    Record(area);
    // Six simulated seconds let the crate settle and fall asleep, which the assertion below makes
    // sure of before stays are counted.
    Steps(300);
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
    Journal().clear();
    Steps(5);
    EXPECT_EQ(Journal(), (std::vector<std::string>(5, "Area TriggerStay Crate")));
}

// Two cubes turned so that only the cross of their edges can part them: apart at 1.412, touching
// through their margins at 1.405, their cores crossing at 1.3; a sphere by a turned cube.
TEST_F(PhysicsTest, TriggerOverlapOfTurnedBoxesAndSpheres) {
    struct Case {
        const char* name;
        bool sphere;
        Vector3 at;
        bool enters;
    };
    // A cube turned by 45 degrees reaches 0.707 along y, so ideal sharp edges would meet at 1.414;
    // the shapes used here meet slightly later. For the sphere the limit is 0.707 + 0.5 = 1.207,
    // between 1.15 and 1.3.
    const Case cases[] = {
        {"edges crossed, apart", false, {0, 1.412f, 0}, false},
        {"edges crossed, margins touch", false, {0, 1.405f, 0}, true},
        {"edges crossed, cores meet", false, {0, 1.3f, 0}, true},
        {"sphere by the edge, apart", true, {0, 1.3f, 0}, false},
        {"sphere by the edge, touching", true, {0, 1.15f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        GameObject& zone = Box("Zone", {0, 0, 0}, Vector3::one, Body::None, true);
        zone.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
        GameObject& other = c.sphere ? Sphere("Other", c.at, 0.5f, Body::Kinematic) : Box("Other", c.at, Vector3::one, Body::Kinematic);
        // The zone is turned about z and this box about x, so the facing edges run at right angles
        // to each other.
        if (!c.sphere) other.transform().SetLocalRotation(Quaternion::Euler(45, 0, 0));
        Record(zone);
        Steps(1);
        EXPECT_EQ(Journal(), c.enters ? std::vector<std::string>{"Zone TriggerEnter Other"} : std::vector<std::string>{});
        Destroy(zone);
        Destroy(other);
        Frames(1);
    }
}

// A receiver attached while a pair lasts hears its next stay; so does the object of a body put
// above a collider that had none.
TEST_F(PhysicsTest, ReceiversAddedDuringAPairHearItsNextStay) {
    Box("Zone", {0, 0, 0}, {4, 4, 4}, Body::None, true);
    GameObject& rig = world().CreateObject("Rig");
    GameObject& box = ChildOf(rig, "Box", {0, 0, 0});
    box.AddComponent<BoxCollider>();
    AddBody(box, Body::Kinematic);
    // Nobody listens yet, but the pair is formed in these steps, which is why the recorder added
    // next hears a stay and not an enter.
    Steps(2);
    EXPECT_TRUE(Journal().empty());
    Record(box);
    Steps(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Box TriggerStay Zone"}));
    Journal().clear();
    Record(rig);
    // With the child's own body off and a body added to Rig, the collider comes to belong to Rig's
    // body, and Rig should start to hear of the zone.
    box.GetComponent<Rigidbody>()->SetEnabled(false);
    AddBody(rig, Body::Kinematic);
    Steps(2);
    std::vector<std::string> rigLines;
    for (const std::string& line : Journal())
        if (line.rfind("Rig ", 0) == 0) rigLines.push_back(line);
    EXPECT_FALSE(rigLines.empty());
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDisableWhatTheyMeet) {
    class Eater : public Component {
    public:
        void OnTriggerEnter(Collider& o) override {
            Journal().push_back("eat " + o.name());
            // Both calls change the set of colliders from inside a callback; events still due in
            // the same step must survive that, and the second object has its own event here.
            o.SetEnabled(false);
            Destroy(o.gameObject());
        }
    };
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, Body::None, true);
    zone.AddComponent<Eater>();
    Box("A", {0, 0, 0}, Vector3::one, Body::Kinematic);
    Box("B", {1, 0, 0}, Vector3::one, Body::Kinematic);
    // Three steps, yet one line per object: an eaten collider must not enter again or be reported
    // as staying.
    Steps(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"eat A", "eat B"}));
    Frames(1);
}

// A shape change rebuilds only what it touches: the new size is hit at once, a bad size leaves the
// collider out (logged) until it is mended, a body keeps its velocity, and a collider that becomes
// a trigger leaves the solid queries.
TEST_F(PhysicsTest, ShapeChangesAtRunTimeTakeEffectAtOnce) {
    GameObject& wall = Box("Wall", {0, 0, 5});
    auto& box = *wall.GetComponent<BoxCollider>();
    RaycastHit hit;
    box.SetSize({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100));
    // A depth of 4 about z = 5 puts the near face at 3. No step runs between the change and the
    // query.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    box.SetSize({-1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100));
    // The count of one also shows that the bad size is not logged again by the query.
    EXPECT_EQ(log->CountContaining(LogType::Error, "is negative or not finite; the collider is left out"), 1u);
    box.SetSize({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    GameObject& mover = Box("Mover", {0, 10, 0}, Vector3::one, Body::Dynamic);
    auto* rb = mover.GetComponent<Rigidbody>();
    Steps(1);
    rb->SetVelocity({3, 0, 0});
    Steps(1);
    mover.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    Steps(1);
    // Gravity is off and nothing is touched, so a velocity other than 3 would mean that the body
    // was rebuilt from rest.
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({mover.transform().position().x, 20, 0}, Vector3::down, hit, 100));
    // The top face is now at 10 + 1 = 11, and the ray starts at 20. The x comes from the Transform
    // because the body is still moving.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);

    box.SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, ~0, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100, ~0, QueryTriggerInteraction::Collide));
}

// ---- bodies ----

TEST_F(PhysicsTest, TransformWritesSyncAtOnce) {
    GameObject& box = Box("Box", {0, 0, 0});
    RaycastHit hit;
    box.transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    GameObject& parent = world().CreateObject("Parent");
    // The parent is still at the origin, so the box stays at z = 10; moving the parent to 20 then
    // puts it at 30, with its near face at 29.5.
    box.transform().SetParent(&parent.transform());
    parent.transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

// A write at the top of a very deep hierarchy reaches the collider at its bottom (no recursion
// over the depth).
TEST_F(PhysicsTest, AWriteAtTheTopOfADeepChainMovesTheColliderAtItsBottom) {
    GameObject& root = world().CreateObject("Root");
    GameObject* parent = &root;
    // The links have no offset of their own, so the collider's place depends on the root alone: 10
    // - 0.5 + 5 = 14.5 from the ray's start.
    for (int i = 0; i < 20000; ++i) parent = &ChildOf(*parent, "Link", {0, 0, 0});
    parent->AddComponent<BoxCollider>();
    RaycastHit hit;
    // This first hit shows that the collider is in the world before the root moves, so the second
    // one tests the update and not the first insertion.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward, hit, 100));
    root.transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward, hit, 100));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

TEST_F(PhysicsTest, ATeleportGivesNoVelocityWhileMovePositionPushes) {
    for (bool viaMove : {false, true}) {
        SCOPED_TRACE(viaMove ? "MovePosition" : "teleport");
        GameObject& pusher = Box("Pusher", {-2, 0, 0}, Vector3::one, Body::Kinematic);
        GameObject& target = Box("Target", {0, 0, 0}, Vector3::one, Body::Dynamic);
        Steps(1);
        auto* rb = pusher.GetComponent<Rigidbody>();
        for (int i = 1; i <= 5; ++i) {
            // The faces start 1 m apart and 0.3 m is covered per step, so the pusher reaches the
            // target on the fourth step.
            const Vector3 to{-2 + 0.3f * i, 0, 0};
            if (viaMove) rb->MovePosition(to);
            else pusher.transform().SetPosition(to);
            Steps(1);
        }
        const float vx = target.GetComponent<Rigidbody>()->velocity().x;
        if (viaMove) EXPECT_GT(vx, 5.0f);
        else EXPECT_LT(vx, 5.0f);
        // MovePosition gives 0.3 / 0.02 = 15 m/s, which is what the solver passes on to the
        // target. A teleport covers the same ground with no velocity, so the target gets no such
        // push.
        EXPECT_NEAR(rb->velocity().magnitude(), viaMove ? 15.0f : 0.0f, 0.01f);
        Destroy(pusher);
        Destroy(target);
        Frames(1);
    }
}

// A body carried by a moving parent body: a kinematic child keeps its world pose in step with its
// Transform and pushes what it meets with the carrier's speed.
TEST_F(PhysicsTest, KinematicChildBodiesFollowTheirMovingParentAndPush) {
    for (bool kinematicCarrier : {true, false}) {
        SCOPED_TRACE(kinematicCarrier ? "kinematic carrier moved by MovePosition" : "dynamic carrier");
        GameObject& carrier = Box("Carrier", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, kinematicCarrier ? Body::Kinematic : Body::Dynamic);
        GameObject& arm = ChildOf(carrier, "Arm", {1, 0, 0});
        arm.AddComponent<BoxCollider>();
        // Arm has a kinematic body of its own, so its collider isn't just one more shape of the
        // carrier; it has to be moved along and given the carrier's speed.
        AddBody(arm, Body::Kinematic);
        GameObject& target = Box("Target", {0, 0, 0}, Vector3::one, Body::Dynamic);
        auto* carrierBody = carrier.GetComponent<Rigidbody>();
        auto* armBody = arm.GetComponent<Rigidbody>();
        Steps(1);
        // 15 m/s covers 0.3 m per step, the same path that MovePosition takes in the kinematic
        // round.
        if (!kinematicCarrier) carrierBody->SetVelocity({15, 0, 0});
        for (int i = 1; i <= 6; ++i) {
            if (kinematicCarrier) carrierBody->MovePosition({-3 + 0.3f * i, 0, 0});
            Steps(1);
            const Vector3 expected = carrier.transform().position() + Vector3{1, 0, 0};
            // Transform and body are checked separately, since either could lag a step behind the
            // carrier.
            EXPECT_NEAR(Vector3::Distance(arm.transform().position(), expected), 0, 1e-4f) << "step " << i;
            EXPECT_NEAR(Vector3::Distance(armBody->position(), expected), 0, 1e-4f) << "step " << i;
        }
        EXPECT_NEAR(carrier.transform().position().x, -3 + 1.8f, 0.05f);
        EXPECT_GT(target.GetComponent<Rigidbody>()->velocity().x, 5.0f);
        Destroy(carrier);
        Destroy(target);
        Frames(1);
    }
}

// A dynamic child body is simulated on its own: its parent's moves do not carry it, awake or asleep,
// and its Transform shows where the simulation has it.
TEST_F(PhysicsTest, DynamicChildBodiesWriteTheirPoseBack) {
    for (bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        GameObject& carrier = Box("Carrier", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
        GameObject& load = ChildOf(carrier, "Load", {0, 2, 0});
        load.AddComponent<BoxCollider>();
        AddBody(load, Body::Dynamic);
        auto* loadBody = load.GetComponent<Rigidbody>();
        Steps(1);
        // A sleeping body isn't moved by the solver, so its pose could easily stop being written
        // back while the parent moves.
        if (asleep) loadBody->Sleep();
        for (int i = 1; i <= 5; ++i) {
            carrier.GetComponent<Rigidbody>()->MovePosition({0.3f * i, 0, 0});
            Steps(1);
            EXPECT_NEAR(Vector3::Distance(loadBody->position(), {0, 2, 0}), 0, 1e-4f) << "step " << i;
            // Staying put in the world means that the local position has to change: with the
            // carrier at x = 1.5 the load's local x must be -1.5.
            EXPECT_NEAR(Vector3::Distance(load.transform().position(), {0, 2, 0}), 0, 1e-4f) << "step " << i;
        }
        EXPECT_NEAR(carrier.transform().position().x, 1.5f, 1e-4f);
        Destroy(carrier);
        Frames(1);
    }
}

// A trigger on a child of a body goes where the body goes and reports one enter and one exit as it
// passes a post (no exit and enter again on every step the body moves).
TEST_F(PhysicsTest, TriggersOnAChildOfABodyFollowItAndReportEnterAndExit) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic body moved by MovePosition" : "dynamic body");
        Journal().clear();
        GameObject& runner = Box("Runner", {0, 0, 0}, Vector3::one, kinematic ? Body::Kinematic : Body::Dynamic);
        GameObject& sensor = ChildOf(runner, "Sensor", {1.5f, 0, 0});
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetIsTrigger(true);
        // The post spans x 1.25 to 1.75, clear of Runner's own box, which ends at 0.5, so the
        // sensor alone can meet it.
        GameObject& post = Box("Post", {1.5f, 0, 4}, {0.5f, 0.5f, 0.5f});
        Record(post);
        Record(runner);
        auto* rb = runner.GetComponent<Rigidbody>();
        Steps(1);
        if (!kinematic) rb->SetVelocity({0, 0, 5});
        for (int i = 1; i <= 60; ++i) {
            // 0.1 m per step matches the dynamic round's 5 m/s. The sensor, of radius 0.5, meets
            // the post from about z = 3.25 to 4.75, well within the 60 steps.
            if (kinematic) rb->MovePosition({0, 0, 0.1f * i});
            Physics::Simulate(kStep);
            EXPECT_NEAR(Vector3::Distance(sensor.transform().position(), runner.transform().position() + Vector3{1.5f, 0, 0}), 0, 1e-4f);
        }
        EXPECT_GT(runner.transform().position().z, 5.5f);
        // The number of stays depends on the exact steps of contact, so stays are left out and the
        // order of enters and exits is compared.
        std::vector<std::string> changes;
        for (const std::string& line : Journal())
            if (line.find("Stay") == std::string::npos) changes.push_back(line);
        // The sensor's collider has the lower id: its side (heard on the body's object) first.
        EXPECT_EQ(changes, (std::vector<std::string>{"Runner TriggerEnter Post", "Post TriggerEnter Sensor",
                                                     "Runner TriggerExit Post", "Post TriggerExit Sensor"}));
        // The trigger is found where it is now.
        const auto found = Physics::OverlapSphere(sensor.transform().position(), 0.1f);
        EXPECT_NE(std::find(found.begin(), found.end(), &sphere), found.end());
        Destroy(runner);
        Destroy(post);
        Frames(1);
    }
}

// A teleport clears the body's contacts: moved off its support, it hears its exit on the next step
// and falls at once (no stale contact point holds it up), whether it was awake or asleep.
TEST_F(PhysicsTest, ATeleportClearsContacts) {
    struct Case {
        const char* name;
        int settle;
        Vector3 to;
    };
    // 50 steps leave the box awake and 250 put it to sleep. At x = 2.6 the box begins at 2.1, just
    // past the floor's edge at 2, at the height where it rested.
    const Case cases[] = {
        {"awake, up", 50, {0, 5, 0}},
        {"awake, beside the edge", 50, {2.6f, 0.5f, 0}},
        {"asleep, up", 250, {0, 5, 0}},
        {"asleep, beside the edge", 250, {2.6f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
        GameObject& box = Box("Box", {0, 0.5f, 0}, Vector3::one, Body::Dynamic);
        auto* rb = box.GetComponent<Rigidbody>();
        rb->SetUseGravity(true);
        Record(box);
        Steps(c.settle);
        // Makes sure that each case really starts awake or asleep as its name says.
        ASSERT_EQ(rb->IsSleeping(), c.settle > 200);
        Journal().clear();
        box.transform().SetPosition(c.to);
        Steps(1);
        // The whole journal must be this one line: a stay beside the exit would mean that the old
        // contact was still in use.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"Box CollisionExit Floor"}));
        // One step of free fall gives 9.81 * 0.02, about 0.196 m/s. Support from a stale contact,
        // or a body left asleep, would show as a smaller speed.
        EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 0.01f);
        EXPECT_LT(box.transform().position().y, c.to.y);
        Destroy(floor);
        Destroy(box);
        Frames(1);
    }
}

TEST_F(PhysicsTest, SwitchingKinematicZeroesVelocitiesAndKeepsPairs) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, Body::None, true);
    GameObject& body = Box("Body", {0, 0, 0}, Vector3::one, Body::Dynamic);
    // The wall starts at z = 0.95 and the body ends at 0.5, so they don't touch; the wall just
    // gives the zone a second body inside it.
    Box("Wall", {0, 0, 1.2f}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
    Record(zone);
    Record(body);
    auto* rb = body.GetComponent<Rigidbody>();
    rb->SetVelocity({0.1f, 0, 0});
    Steps(2);
    Journal().clear();
    // Goes both ways, as each switch must clear the velocity and keep the pairs already formed:
    // stays may be heard, an enter or an exit may not.
    for (bool kinematic : {true, false, true}) {
        rb->SetIsKinematic(kinematic);
        EXPECT_EQ(rb->velocity(), Vector3::zero);
        Steps(1);
        for (const std::string& line : Journal()) EXPECT_EQ(line.find("Enter"), std::string::npos) << line;
        for (const std::string& line : Journal()) EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
        Journal().clear();
    }
}

TEST_F(PhysicsTest, ABodyAsleepFiveSecondsObeysSetVelocity) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 0.5f, 0}, Vector3::one, Body::Dynamic);
    auto* rb = box.GetComponent<Rigidbody>();
    rb->SetUseGravity(true);
    Steps(250);
    ASSERT_TRUE(rb->IsSleeping());
    // Setting a velocity has to wake the body, or the value would be stored and the box would not
    // move.
    rb->SetVelocity({0, 0, 3});
    Steps(1);
    // Without friction one step covers 3 * 0.02 = 0.06 m; half of that leaves room for the floor's
    // drag.
    EXPECT_GT(box.transform().position().z, 0.03f);
}

// ---- contact ----

TEST_F(PhysicsTest, ACapsuleStandsStillAndItsFeetProbeFindsTheGround) {
    MeshFloor();
    GameObject& player = world().CreateObject("Player");
    player.transform().SetLocalPosition({0.3f, 1, 0.3f});
    player.AddComponent<CapsuleCollider>();
    auto& rb = player.AddComponent<Rigidbody>();
    // With rotation frozen the capsule can't tip over, so any speed measured below is jitter of
    // the contact.
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(50);  // settles onto the floor
    float worst = 0;
    for (int i = 0; i < 600; ++i) {
        Physics::Simulate(kStep);
        // Keeps the highest speed over 12 simulated seconds, so a single twitch fails the test
        // even if the capsule ends at rest.
        worst = std::max(worst, rb.velocity().magnitude());
    }
    EXPECT_LT(worst, 1e-3f);
    const Vector3 feet = player.transform().position() - Vector3{0, 1, 0};
    EXPECT_NEAR(feet.y, 0, 0.01f);
    // The ray starts 0.02 above the feet and ends 0.02 below them, so the capsule must rest within
    // that margin for such a ground probe to work.
    EXPECT_TRUE(Physics::Raycast(feet + Vector3{0, 0.02f, 0}, Vector3::down, 0.04f));
}

TEST_F(PhysicsTest, ABoxRestsOnATwentyFiveDegreeSlope) {
    GameObject& slope = Box("Slope", {0, 0, 0}, {10, 1, 10});
    slope.transform().SetRotation(Quaternion::Euler(25, 0, 0));
    GameObject& box = world().CreateObject("Box");
    box.transform().SetRotation(Quaternion::Euler(25, 0, 0));
    // Half the slope's thickness plus half the box is 1.0 along the slope's normal, so the box
    // starts in contact and has no drop to slide from.
    box.transform().SetPosition(slope.transform().up() * 1.0f);
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    const Vector3 start = box.transform().position();
    Steps(150);
    // Three seconds of sliding would carry it much further; friction has to hold it against the
    // pull down the slope.
    EXPECT_LT(Vector3::Distance(box.transform().position(), start), 0.05f);
}

TEST_F(PhysicsTest, NoBumpOnATriangleMeshSeam) {
    MeshFloor(20, 1);
    GameObject& box = world().CreateObject("Box");
    // Starts at half its height, 0.25, resting on the mesh, and crosses one cell boundary after
    // another as it slides along x.
    box.transform().SetLocalPosition({-8, 0.25f, 0.1f});
    box.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& rb = box.AddComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(10);
    rb.SetVelocity({8, 0, 0});
    float up = 0;
    for (int i = 0; i < 60; ++i) {
        Physics::Simulate(kStep);
        // A seam taken for an edge would throw the box upwards, so the highest upward speed is the
        // measure of a bump.
        up = std::max(up, rb.velocity().y);
    }
    EXPECT_LT(up, 0.05f);
    // Proves that the box truly slid over the seams; one that stuck at the first would also have
    // had no upward speed.
    EXPECT_GT(box.transform().position().x, -4.0f);
}

TEST_F(PhysicsTest, NoTunnellingAtThirtyMetresPerSecondThroughATenthOfAMetre) {
    Box("Plate", {0, 0, 0}, {4, 0.1f, 4});
    GameObject& ball = Sphere("Ball", {0, 3, 0}, 0.1f, Body::Dynamic);
    // 30 m/s is 0.6 m per step, while the ball and the plate touch over a path of only 0.3 m.
    // Checking end positions alone would leave the result to where the steps happen to land.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, -30, 0});
    GameObject& probe = Sphere("Probe", {1, 3, 0}, 0.1f, Body::Dynamic, true);
    probe.GetComponent<Rigidbody>()->SetVelocity({0, -30, 0});
    Record(probe);
    Steps(20);
    EXPECT_GT(ball.transform().position().y, 0.0f);
    // The trigger probe takes the same fall at x = 1 and must pass through the plate, yet still
    // report it.
    EXPECT_LT(probe.transform().position().y, -1.0f);
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().front(), "Probe TriggerEnter Plate");
}

TEST_F(PhysicsTest, AFastBodyMeetsAThinTriggerOnItsWay) {
    GameObject& gate = Box("Gate", {0, 0, 0}, {4, 0.1f, 4}, Body::None, true);
    Record(gate);
    GameObject& ball = Sphere("Ball", {0, 3, 0}, 0.1f, Body::Dynamic);
    // The same fall with the roles turned round: here the thin static box is the trigger and the
    // fast body is solid.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, -30, 0});
    Steps(20);
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().front(), "Gate TriggerEnter Ball");
}

// ---- determinism and scene files ----

class PhysicsSceneTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The base fixture comes first; the assets root and the build list must then be set before
        // any load by name.
        PhysicsTest::SetUp();
        SceneManager::Main().SetAssetsRoot(TestSupport::RepoRoot() + "/tests/engine/fixtures");
        SceneManager::Main().SetBuildList({"PhysicsPile"});
    }
    std::vector<std::uint64_t> Run() {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
        // function that returns one.
        EXPECT_NE(SceneManager::Main().LoadNow("PhysicsPile"), nullptr);
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 120; ++i) {
            Physics::Simulate(kStep);
            // A hash is kept for each step, so a comparison of two runs covers the way there and
            // not just the end.
            hashes.push_back(Physics::StateHash());
        }
        return hashes;
    }
};

TEST_F(PhysicsSceneTest, TwoFreshWorldsFromOneSceneGiveOneStateHash) {
    const auto first = Run();
    const auto second = Run();  // the single load tears the first world down
    EXPECT_EQ(first, second);
    // Guards against a hash that never changes or a pile that never moves, with which the
    // comparison above would pass for nothing.
    EXPECT_NE(first.front(), first.back());
}

// One value in every build (debug, asan, release): no fused multiply-adds and no fast-math, and
// Bullet's own library is the same binary for all of them. Computed once in the debug build.
TEST_F(PhysicsSceneTest, ThePileHashesToTheRecordedValueAfter120Steps) {
    // The value depends on the scene file, kStep, the 120 steps and what StateHash covers; a
    // deliberate change to any of these needs a new value, which the failure text prints in hex.
    constexpr std::uint64_t kRecorded = 0x34febc5dcd6a51d3ull;
    const auto hashes = Run();
    EXPECT_EQ(hashes.back(), kRecorded) << std::hex << "0x" << hashes.back();
}

// Scene files with a collider or mesh that cannot be built fail to load, the error naming the
// file, the object and the component; nothing of the scene stays loaded.
TEST_F(PhysicsSceneTest, BadShapesInSceneFilesFailTheLoadNamingFileObjectAndComponent) {
    struct Case {
        const char* scene;
        const char* component;
        const char* problem;
    };
    const Case cases[] = {
        {"NegativeBoxSize", "BoxCollider", "the size (1.00, -1.00, 1.00) is negative or not finite"},
        {"NegativeSphereRadius", "SphereCollider", "the radius -0.500000 is negative or not finite"},
        {"NegativeCapsuleHeight", "CapsuleCollider", "the height -2.000000 is negative or not finite"},
        {"MeshMissing", "MeshCollider", "no mesh"},
        {"MeshWithoutTriangles", "MeshCollider", "the mesh has no triangles"},
        {"MeshIndexOutOfRange", "MeshCollider", "triangle index 2 is 7, outside the 3 vertices"},
        {"MeshPartialTriangle", "MeshCollider", "the mesh has 4 triangle indices, not a multiple of 3"},
        {"MeshOnDynamicBody", "MeshCollider", "a mesh collider is static only, but its body on 'World' is not kinematic"},
    };
    auto& sm = SceneManager::Main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string name = std::string("BadPhysics/") + c.scene;
        // The scene must be in the build list to be loaded by name, so that the failure comes from
        // its contents and not from an unknown name.
        sm.SetBuildList({"PhysicsPile", name});
        // Starts each case with an empty log, so both messages must come from this load.
        log->Clear();
        EXPECT_EQ(sm.LoadNow(name), nullptr);
        const std::string expected = "scenes/" + name + ".json: object 'World/Thing', component '" + c.component + "': " + c.problem;
        // If the expected text isn't there, the first logged line is printed instead, with an
        // empty log handled so that front() isn't called on it.
        EXPECT_TRUE(log->Has(LogType::Error, expected)) << (log->Lines().empty() ? std::string() : log->Lines().front().text);
        EXPECT_TRUE(log->Has(LogType::Error, "Scene '" + name + "' failed to build; the load was dropped."));
        // Looks for the root object as well as the scene, since objects built before the failing
        // component must go too.
        EXPECT_EQ(World::Main().FindObject("World"), nullptr);
        EXPECT_EQ(World::Main().FindScene(name), nullptr);
    }
}

}  // namespace
