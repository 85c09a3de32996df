// The dart, fall and emerging trees and the moving tree on the physics stand-in: the flight to
// the hit point, the push and its direction, the rise that lifts a player, the moving tree's
// cycle and carry, their resets on a revive and their missing configs.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serial/Layers.h"
#include "engine/time/Time.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/enemy/MovingTree.h"
#include "gameplay/enemy/TrapTrees.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/TreeFixture.h"

namespace {

using namespace Palewick::GamePlay;
using namespace Palewick::GamePlay::Enemy;
using Engine::Quaternion;
using Engine::Vector3;
using Player::PlayerController;

using TestSupport::Layer;

// Runs a function in every physics step (before the simulation of that step).
class StepProbe : public Engine::Component {
public:
    static constexpr const char* kTypeName = "StepProbe";
    // The lambdas set here capture locals of a test by reference, so no physics step may run after
    // those locals go out of scope. The loops that attach a probe load a fresh scene for each
    // case, which leaves the earlier probe behind with its tree.
    std::function<void()> onFixed;
    void FixedTick() override {
        // AddComponent attaches the probe before the test assigns the function, and calling an
        // empty std::function throws, so an unset probe has to do nothing.
        if (onFixed) onFixed();
    }
    static void DeclareFields(Engine::Serial::TableBuilder<StepProbe>&) {}
};

// The reset tests check the trees right after this call with no frame in between, so they rely on
// the listeners running inside the dispatch.
void Revive() { Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Revive); }

// Tests spring a tree by reporting a player to its detection directly, then run frames and watch
// the tree. No detection volume has to be built, and the moment of entry is exact.
class TrapTreesTest : public TestSupport::LevelTest {
protected:
    // StepProbe is local to this test, so it is registered here. A derived fixture that overrides
    // SetUp has to call this one first, as MovingTreeTest does.
    void SetUp() override {
        LevelTest::SetUp();
        Engine::RegisterComponent<StepProbe>(Engine::TypeRegistry::Main());
    }

    // One EnemyData per test, wrapped anew by each Data() call. It belongs to the fixture and not
    // to the scene, so configs put on it stay there when a loop loads a new scene.
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();
    Engine::Asset<EnemyData> Data() { return Engine::Asset<EnemyData>(data, "resources/Test/EnemyData"); }

