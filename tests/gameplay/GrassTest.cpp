/*
 * Builds grass fields and checks where the tufts land, when none are made, and what the field
 * sends to the shaders, then tries the small mover that pushes a body by the input axes. Tufts are
 * made when the field's object is activated, so the settings have to be in place before that.
 * Their places come from the global random source, which a test seeds first to get a repeatable
 * field. The tagged positions are read back from shader globals after a frame step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "gameplay/grass/GrassController.h"
#include "tests/support/LevelFixture.h"

namespace {

class GrassTest : public TestSupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        LoadScene("Field", [](Engine::Scene&) {});
    }
    Engine::Asset<Engine::GameObject> Tuft(const char* name) {
        auto& t = world().CreateTemplate(name);
        t.AddComponent<Engine::MeshRenderer>();
        // The world made the template, so the empty deleter keeps the shared pointer from deleting
        // it when the last asset copy goes.
        return Engine::Asset<Engine::GameObject>(std::shared_ptr<Engine::GameObject>(&t, [](Engine::GameObject*) {}), name);
    }
    // A controller made inactive, set up by `fill`, then activated (its creation step runs).
    template <class F> GrassController& MakeField(F&& fill) {
        auto& o = world().CreateObject("Grass");
        o.SetActive(false);
        // The field stands away from the origin, so a tuft placed without the field's offset would
        // fall outside the limits checked around x = 10 and z = 20.
        o.transform().SetPosition({10, 1, 20});
        auto& g = o.AddComponent<GrassController>();
        fill(g);
        o.SetActive(true);
        return g;
    }
    // Despite its name this global is a single number: how many entries of "_Positions" are in
    // use.
    static float Count() { return Engine::Shader::GetGlobalFloat("_PositionArray"); }
    static const std::vector<Engine::Vector4>& Positions() { return Engine::Shader::GetGlobalVectorArray("_Positions"); }
};

TEST_F(GrassTest, TuftsAreScatteredOverTheRectangleWithWholeDegreeTurnsUnderTheField) {
    Engine::SeedGlobalRandom(7);
    auto a = Tuft("TuftA");
    auto b = Tuft("TuftB");
    GrassController& g = MakeField([&](GrassController& f) {
        f.grassPrefabs = {a, b};
        f.grassNumber = 40;
        f.grassAreaWidth = 4;
        f.grassAreaHeight = 2;
    });
    ASSERT_EQ(g.grass.size(), 40u);
    // The setup gave no ground, and the field's own transform took its place.
    EXPECT_EQ(g.ground.get(), &g.transform());
    int fromA = 0;
    for (const auto& ref : g.grass) {
        Engine::GameObject* t = ref.get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->transform().parent(), &g.transform());
        const Engine::Vector3 p = t->transform().position();
        // The width of 4 reaches 2 to either side of x = 10, and the height of 2 reaches 1 to
        // either side of z = 20. The small extra allows for float rounding.
        EXPECT_LE(std::fabs(p.x - 10), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.z - 20), 1.0f + 1e-4f);
        EXPECT_NEAR(p.y, 1, 1e-4f);
        const float yaw = t->transform().rotation().eulerAngles().y;
        // The yaw has been through a quaternion and back, so a whole degree returns with a small
        // error.
        EXPECT_NEAR(yaw, std::round(yaw), 2e-3f);
        if (t->name() == "TuftA(Clone)") ++fromA;
    }
    // Both templates must have been used at least once; the exact split is left open.
    EXPECT_GT(fromA, 0);
    EXPECT_LT(fromA, 40);

    // The same seed gives the same field.
    Engine::SeedGlobalRandom(7);
    GrassController& again = MakeField([&](GrassController& f) {
        f.grassPrefabs = {a, b};
        f.grassNumber = 40;
        f.grassAreaWidth = 4;
        f.grassAreaHeight = 2;
    });
    // The same draws go through the same arithmetic, so the floats are compared for exact
    // equality.
    for (std::size_t i = 0; i < 40; ++i)
        EXPECT_EQ(again.grass[i]->transform().localPosition().x, g.grass[i]->transform().localPosition().x);
}

// A count of zero or less is a quiet way to have no tufts, while a positive count without
// templates is reported as an error.
TEST_F(GrassTest, NoTuftsWithoutACountOrWithoutTemplates) {
    auto a = Tuft("TuftA");
    for (int n : {0, -3}) {
        GrassController& g = MakeField([&](GrassController& f) {
            f.grassPrefabs = {a};
            f.grassNumber = n;
        });
        EXPECT_TRUE(g.grass.empty()) << n;
    }
    // Checked before the field without templates is made, since that one does log an error.
    EXPECT_EQ(log->CountOfType(Engine::LogType::Error), 0u);
    GrassController& bare = MakeField([](GrassController& f) { f.grassNumber = 12; });
    EXPECT_TRUE(bare.grass.empty());
    EXPECT_EQ(log->Count(Engine::LogType::Error, "[GrassController] 'Grass' has no grass templates: no tufts are made."), 1u);
}

TEST_F(GrassTest, TaggedPositionsReachTheShaderGlobalsEachFrame) {
    // No tufts are wanted here: the field still has to send the positions.
    MakeField([](GrassController& f) { f.grassNumber = 0; });
    std::vector<Engine::GameObject*> tagged;
    for (int i = 0; i < 5; ++i) {
        auto& o = world().CreateObject("P" + std::to_string(i));
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        tagged.push_back(&o);
    }
    // Pairs the number of objects tagged "Player" with the count the shader should see. The case
    // of five comes before the case of none, so the fourth entry still holds x = 3 at the end.
    struct Case {
        int tagged;
        float count;
    };
    // Beyond four the first four are written and the count stays 4.
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{5, 4}, Case{0, 0}}) {
        for (int i = 0; i < 5; ++i) tagged[static_cast<std::size_t>(i)]->SetTag(i < c.tagged ? "Player" : "Untagged");
        Frames(1);
        EXPECT_EQ(Count(), c.count) << c.tagged;
        // The array has four entries even when fewer objects are tagged, so the count tells which
        // of them are current.
        ASSERT_EQ(Positions().size(), 4u);
        for (int i = 0; i < std::min(c.tagged, 4); ++i) {
            EXPECT_EQ(Positions()[static_cast<std::size_t>(i)].x, static_cast<float>(i));
            // The objects stand at y = 0; the value sent is raised by half a unit.
            EXPECT_EQ(Positions()[static_cast<std::size_t>(i)].y, 0.5f);
            EXPECT_EQ(Positions()[static_cast<std::size_t>(i)].w, 0.0f);
        }
    }
    // With none tagged the earlier entries stay.
    EXPECT_EQ(Positions()[3].x, 3.0f);
}

TEST_F(GrassTest, TheTestMoverPushesItsBodyByTheAxes) {
    auto& o = world().CreateObject("Mover");
    o.AddComponent<Engine::SphereCollider>();
    auto& body = o.AddComponent<Engine::Rigidbody>();
    // Without gravity, the push is what moves the body.
    body.SetUseGravity(false);
    auto& mover = o.AddComponent<Player>();
    mover.speed = 10;
    Engine::Input::SetKey(Engine::KeyCode::D, true);
    Frames(30);
    EXPECT_GT(body.velocity().x, 0.0f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);

    auto& still = world().CreateObject("NoBody").AddComponent<Player>();
    Frames(2);
    EXPECT_EQ(still.rb.get(), nullptr);
    // Two frames have run and there is one warning, so it is not repeated per frame.
    EXPECT_EQ(log->Count(Engine::LogType::Warning, "[Player] 'NoBody' has no Rigidbody: it will not move."), 1u);
}

}  // namespace
