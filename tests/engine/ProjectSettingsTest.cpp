// Project settings, world placement on Transform and Quaternion::LookRotation.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/serial/Json.h"
#include "engine/serial/Layers.h"
#include "engine/serial/ProjectSettings.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class ProjectSettingsTest : public TestSupport::EngineTest {};

TEST_F(ProjectSettingsTest, TheFixtureAppliedTheProjectsLayersMatrixAndTags) {
    // These indices and names come from the settings the fixture applies, so a change to the
    // project's layers or tags has to be matched here.
    EXPECT_EQ(Layers::NameToLayer("Character"), 8);
    EXPECT_EQ(Layers::NameToLayer("Ground"), 12);
    EXPECT_FALSE(LayerCollisionMatrix::Collides(Layers::NameToLayer("Ragdoll"), Layers::NameToLayer("Character")));
    EXPECT_TRUE(LayerCollisionMatrix::Collides(Layers::NameToLayer("Ground"), Layers::NameToLayer("Character")));
    EXPECT_TRUE(Tags::IsDefined("MainCamera"));
    EXPECT_TRUE(Tags::IsDefined("Stone"));
}

TEST_F(ProjectSettingsTest, BadSettingsAreRefusedWholeNamingWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is valid JSON with one thing wrong. The expected error is the source name, the
    // path to the offending member and the reason. The seventh case has good layers and a bad
    // matrix, which shows that the layers are not applied before the matrix has been checked.
    const Case cases[] = {
        {R"([1])", "ps: document: expected an object, found array"},
        {R"({"layer": {}})", "ps: layer: unknown member"},
        {R"({"layers": {"40": "X"}})", "ps: layers: 40: expected a layer index from 0 to 31"},
        {R"({"layers": {"2": "Mine"}})", "ps: layers: 2: layer 2 is the built-in 'Ignore Raycast'"},
        {R"({"layers": {"8": "A", "9": "A"}})", "ps: layers: 9: the name 'A' is taken by layer 8"},
        {R"({"layers": {"8": 3}})", "ps: layers: 8: expected a layer name"},
        {R"({"layers": {"8": "A"}, "collisionMatrix": {"ignore": [["A", "Nope"]]}})",
         "ps: collisionMatrix: ignore[0]: unknown layer 'Nope'"},
        {R"({"collisionMatrix": {"ignore": [["Default"]]}})", "ps: collisionMatrix: ignore[0]: expected a pair of layer names"},
        {R"({"tags": ["A", 2]})", "ps: tags[1]: expected a tag name"},
    };
    for (const Case& c : cases) {
        auto doc = Serial::ParseJson(c.text);
        // The texts must parse, so that the refusal comes from Apply and not from the parser; doc
        // is also dereferenced just below.
        ASSERT_TRUE(doc) << c.text;
        const Result<void> applied = ProjectSettings::Apply(*doc, "ps");
        EXPECT_FALSE(applied);
        EXPECT_EQ(applied.error(), c.error);
        // Several cases put another name on layer 8, so "Character" still being there shows that a
        // refused document changed nothing.
        EXPECT_EQ(Layers::NameToLayer("Character"), 8) << "nothing applied: " << c.text;
    }
    // A folder gives the same message as a missing path, so opening it must not count as having
    // found a file.
    for (const char* path : {"/nonexistent/ProjectSettings.json", "/tmp"}) {  // missing, a folder
        const Result<void> loaded = ProjectSettings::Load(path, "ps");
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), "ps: no such file") << path;
    }
}

TEST_F(ProjectSettingsTest, WorldPlacementRoundTripsThroughAParent) {
    GameObject& parent = world().CreateObject("Parent");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world().CreateObject("Child");
    child.transform().SetParent(&parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // The local (1,0,0) is scaled to (2,0,0), turned by 90 degrees about Y to (0,0,-2) and moved
    // by (1,2,3), which gives (1,2,1).
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);
    // Setting a world position has to undo the parent: (5,6,7) minus (1,2,3) is (4,4,4), turned
    // back it is (-4,4,4), and halved the local position is (-2,2,2).
    child.transform().SetPosition({5, 6, 7});
    EXPECT_NEAR(Vector3::Distance(child.transform().position(), {5, 6, 7}), 0, 1e-5f);
    child.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(child.transform().rotation() == Quaternion::Euler(10, 20, 30));
    EXPECT_NEAR(Vector3::Distance(child.transform().forward(), Quaternion::Euler(10, 20, 30) * Vector3::forward), 0, 1e-5f);
}

TEST(LookRotationTest, FacesForwardWithUpInPlane) {
    struct Case {
        Vector3 forward, up, euler;
    };
    // The angles show the conventions: yaw 90 faces +X, pitch 90 looks straight down and 270
    // straight up. The sixth case keeps the forward axis and changes only up, so it tests roll
    // alone.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},   {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}}, {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 1, 0}, {0, 270, 0}}, {{0, 1, 0}, {0, 0, -1}, {270, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
        {{0, -1, 0}, {0, 0, 1}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // One rotation, either sign of the quaternion.
        EXPECT_GT(std::fabs(Quaternion::Dot(q.normalized(), Quaternion::Euler(c.euler))), 1 - 1e-5f) << c.forward.ToString();
        // Checks the direction without the Euler table. A wrong roll would pass here, and the dot
        // product above is what catches it.
        EXPECT_NEAR(Vector3::Distance(q * Vector3::forward, c.forward.normalized()), 0, 1e-5f);
    }
    // A zero vector has no direction to normalize, and the answer is identity rather than NaN
    // components.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
    // Forward along up: the shortest turn from +Z.
    EXPECT_NEAR(Vector3::Distance(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up), 0, 1e-5f);
}

}  // namespace