    // A walking player (dynamic body, movement with its defaults) standing at `at`.
    PlayerController& MakePlayer(const Vector3& at) {
        Engine::GameObject& o = world().CreateObject("Player");
        // The object stays inactive until its components and references are in place, so that
        // activation meets a fully wired player.
        o.SetActive(false);
        o.SetTag("Player");
        o.SetLayer(Layer("Character"));
        o.transform().SetLocalPosition(at);
        auto& rb = o.AddComponent<Engine::Rigidbody>();
        rb.SetMass(60);
        auto& c = o.AddComponent<Engine::CapsuleCollider>();
        // With a height of 1.8 and the centre at 0.9 the capsule's lowest point is 0.9 - 1.8 / 2 =
        // 0. The object's position is therefore the player's feet, and a player made at y = -1
        // stands on a surface at -1.
        c.SetCenter({0, 0.9f, 0});
        c.SetRadius(0.4f);
        c.SetHeight(1.8f);
        o.AddComponent<Player::PlayerMovement>();
        auto& p = o.AddComponent<PlayerController>();
        p.SetRigidbody(&rb);
        o.SetActive(true);
        return p;
    }
    // `at` is the centre of the box, so a surface lies half the size away from it: a 1 m box at y
    // = 10.5 has its underside at 10. There is no rigid body, so the box stays where it is put.
    Engine::GameObject& Box(const char* name, const Vector3& at, const Vector3& size, const char* layer = "Ground") {
        Engine::GameObject& o = world().CreateObject(name);
        o.SetLayer(Layer(layer));
        o.transform().SetLocalPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    // The centre at -0.5 and the height of 1 put the walking surface at y = 0. The floor reaches
    // 20 m from the origin on each side, so a player made at (30, 0, 30) is beyond its edge and
    // merely serves as the argument for Enter.
    Engine::GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // A tree of kind T at `at`: detection, a 1 m box body on "Enemy" (a kinematic rigid body when
    // `body`), an attack or impulse collider on a child trigger, and a hidden start object.
    template <class T>
    T& MakeTree(const std::string& name, const Vector3& at, bool body = true, const Quaternion& rot = Quaternion::identity) {
        Engine::GameObject& o = world().CreateObject(name);
        // Data, collider references and children are filled in while the object is inactive.
        // Activating it earlier would start the tree half wired.
        o.SetActive(false);
        o.SetLayer(Layer("Enemy"));
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalRotation(rot);
        o.AddComponent<EnemyDetection>();
        auto& box = o.AddComponent<Engine::BoxCollider>();
        if (body) {
            auto& rb = o.AddComponent<Engine::Rigidbody>();
            rb.SetIsKinematic(true);
            rb.SetMass(2);
        }
        auto& tree = o.AddComponent<T>();
        tree._data = Data();
        tree._collider = Engine::Ref<Engine::Collider>(&box);
        // This child has to be created before the "Look" child below, because HitCollider finds it
        // as child 0 of the tree.
        Engine::GameObject& hit = world().CreateObject(name + "Hit");
        hit.transform().SetParent(&o.transform(), false);
        hit.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
        // A fall tree gets an impulse collider, and the dart and emerging trees get an attack
        // collider. A moving tree gets neither, so its child is a bare trigger sphere.
        if constexpr (std::is_same_v<T, FallTree>) {
            tree._enemyImpulseCollider = Engine::Ref<EnemyImpulseCollider>(&hit.AddComponent<EnemyImpulseCollider>());
        } else if constexpr (!std::is_same_v<T, MovingTree>) {
            tree._enemyAttackCollider = Engine::Ref<EnemyAttackCollider>(&hit.AddComponent<EnemyAttackCollider>());
        }
        Engine::GameObject& look = world().CreateObject(name + "Look");
        look.transform().SetParent(&o.transform(), false);
        // LookShown reads entry 0 of this list, so the object has to be in it before a test asks.
        tree.hiddenStartObj.push_back(Engine::Ref<Engine::GameObject>(&look));
        o.SetActive(true);
        return tree;
    }
    static Engine::Collider* HitCollider(EnemyBase& tree) {
        return tree.transform().GetChild(0)->gameObject().GetComponent<Engine::SphereCollider>();
    }
    // It reads the object's own flag and not the state inherited from its parents, so the answer
    // shows whether the tree itself hid or showed the object.
    static bool LookShown(EnemyBase& tree) { return tree.hiddenStartObj.at(0)->activeSelf(); }
    // `volume` is the id of the volume being entered. Tests that enter again pass a new id (0,
    // then 1, then 2), so each call stands for a player walking into another volume.
    static void Enter(EnemyBase& tree, PlayerController& player, int volume = 0) {
        tree.Detection()->RegisterVolumeOverlap(&player, volume);
    }
    // Runs frames until `done` holds (at most `max` frames); the frames run.
    int FramesUntil(const std::function<bool()>& done, int max = 600) {
        // The condition is checked before the first frame, so a condition that already holds gives
        // 0. Running out of frames fails nothing by itself: the caller's next expectation has to
        // notice. At 60 frames a second the default limit is 10 s.
        int n = 0;
        while (!done() && n < max) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

// ---- dart ----

TEST_F(TrapTreesTest, TheDartFliesAlongItsUpAxisToTheHitPointOrTheFullRayAndNeverFaster) {
    struct Case {
        const char* what;
        Quaternion rotation;
        Vector3 groundAt;  // a 1 m box on "Ground" (none at the origin)
        bool ground;
        Vector3 expected;
    };
    // In the first two cases the near face of the box is at 10.5 - 0.5 = 10 m. Turning by -90
    // degrees about z points the tree's up axis along +X, so the same distance appears on x. With
    // nothing hit, the destination is the ray's full length, 50 m with the default config.
    const Case cases[] = {
        {"upright under a ceiling", Quaternion::identity, {0, 10.5f, 0}, true, {0, 10, 0}},
        {"tilted 90 degrees", Quaternion::Euler(0, 0, -90), {10.5f, 0, 0}, true, {10, 0, 0}},
        {"nothing above", Quaternion::identity, {}, false, {0, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty scene, since the ceiling and tree of the case before would
        // otherwise stand in the ray's way.
        LoadScene("Empty", [](Engine::Scene&) {});
        data->dartConfig = Engine::Asset<DartConfig>(std::make_shared<DartConfig>(), "resources/Test/Dart");
        if (c.ground) Box("Ceiling", c.groundAt, {1, 1, 1});
        // The box sits halfway along the flight, for example at y = 5 in the first case. If the
        // ray accepted it, the destination would come out at 4.5 instead of 10.
        Box("NotGround", c.expected * 0.5f, {1, 1, 1}, "Obstacle");  // in the way, but not on the mask
        auto& tree = MakeTree<DartTree>("Dart", Vector3::zero, true, c.rotation);
        auto& player = MakePlayer({30, 0, 30});
        Frames(2);
        EXPECT_FALSE(LookShown(tree));
        // The probe measures the distance between two successive steps and divides it by the step
        // time. A cap of 12 m/s allows 12 * 0.02 = 0.24 m a step, and the small margin below
        // covers rounding.
        float fastest = 0;
        Vector3 last = tree.Rigidbody()->position();
        tree.gameObject().AddComponent<StepProbe>().onFixed = [&] {
            const Vector3 now = tree.Rigidbody()->position();
            fastest = std::max(fastest, Vector3::Distance(now, last) / Engine::Time::fixedDelta());
            last = now;
        };
        Enter(tree, player);
        // No frame runs between the entry and these checks, so the look, the colliders and the
        // destination must all be set within the entry call itself.
        EXPECT_TRUE(LookShown(tree));
        EXPECT_TRUE(HitCollider(tree)->enabled()) << "the attack collider is on for the flight";
        EXPECT_TRUE(tree.EnemyCollider()->isTrigger()) << "the body passes through what is in its way";
        const Vector3 destination = tree.StateDart()->Destination();
        EXPECT_NEAR(Vector3::Distance(destination, c.expected), 0, 1e-4f) << destination.ToString();
        int arrivals = 0;
        tree.OnDartArrived.Add([&] { ++arrivals; });
        FramesUntil([&] { return arrivals > 0; });
        // The extra frames would expose a second arrival event or a tree that drifts on after
        // arriving.
        Frames(5);
        EXPECT_EQ(arrivals, 1);
        EXPECT_TRUE(tree.transform().position().Equals(destination)) << tree.transform().position().ToString();
        EXPECT_LE(fastest, 12.0f + 1e-3f);
        EXPECT_GT(fastest, 10.0f) << "the flight reaches its cap";
        EXPECT_TRUE(tree.Rigidbody()->isKinematic());
        EXPECT_FALSE(tree.EnemyCollider()->isTrigger());
        EXPECT_FALSE(HitCollider(tree)->enabled());
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateDart()) << "the tree stays there";
    }
}

TEST_F(TrapTreesTest, ADartEnteredAgainWhileFlyingOrAfterArrivingDoesNothingNew) {
    data->dartConfig = Engine::Asset<DartConfig>(std::make_shared<DartConfig>(), "resources/Test/Dart");
    // The underside is at 6.5 - 0.5 = 6, which is the y of the destination expected below.
    Box("Ceiling", {0, 6.5f, 0}, {1, 1, 1});
    auto& tree = MakeTree<DartTree>("Dart", Vector3::zero);
    auto& player = MakePlayer({30, 0, 30});
    Frames(2);
    Enter(tree, player, 0);
    Frames(10);
    const Vector3 midway = tree.transform().position();
    // The first repeat comes in mid-flight and the second after the arrival. Neither may stop the
    // tree or move its end point.
    Enter(tree, player, 1);
    EXPECT_TRUE(tree.StateDart()->IsProcessing());
    EXPECT_TRUE(tree.StateDart()->Destination().Equals({0, 6, 0}));
    Frames(3);
    EXPECT_GT(tree.transform().position().y, midway.y) << "the flight goes on";
    FramesUntil([&] { return tree.StateDart()->Arrived(); });
    Enter(tree, player, 2);
    Frames(5);
    EXPECT_TRUE(tree.transform().position().Equals({0, 6, 0}));
    // Three entries leave one log line, so the tree registers for the revive once and not on each
    // entry.
    EXPECT_EQ(log->Count(Engine::LogType::Log, "AddToResetListener"), 1u);
}

// No dartConfig is put on the data here. The entry still reveals the tree, but the dart state
// counts as arrived without a flight, so the attack collider is off and the tree keeps its place.
TEST_F(TrapTreesTest, ADartWithoutItsConfigShowsItselfWarnsAndStays) {
    auto& tree = MakeTree<DartTree>("Bare", {1, 0, 1});
    auto& player = MakePlayer({30, 0, 30});
    Frames(2);
    Enter(tree, player);
    Frames(30);
    // The object's name is part of the expected message, so renaming the tree above means changing
    // this text too.
    EXPECT_EQ(log->Count(Engine::LogType::Warning, "[Bare] DartConfig chưa gán trong EnemyData — bỏ qua dart."), 1u);
    EXPECT_TRUE(LookShown(tree));
    EXPECT_TRUE(tree.transform().position().Equals({1, 0, 1}));
    EXPECT_TRUE(tree.StateDart()->Arrived());
    EXPECT_FALSE(HitCollider(tree)->enabled());
}

// ---- fall ----

TEST_F(TrapTreesTest, FallDirectionFromTargetLocalOrWorldDirection) {
    struct Case {
        const char* what;
        Vector3 direction;
        bool local;
        bool target;
        Vector3 expected;
    };
    // The tree stands at (2, 0, 0) turned 90 degrees about y, so its local +Z is world +X. The
    // target at (7, 5, 0) gives the offset (5, 5, 0), or 0.7071 on each axis once normalised. That
    // case also sets a local direction of straight down, which shows that the target takes
    // precedence.
    const Case cases[] = {
        {"zero falls straight down", {0, 0, 0}, false, false, {0, -1, 0}},
        {"world direction normalised", {0, 0, 4}, false, false, {0, 0, 1}},
        {"local turns with the tree", {0, 0, 1}, true, false, {1, 0, 0}},
        {"a target 5 m ahead and 5 m up", {0, -1, 0}, true, true, {0.70710677f, 0.70710677f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trees of all the cases pile up in one scene. That does not matter here, because the
        // direction is computed on request and no frame runs.
        auto& tree = MakeTree<FallTree>("Fall", {2, 0, 0}, true, Quaternion::Euler(0, 90, 0));
        tree._fallDirection = c.direction;
        tree._fallUseLocalSpace = c.local;
        if (c.target) {
            Engine::GameObject& t = world().CreateObject("Target");
            t.transform().SetLocalPosition({7, 5, 0});
            tree._fallDirectionTarget = Engine::Ref<Engine::Transform>(&t.transform());
        }
        const Vector3 d = tree.GetFallWorldDirection();
        EXPECT_NEAR(Vector3::Distance(d, c.expected), 0, 1e-5f) << d.ToString();
    }
}

TEST_F(TrapTreesTest, ThePushChangesVelocityByItsForceMode) {
    struct Case {
        Engine::ForceMode mode;
        float expectedSpeed;  // after the first step: mass 2, force 10, step 0.02 s
    };
    // With force 10 and mass 2, Impulse gives 10 / 2 = 5 and VelocityChange ignores the mass and
    // gives 10. Force gives 10 / 2 * 0.02 = 0.1, and Acceleration gives 10 * 0.02 = 0.2.
    const Case cases[] = {{Engine::ForceMode::Impulse, 5},
                          {Engine::ForceMode::VelocityChange, 10},
                          {Engine::ForceMode::Force, 0.1f},
                          {Engine::ForceMode::Acceleration, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        LoadScene("Empty", [](Engine::Scene&) {});
        auto& tree = MakeTree<FallTree>("Fall", {0, 5, 0});
        tree._fallDirection = {1, 0, 0};
        tree._fallForceMode = c.mode;
        // Gravity would add to the y speed in the same step, and the check for a y speed near 0
        // would fail.
        tree.Rigidbody()->SetUseGravity(false);
        auto& player = MakePlayer({30, 0, 30});
        Frames(2);
        EXPECT_FALSE(LookShown(tree));
        EXPECT_FALSE(HitCollider(tree)->enabled());
        int falls = 0;
        tree.OnFallStarted.Add([&] { ++falls; });
        int steps = 0;
        Vector3 afterFirstStep;
        tree.gameObject().AddComponent<StepProbe>().onFixed = [&] {
            // The probe runs before the simulation of its step. The first call after the push
            // therefore comes too early to see its effect, and the second sees the velocity after
            // exactly one simulated step.
            if (falls > 0 && ++steps == 2) afterFirstStep = tree.Rigidbody()->velocity();
        };
        Enter(tree, player);
        EXPECT_TRUE(LookShown(tree));
        EXPECT_TRUE(HitCollider(tree)->enabled());
        EXPECT_FALSE(tree.Rigidbody()->isKinematic());
        FramesUntil([&] { return steps >= 2; }, 10);
        EXPECT_NEAR(afterFirstStep.x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(afterFirstStep.y, 0, 1e-4f);
        Enter(tree, player, 1);
        EXPECT_EQ(falls, 1) << "a second entry pushes no more";
    }
}

TEST_F(TrapTreesTest, AFallTreeWithoutABodyIsNotPushedButItsImpulseColliderTurnsOn) {
    // Without a rigid body the push has nothing to act on. The tree must still enter its fall
    // state and turn the impulse collider on, and it stays in that state.
    auto& tree = MakeTree<FallTree>("Bodiless", {0, 0, 0}, false);
    auto& player = MakePlayer({30, 0, 30});
    Frames(2);
    Enter(tree, player);
    Frames(10);
    EXPECT_TRUE(HitCollider(tree)->enabled());
    EXPECT_TRUE(tree.transform().position().Equals(Vector3::zero));
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateFall());
}

// ---- emerging ----

TEST_F(TrapTreesTest, TheRiseTakesTwoMetresInTwoThirdsOfASecondAndLiftsThePlayerOnIt) {
    auto& tree = MakeTree<HiddenUndergroundTree>("Riser", {0, -1.5f, 0});
    // The box is 1 m high around y = -1.5, so its top is at -1, where the player is placed. Rising
    // 2 m moves the root from -1.5 to 0.5.
    tree.GetComponent<Engine::BoxCollider>()->SetSize({2, 1, 2});
    auto& player = MakePlayer({0, -1, 0});  // on the tree's top, below where the ground would be
    // Half a second lets the player settle, and the height it really stands at becomes the base
    // for the ride check instead of the nominal -1.
    Frames(30);
    const float standing = player.transform().position().y;
    EXPECT_NEAR(standing, -1, 0.05f);
    EXPECT_TRUE(tree.EmergeEndWorld().Equals({0, 0.5f, 0}));
    int rises = 0;
    tree.OnEmergeStarted.Add([&] { ++rises; });
    Enter(tree, player);
    EXPECT_EQ(rises, 1);
    EXPECT_TRUE(HitCollider(tree)->enabled());
    const double start = Engine::Time::timeAsDouble();
    FramesUntil([&] { return !tree.EmergeTween().IsActive(); }, 120);
    const double took = Engine::Time::timeAsDouble() - start;
    // Two metres in 2/3 s is 3 m/s. The margin of 0.05 s is three frames, because the end of the
    // rise is noticed at a frame boundary.
    EXPECT_NEAR(took, 2.0 / 3.0, 0.05);
    EXPECT_NEAR(tree.transform().position().y, 0.5f, 1e-5f);
    EXPECT_FALSE(HitCollider(tree)->enabled()) << "the attack ends with the rise";
    Frames(20);
    EXPECT_NEAR(player.transform().position().y, standing + 2, 0.1f) << "the player rode up";
    Enter(tree, player, 1);
    EXPECT_EQ(rises, 1) << "a second entry while risen does nothing";
    EXPECT_EQ(log->Count(Engine::LogType::Log, "AddToResetListener"), 1u);
}

TEST_F(TrapTreesTest, ABodilessRootRisesInTheFrameStepAndAZeroDistanceDoesNotRise) {
    struct Case { float distance; float expectedY; };
    // The zero distance must not switch the attack collider on even for a moment, yet the tree
    // still enters its emerge state and remains there, just as the risen one does.
    for (const Case c : {Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.distance);
        LoadScene("Empty", [](Engine::Scene&) {});
        auto cfg = std::make_shared<EmergeConfig>();
        cfg->emergeDistance = c.distance;
        data->emergeConfig = Engine::Asset<EmergeConfig>(cfg, "resources/Test/Emerge");
        auto& tree = MakeTree<HiddenUndergroundTree>("Root", Vector3::zero, false);
        auto& player = MakePlayer({30, 0, 30});
        Frames(2);
        Enter(tree, player);
        EXPECT_EQ(HitCollider(tree)->enabled(), c.distance > 0);
        // One second is longer than the 2/3 s rise, so the tree has finished and the attack
        // collider must be off again.
        Frames(60);
        EXPECT_NEAR(tree.transform().position().y, c.expectedY, 1e-5f);
        EXPECT_FALSE(HitCollider(tree)->enabled());
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateEmerge());
    }
}

// ---- resets ----

TEST_F(TrapTreesTest, ARevivePutsEachSprungTreeBackStillAndIdle) {
    struct Case {
        const char* what;
        // The tree is built through a function because it has to be created after the case's scene
        // is loaded. A tree made while the table is filled would be lost with the old scene.
        std::function<EnemyBase&()> make;
        // False for the emerging tree, whose look object is expected to be showing after the
        // reset, unlike that of the other two.
        bool hidesLook;
    };
    data->dartConfig = Engine::Asset<DartConfig>(std::make_shared<DartConfig>(), "resources/Test/Dart");
    const Case cases[] = {
        {"dart mid-flight", [&]() -> EnemyBase& { return MakeTree<DartTree>("Dart", {0, 1, 0}); }, true},
        {"fall mid-topple",
         [&]() -> EnemyBase& {
             auto& t = MakeTree<FallTree>("Fall", {0, 1, 0});
             t._fallDirection = {1, 0, 0};
             return t;
         },
         true},
        {"emerge mid-rise", [&]() -> EnemyBase& { return MakeTree<HiddenUndergroundTree>("Rise", {0, 1, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("Empty", [](Engine::Scene&) {});
        // The underside at y = 20 leaves the dart 19 m to fly. In the 12 frames before the revive
        // (0.2 s) it can cover at most 12 * 0.2 = 2.4 m, so it is caught in mid-flight.
        Box("Ceiling", {0, 20.5f, 0}, {1, 1, 1});
        EnemyBase& tree = c.make();
        auto& player = MakePlayer({30, 0, 30});
        Frames(2);
        Enter(tree, player);
        Frames(12);
        ASSERT_GT(Vector3::Distance(tree.transform().position(), {0, 1, 0}), 0.2f) << "it moved";
        Revive();
        EXPECT_TRUE(tree.transform().position().Equals({0, 1, 0})) << tree.transform().position().ToString();
        EXPECT_TRUE(tree.transform().rotation() == Quaternion::identity);
        EXPECT_TRUE(tree.Rigidbody()->isKinematic());
        EXPECT_FALSE(HitCollider(tree)->enabled());
        EXPECT_EQ(LookShown(tree), !c.hidesLook);
        Frames(10);
        EXPECT_TRUE(tree.transform().position().Equals({0, 1, 0})) << "it stays put";
        EXPECT_FLOAT_EQ(tree.Rigidbody()->velocity().magnitude(), 0);
        EXPECT_FLOAT_EQ(tree.Rigidbody()->angularVelocity().magnitude(), 0);
        // A kinematic body could hide a speed left over from the fall. Making it dynamic for a
        // moment shows that none comes back, and it is made kinematic again before the next entry.
        tree.Rigidbody()->SetIsKinematic(false);
        EXPECT_FLOAT_EQ(tree.Rigidbody()->velocity().magnitude(), 0) << "no speed kept for a later fall";
        tree.Rigidbody()->SetIsKinematic(true);
        // The reset has to arm the tree again: the same kind of entry must move it by more than
        // 0.2 m once more.
        Enter(tree, player, 1);
        Frames(12);
        EXPECT_GT(Vector3::Distance(tree.transform().position(), {0, 1, 0}), 0.2f) << "it springs again";
    }
}

// ---- moving tree ----

class MovingTreeTest : public TrapTreesTest {
protected:
    void SetUp() override {
        TrapTreesTest::SetUp();
        data->movingConfig = Engine::Asset<MovingConfig>(std::make_shared<MovingConfig>(), "resources/Test/Moving");
    }
    // A 2 x 0.5 x 2 platform on the floor at `at` (its top 0.5 m up).
    MovingTree& MakePlatform(const Vector3& at, bool body = true, const Quaternion& rot = Quaternion::identity) {
        // MakeTree gives the box its default shape. The size and centre set here put the underside
        // at 0.25 - 0.25 = 0 and the top at 0.5, so the tree's position is the bottom of the
        // platform.
        auto& tree = MakeTree<MovingTree>("Mover", at, body, rot);
        auto* box = tree.GetComponent<Engine::BoxCollider>();
        box->SetSize({2, 0.5f, 2});
        box->SetCenter({0, 0.25f, 0});
        // The cycle test builds one platform per loop pass, and legs left from the first pass
        // would spoil the counts of the second.
        legs.clear();
        tree.OnLegStarted.Add([this](bool out) { legs.push_back({out, Engine::Time::timeAsDouble()}); });
        return tree;
    }
    // One started leg: `out` is the flag the event passes and `at` is the time of the start, which
    // the cycle test uses to measure the pause.
    struct Leg { bool out; double at; };
    std::vector<Leg> legs;
};

TEST_F(MovingTreeTest, ACycleGlidesOutPausesOneSecondGlidesBackAndRestsForAnyTurnOfTheTree) {
    for (const float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        LoadScene("Empty", [](Engine::Scene&) {});
        Floor();
        // With a yaw of 90 degrees a glide along the tree's own z would end on the x axis.
        // Expecting (0, 0, 3) for both yaws tells the two apart.
        auto& tree = MakePlatform({0, 0, 0}, true, Quaternion::Euler(0, yaw, 0));
        auto& player = MakePlayer({30, 0, 30});
        Frames(2);
        Enter(tree, player);
        EXPECT_TRUE(tree.IsRunningMoveCycle());
        double arrivedOut = 0;
        FramesUntil([&] { return tree.StateMoveToTarget()->Arrived(); });
        arrivedOut = Engine::Time::timeAsDouble();
        EXPECT_TRUE(tree.transform().position().Equals({0, 0, 3})) << "3 m along world z, not the tree's own";
        EXPECT_FLOAT_EQ(tree.HorizontalVelocity().magnitude(), 0);
        Enter(tree, player, 1);
        FramesUntil([&] { return tree.StateMachine().CurrentState() == tree.StateMoveToOrigin(); });
        // This is an ASSERT because the next line reads legs[1], which would be out of range if
        // the way back had not been recorded.
        ASSERT_EQ(legs.size(), 2u) << "an entry during the pause starts nothing";
        // The arrival and the start of the way back are each seen at frame boundaries, so the
        // one-second pause is allowed an error of one and a half frames.
        EXPECT_NEAR(legs[1].at - arrivedOut, 1.0, 1.5 / 60);
        FramesUntil([&] { return tree.StateMachine().CurrentState() == tree.StateIdle(); });
        EXPECT_TRUE(tree.transform().position().Equals({0, 0, 0}));
        EXPECT_FALSE(tree.IsRunningMoveCycle());
        EXPECT_TRUE(tree.StateMoveToOrigin()->WaitTimer() < 1.5f / 60) << "no pause at the spawn point";
        Enter(tree, player, 2);
        EXPECT_EQ(legs.size(), 3u) << "the next entry starts the next cycle";
    }
}

TEST_F(MovingTreeTest, AMovingTargetPointIsFollowedDuringTheOutLeg) {
    Floor();
    auto& tree = MakePlatform({0, 0, 0});
    Engine::GameObject& target = world().CreateObject("Target");
    // With a target point set, the tree ends at that point and not at the 3 m offset it uses
    // without one. Moving the point to (2, 0, 2) during the leg moves the end with it.
    target.transform().SetLocalPosition({0, 0, 2});
    tree._targetPoint = Engine::Ref<Engine::Transform>(&target.transform());
    auto& player = MakePlayer({30, 0, 30});
    Frames(2);
    Enter(tree, player);
    Frames(10);
    target.transform().SetLocalPosition({2, 0, 2});
    FramesUntil([&] { return tree.StateMoveToTarget()->Arrived(); });
    EXPECT_TRUE(tree.transform().position().Equals({2, 0, 2}));
}

TEST_F(MovingTreeTest, APlayerLandingOnTheOutLegIsCarriedAndSetDownOnArrivalBeforeThePause) {
    Floor();
    // The holder gives the player a parent of its own. Without it the test could not tell a
    // restored parent from one that is simply cleared.
    Engine::GameObject& holder = world().CreateObject("Holder");
    holder.transform().SetLocalPosition({0, 0, -1});
    auto& tree = MakePlatform({0, 0, 0});
    auto& player = MakePlayer({0, 0, 5});
    player.transform().SetParent(&holder.transform(), true);
    int attached = 0, detached = 0;
    // The value -1 means that no detach has happened, or that it came before the arrival. A value
    // of 0 means the tree had arrived and its pause clock had not yet started.
    float waitedAtDetach = -1;
    tree.OnPlayerAttached.Add([&] { ++attached; });
    tree.OnPlayerDetached.Add([&] {
        ++detached;
        waitedAtDetach = tree.StateMoveToTarget()->Arrived() ? tree.StateMoveToTarget()->WaitTimer() : -1;
    });
    Frames(10);
    Enter(tree, player);
    Frames(3);
    player.transform().SetPosition({0.5f, 0.5f, tree.transform().position().z});  // onto its top
    FramesUntil([&] { return attached > 0; }, 10);
    ASSERT_EQ(attached, 1);
    EXPECT_EQ(tree.AttachedPlayer(), &player);
    EXPECT_EQ(player.transform().parent(), &tree.transform());
    EXPECT_TRUE(player.Movement()->IsMovementLocked());
    // Measured once the player is a child of the tree. If the carry works, the player ends at the
    // tree's destination (0, 0, 3) plus this same offset.
    const Vector3 offset = player.transform().position() - tree.transform().position();
    FramesUntil([&] { return tree.StateMoveToTarget()->Arrived(); });
    EXPECT_EQ(detached, 1) << "set down on the arrival";
    EXPECT_FLOAT_EQ(waitedAtDetach, 0) << "on the arrival, before the pause";
    EXPECT_EQ(tree.AttachedPlayer(), nullptr);
    EXPECT_EQ(player.transform().parent(), &holder.transform()) << "the previous parent is back";
    EXPECT_FALSE(player.Movement()->IsMovementLocked());
    // Set down in the step that arrives, within the arrival distance (0.1 m) of the target.
    EXPECT_LT(Vector3::Distance(player.transform().position(), Vector3(0, 0, 3) + offset), 0.15f)
        << "carried with the tree: " << player.transform().position().ToString();
    EXPECT_EQ(attached, 1) << "picked up once for the whole ride";
    Frames(30);
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.05f) << "left standing on the tree";
}

TEST_F(MovingTreeTest, ContactsOnTheWayBackCarryNobodyAndOneDuringThePauseEndsWithIt) {
    Floor();
    auto& tree = MakePlatform({0, 0, 0});
    auto& player = MakePlayer({5, 0, 8});
    Frames(2);
    Enter(tree, player);
    FramesUntil([&] { return tree.StateMoveToTarget()->Arrived(); });
    Frames(6);
    // At z = 3 the platform's front face is at 4, and a capsule of radius 0.4 would just touch it
    // from 4.4. Standing at 4.39 overlaps by 1 cm, which is enough for a contact.
    player.transform().SetPosition({0, 0, 4.39f});  // against the tree while it waits at the target
    FramesUntil([&] { return tree.AttachedPlayer() != nullptr; }, 20);
    ASSERT_EQ(tree.AttachedPlayer(), &player) << "the pause belongs to the out leg";
    EXPECT_TRUE(player.Movement()->IsMovementLocked());
    FramesUntil([&] { return tree.StateMachine().CurrentState() == tree.StateMoveToOrigin(); });
    EXPECT_EQ(tree.AttachedPlayer(), nullptr) << "set down when the pause ends";
    EXPECT_FALSE(player.Movement()->IsMovementLocked());
    EXPECT_EQ(player.transform().parent(), nullptr);
    // The tree's back face ends at z = -1, so a capsule of radius 0.4 has to end up at about -1.4.
    // It starts at -1.2, in the way, and the check below -1.35 shows that it was pushed aside.
    player.transform().SetPosition({0, 0, -1.2f});  // in the way back's path
    int attached = 0;
    // The counter is added after the pickup during the pause, so it counts contacts on the way
    // back alone.
    tree.OnPlayerAttached.Add([&] { ++attached; });
    FramesUntil([&] { return tree.StateMachine().CurrentState() == tree.StateIdle(); });
    EXPECT_EQ(attached, 0);
    EXPECT_LT(player.transform().position().z, -1.35f) << "pushed, not carried";
    EXPECT_FALSE(player.Movement()->IsMovementLocked()) << "the player walks on after the cycle";
}

TEST_F(MovingTreeTest, AReviveWhileCarryingSetsThePlayerDownAndPutsTheTreeBack) {
    Floor();
    auto& tree = MakePlatform({0, 0, 0});
    // The capsule's near side is at 2 - 0.4 = 1.6 and the platform's face at 1, so the tree runs
    // into the player 0.6 m into the out leg. A contact from the side picks the player up as well.
    auto& player = MakePlayer({0, 0, 2});
    Frames(2);
    Enter(tree, player);
    FramesUntil([&] { return tree.AttachedPlayer() != nullptr; }, 60);
    ASSERT_EQ(tree.AttachedPlayer(), &player);
    Frames(5);
    Revive();
    EXPECT_EQ(tree.AttachedPlayer(), nullptr);
    EXPECT_FALSE(player.Movement()->IsMovementLocked());
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_TRUE(tree.transform().position().Equals(Vector3::zero));
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
    EXPECT_FALSE(tree.IsRunningMoveCycle());
    // Half a second without movement shows that the reset ended the old cycle instead of pausing
    // it.
    Frames(30);
    EXPECT_TRUE(tree.transform().position().Equals(Vector3::zero)) << "it waits for the next entry";
    Enter(tree, player, 1);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateMoveToTarget());
}

TEST_F(MovingTreeTest, ABodilessTreeJumpsEachLegInOneStepWithoutTheArrivalAction) {
    auto& tree = MakePlatform({0, 0, 0}, false);
    auto& player = MakePlayer({5, 0, 5});
    Frames(2);
    Enter(tree, player);
    // A carried player is set down by the arrival action only; it does not run here.
    tree.AttachPlayer(&player);
    // Five frames are far too few for a glide of 3 m, so arriving within them shows that the leg
    // was taken in one jump.
    FramesUntil([&] { return tree.StateMoveToTarget()->Arrived(); }, 5);
    EXPECT_TRUE(tree.transform().position().Equals({0, 0, 3}));
    EXPECT_EQ(tree.AttachedPlayer(), &player) << "still carried during the pause";
    // Two seconds cover the one-second pause and the jump back.
    FramesUntil([&] { return tree.StateMachine().CurrentState() == tree.StateIdle(); }, 120);
    EXPECT_TRUE(tree.transform().position().Equals(Vector3::zero));
    EXPECT_EQ(tree.AttachedPlayer(), nullptr) << "set down when the pause ended";
    EXPECT_FALSE(player.Movement()->IsMovementLocked());
}

TEST_F(MovingTreeTest, WithoutItsConfigEveryEntryWarnsAndTheTreeNeverMoves) {
    // SetUp has put a config on the data, so it is removed before the platform is built.
    data->movingConfig = {};
    auto& tree = MakePlatform({0, 0, 0});
    auto& player = MakePlayer({5, 0, 5});
    Frames(2);
    Enter(tree, player, 0);
    Enter(tree, player, 1);
    Frames(60);
    // Two entries give two warnings: this message repeats on each entry. The tree is registered
    // for the reset all the same, even though it stays idle.
    EXPECT_EQ(log->Count(Engine::LogType::Warning, "[Mover] MovingConfig chưa gán trong EnemyData — bỏ qua trigger."), 2u);
    EXPECT_TRUE(tree.transform().position().Equals(Vector3::zero));
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
    EXPECT_TRUE(tree.IsRegisteredForReset());
}

TEST_F(MovingTreeTest, DisablingTheTreeWhileCarryingLetsThePlayerGo) {
    auto& tree = MakePlatform({0, 0, 0}, false);
    auto& player = MakePlayer({5, 0, 5});
    Frames(2);
    Enter(tree, player);
    tree.AttachPlayer(&player);
    // The player is a child of the tree at this point, and switching a parent off makes its
    // children inactive in the hierarchy. The player therefore has to be taken off the tree as
    // part of the disable.
    tree.gameObject().SetActive(false);
    EXPECT_FALSE(player.Movement()->IsMovementLocked());
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_TRUE(player.gameObject().activeInHierarchy()) << "the player is not switched off with the tree";
    EXPECT_FALSE(tree.IsRegisteredForReset());
}

}  // namespace
