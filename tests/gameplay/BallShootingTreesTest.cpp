// The ball-follow tree (drops, chase, freeze, bumps, bombs, resets, overlapping passes) and the
// shooting tree (shot timing, aim height, spawn failures, the pool's copies, a disable mid-shot).
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "core/pooling/PoolServer.h"
#include "core/pooling/PoolSO.h"
#include "core/pooling/PoolSubServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/serial/Layers.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/time/Time.h"
#include "gameplay/enemy/BallFollowTree.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/enemy/ShootingTree.h"
#include "gameplay/player/PlayerController.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/TreeFixture.h"

namespace {

using namespace Palewick::GamePlay;
using namespace Palewick::GamePlay::Enemy;
using Engine::Vector3;
using Player::PlayerController;

using TestSupport::Layer;
using TestSupport::MakeKinematicPlayer;
using TestSupport::Mask;
// Timings in these tests come from the engine's game clock. The waiting loops below end because
// Frames moves this clock on.
float Now() { return Engine::Time::time(); }

// Shared ground for the ball-follow and shooting tests. It builds trees that see the player
// through RegisterVolumeOverlap and UnregisterVolumeOverlap calls, and it measures what follows in
// game time.
class TreeKindsTest : public TestSupport::LevelTest {
protected:
    // gtest constructs a new fixture for each test, so changes to this data do not carry over to
    // the next test. Within one test, the trees from MakeTree share it.
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();

    // Returns the object so a caller can switch it off later, as the wall test does, or hand it to
    // a collision handler. A null tag leaves the object's tag as created.
    Engine::GameObject& Box(const char* name, const Vector3& at, const Vector3& size, const char* layer,
                            const char* tag = nullptr) {
        Engine::GameObject& o = world().CreateObject(name);
        o.SetLayer(Layer(layer));
        if (tag) o.SetTag(tag);
        o.transform().SetLocalPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    // A tree that detects through its volumes only, so the test decides when the player is seen.
    template <class T>
    T& MakeTree(const std::string& name, const Vector3& at = Vector3::zero,
                const std::function<void(Engine::GameObject&, T&)>& build = {}) {
        Engine::GameObject& o = world().CreateObject(name);
        // The object stays inactive while its components are added and their fields filled. It is
        // switched on at the end, so the tree comes alive with its data, masks and references
        // already in place.
        o.SetActive(false);
        o.transform().SetLocalPosition(at);
        auto& det = o.AddComponent<EnemyDetection>();
        det._playerLayer = Engine::LayerMask(Mask("Character"));
        det._obstacleLayer = Engine::LayerMask(Mask("Obstacle"));
        // With the sphere off and the volumes on, a player standing nearby is not enough to start
        // a tree. A test has to register an overlap itself.
        det._overlapSphere.enabled = false;
        det._sceneVolumes.enabled = true;
        auto& tree = o.AddComponent<T>();
        tree._data = Engine::Asset<EnemyData>(data, "resources/Test/EnemyData");
        // Runs after the data is set and before activation, so the callback can add children and
        // fill the tree's lists in time. The check matters because calling an empty std::function
        // throws.
        if (build) build(o, tree);
        o.SetActive(true);
        return tree;
    }
    // Runs frames until `done` or `seconds` of game time passed; the time it took.
    template <class F>
    float RunUntil(F done, float seconds) {
        // The condition is tested before the first frame, so one that already holds returns 0. A
        // timeout returns normally too, with a value of at least `seconds`, so callers must check
        // the condition or the time afterwards.
        const float t0 = Now();
        while (!done() && Now() - t0 < seconds) Frames(1);
        return Now() - t0;
    }
    // A step of a routine (a wait, a tween) ends on the first frame past its time and the routine
    // resumes at the next one, so a chain of `steps` lands up to two frames per step after the
    // sum of its nominal times, never before.
    static void ExpectAfterSteps(float measured, float nominal, int steps) {
        // For a nominal 0.22 s and 2 steps the accepted window runs from 0.219 to 0.22 + 4/60 +
        // 0.001, about 0.288 s. The small slack on both sides absorbs float rounding.
        EXPECT_GE(measured, nominal - 1e-3f);
        EXPECT_LE(measured, nominal + static_cast<float>(2 * steps) / 60.0f + 1e-3f);
    }
    void RunFor(float seconds) {
        // The slack in the loop condition keeps rounding in the summed frame times from costing an
        // extra frame when the clock lands a hair short of the target.
        const float t0 = Now();
        while (Now() - t0 < seconds - 1e-4f) Frames(1);
    }
};

// ---- ball-follow tree ----

class BallTreeTest : public TreeKindsTest {
protected:
    void SetUp() override {
        TreeKindsTest::SetUp();
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0. A ball of radius 0.5
        // therefore rests with its centre at y = 0.5, the height the tests below use.
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, "Ground", "Ground");
    }
    // A fresh scene with only the ground.
    void Reload(float groundSize = 60) {
        // The ground made in SetUp belongs to the scene being replaced, so it is built again here.
        // Tests that call this also make new trees, balls and players instead of keeping the
        // earlier references.
        LoadScene("Empty", [](Engine::Scene&) {});
        Box("Ground", {0, -0.5f, 0}, {groundSize, 1, groundSize}, "Ground", "Ground");
    }
    // Plain pointers into objects that the world owns. They do not keep a ball alive, so after a
    // test destroys one its entry must not be read.
    struct Ball {
        BallFollow* ball;
        EnemyAttackCollider* attack;
        Engine::GameObject* mesh;
    };
    // A ball at `local` under the tree: a sphere (r 0.5) body, a mesh child holding the attack
    // trigger and the renderer.
    Ball AddBall(Engine::GameObject& tree, const Vector3& local, bool withRenderer = true) {
        Engine::GameObject& o = world().CreateObject("Ball");
        o.transform().SetParent(&tree.transform(), false);
        o.transform().SetLocalPosition(local);
        auto& rb = o.AddComponent<Engine::Rigidbody>();
        // No gravity and full constraints hold the ball where it was placed until a drop releases
        // it. The tests check both settings to tell a hanging ball from a falling one.
        rb.SetUseGravity(false);
        rb.SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        // The mesh is a child of its own so that it can be hidden after a hit or a blast while the
        // ball's object, with its body and routines, stays active.
        Engine::GameObject& mesh = world().CreateObject("Mesh");
        mesh.transform().SetParent(&o.transform(), false);
        auto& trigger = mesh.AddComponent<Engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        // At 0.6 the trigger reaches 0.1 m beyond the solid body of radius 0.5, so it can overlap
        // a player whom the body merely touches.
        trigger.SetRadius(0.6f);
        auto& attack = mesh.AddComponent<EnemyAttackCollider>();
        attack._collider = Engine::Ref<Engine::Collider>(&trigger);
        attack._canDamage = false;  // as the course's data has it: hurts once the chase begins
        auto& ball = o.AddComponent<BallFollow>();
        ball._rigidbody = Engine::Ref<Engine::Rigidbody>(&rb);
        ball._enemyAttackCollider = Engine::Ref<EnemyAttackCollider>(&attack);
        ball._mesh = Engine::Ref<Engine::GameObject>(&mesh);
        if (withRenderer) ball._renderer = Engine::Ref<Engine::Renderer>(&mesh.AddComponent<Engine::MeshRenderer>());
        return {&ball, &attack, &mesh};
    }
    // Hangs the balls 3 m up and 2 m apart, so three of them sit at x = 0, 2 and 4. The order of
    // _listBalls is the order in which they drop. New entries are appended to `out`, so a caller
    // reusing the vector must clear it first.
    BallFollowTree& MakeBallTree(int balls, std::vector<Ball>& out, const Vector3& at = Vector3::zero) {
        return MakeTree<BallFollowTree>("BallTree", at, [&](Engine::GameObject& o, BallFollowTree& t) {
            for (int i = 0; i < balls; ++i) {
                out.push_back(AddBall(o, {static_cast<float>(i) * 2, 3, 0}));
                out.back().attack->_enemy = Engine::Ref<EnemyBase>(&t);
                t._listBalls.emplace_back(out.back().ball);
            }
        });
    }
    struct Stage {
        BallFollowTree& tree;
        PlayerController& player;
    };
    // A tree of `count` balls and a player `playerZ` m ahead, both started.
    Stage MakeStage(int count, std::vector<Ball>& out, float playerZ = 6) {
        auto& tree = MakeBallTree(count, out);
        auto& player = MakeKinematicPlayer({0, 0, playerZ});
        Frames(2);
        return {tree, player};
    }
    // A ball resting on the ground at `at`, chasing `target` at once.
    BallFollow& LandedChaser(Engine::Transform& target, const Vector3& at = {0, 0.5f, 0}) {
        // This vector dies at the return, but it holds just pointers. The ball itself belongs to
        // the world, so the returned reference stays valid.
        std::vector<Ball> balls;
        auto& tree = MakeBallTree(1, balls);
        Frames(1);
        BallFollow& b = *balls[0].ball;
        b.transform().SetPosition(at);
        // Marking the ball as landed before Fall skips the drop, and the zero delay removes the
        // wait before the chase. The target is handed over directly, so these tests need neither a
        // player nor a detection.
        b.isGround = true;
        b._delayStartChase = 0;
        b.Fall(&target);
        Frames(1);
        (void)tree;
        return b;
    }
    // Leaves out the vertical part, so falling or settling on the ground does not count as
    // rolling.
    static float GroundSpeed(const BallFollow& b) {
        const Vector3 v = b._rigidbody->velocity();
        return std::hypot(v.x, v.z);
    }
};

// The pause comes before each drop, so the first ball falls at 0.2 s. The landed second ball costs
// no pause, which puts the third at 0.4 s; had it cost one, the third would fall at 0.6 s.
TEST_F(BallTreeTest, BallsDropOneAfterAnotherSkippingLandedOnesAndStayWithoutAPlayer) {
    std::vector<Ball> balls;
    Stage stage = MakeStage(3, balls);
    auto& tree = stage.tree;
    auto& player = stage.player;
    balls[1].ball->isGround = true;  // landed earlier: skipped without a pause
    // A time of -1 means not dropped, which the check on the skipped ball relies on.
    std::vector<float> dropped(3, -1);
    const float t0 = Now();
    for (int i = 0; i < 3; ++i)
        balls[i].ball->OnDropped.Add([&, i] { dropped[i] = Now() - t0; });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunFor(0.5f);
    // The allowed error is one physics step, widened by 1%, plus one frame, since a drop can be
    // noticed that much after its nominal time.
    const float frame = Engine::Time::fixedDelta() * 1.01f + 1.0f / 60;
    EXPECT_NEAR(dropped[0], 0.2f, frame);
    EXPECT_LT(dropped[1], 0) << "a landed ball is not dropped again";
    EXPECT_NEAR(dropped[2], 0.4f, frame);
    EXPECT_TRUE(balls[0].ball->_rigidbody->useGravity());
    EXPECT_EQ(balls[0].ball->_rigidbody->constraints(), Engine::RigidbodyConstraints::None);

    // A pass that finds no detected player when a ball's turn comes leaves it in the crown.
    Reload();
    // MakeBallTree appends, so without this balls[0] would still point at a ball of the previous
    // scene.
    balls.clear();
    Stage second = MakeStage(2, balls);
    auto& lonely = second.tree;
    auto& p2 = second.player;
    // The overlap starts the pass and is withdrawn before any frame runs. When each ball's turn
    // comes there is no player left to chase, which gives one error per ball, two in all.
    lonely.Detection()->RegisterVolumeOverlap(&p2, 1);
    lonely.Detection()->UnregisterVolumeOverlap(&p2, 1);
    RunFor(0.5f);
    EXPECT_EQ(log->Count(Engine::LogType::Error, "NoPlayer"), 2u);
    EXPECT_FALSE(balls[0].ball->_rigidbody->useGravity());
    EXPECT_NEAR(balls[1].ball->transform().position().y, 3, 1e-5f) << "still in the crown";
}

// The two distances bracket a chase radius of 10 m. At 10.5 m the ball stays still; at 9.5 m its
// speed grows by 5 each second, reaching 5 after one second and 10 after two.
TEST_F(BallTreeTest, TheChaseRampsWithinItsRadiusOnly) {
    struct Case { float distance; float after1s; float after2s; };
    for (const Case& c : {Case{10.5f, 0, 0}, Case{9.5f, 5, 10}}) {
        SCOPED_TRACE(c.distance);
        Reload(80);
        // The target walks away at the ball's pace, so the distance stays near its start.
        Engine::GameObject& target = world().CreateObject("Target");
        target.transform().SetLocalPosition({0, 0.5f, c.distance});
        BallFollow& b = LandedChaser(target.transform());
        const float t0 = Now();
        float at1 = -1;
        while (Now() - t0 < 2 - 1e-4f) {
            const Vector3 p = b.transform().position();
            // The target is placed from the ball's position before each frame, so the gap does not
            // shrink as the ball speeds up. It stays at the ball's resting height, so no slope
            // reduces the ground speed and the two speeds can be compared directly.
            target.transform().SetLocalPosition({p.x, 0.5f, p.z + c.distance});
            Frames(1);
            // Takes the first sample at or after one second. The -1 start value keeps later frames
            // from overwriting it.
            if (at1 < 0 && Now() - t0 >= 1 - 1e-4f) at1 = b.CurrentSpeed();
        }
        EXPECT_NEAR(at1, c.after1s, 0.1f);
        EXPECT_NEAR(b.CurrentSpeed(), c.after2s, 0.1f);
        EXPECT_NEAR(GroundSpeed(b), c.after2s, 0.1f);
    }
}

// The ball's centre is at y = 0.5, so the target is 3 m up and 4 m away, at a distance of 5 m. The
// horizontal share is 4/5 = 0.8, and the ball should roll at that fraction of its chase speed.
TEST_F(BallTreeTest, ATargetAboveSlowsTheGroundSpeedByTheSlope) {
    Engine::GameObject& target = world().CreateObject("Target");
    target.transform().SetLocalPosition({0, 3.5f, 4});  // 3 m up, 4 m away from the ball's centre
    BallFollow& b = LandedChaser(target.transform());
    RunFor(0.2f);
    // The slope is measured again because the ball has moved. In 0.2 s at 5 m/s² it covers roughly
    // 0.08 m of ground, leaving 3.92 / 4.94, about 0.794, which is inside the 0.02 tolerance.
    const Vector3 to = target.transform().position() - b.transform().position();
    const float slope = std::hypot(to.x, to.z) / to.magnitude();
    EXPECT_NEAR(slope, 0.8f, 0.02f);
    // Makes sure the ball is really moving before its speed is used as a divisor.
    EXPECT_GT(b.CurrentSpeed(), 0.5f);
    EXPECT_NEAR(GroundSpeed(b) / b.CurrentSpeed(), slope, 0.03f);
}

// The same steps run for both volumes. Leaving volume 0 must stop and freeze the ball, while
// leaving volume 1 must let it roll. In both cases entering volume 1 must find the ball rolling
// with its constraints cleared.
TEST_F(BallTreeTest, LeavingVolumeZeroFreezesAndReenteringRollsOn) {
    struct Case { int volume; bool freezes; };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.volume);
        Reload();
        std::vector<Ball> balls;
        Stage stage = MakeStage(1, balls);
        auto& tree = stage.tree;
        auto& player = stage.player;
        BallFollow& b = *balls[0].ball;
        b._delayStartChase = 0;
        tree.Detection()->RegisterVolumeOverlap(&player, c.volume);
        RunUntil([&] { return b.CurrentSpeed() > 1; }, 3);
        // RunUntil returns quietly on a timeout, so this stops the test if the ball did not get
        // going. Otherwise the freeze checks could pass on a ball that had not moved.
        ASSERT_GT(b.CurrentSpeed(), 1);
        tree.Detection()->UnregisterVolumeOverlap(&player, c.volume);
        Frames(3);
        EXPECT_EQ(b.IsStopped(), c.freezes);
        EXPECT_EQ(b._rigidbody->constraints() == Engine::RigidbodyConstraints::FreezeAll, c.freezes);
        EXPECT_EQ(GroundSpeed(b) > 0.5f, !c.freezes);
        tree.Detection()->RegisterVolumeOverlap(&player, 1);
        Frames(3);
        EXPECT_FALSE(b.IsStopped()) << "the landed ball rolls on";
        EXPECT_EQ(b._rigidbody->constraints(), Engine::RigidbodyConstraints::None);
    }
}

TEST_F(BallTreeTest, ABumpStunsForItsDelayThenTheChaseRampsFromStandstill) {
    Engine::GameObject& target = world().CreateObject("Target");
    target.transform().SetLocalPosition({0, 0.5f, 9});
    BallFollow& b = LandedChaser(target.transform(), {0, 0.5f, 0});
    // Half a second at 5 m/s² gives about 2.5, so the drop to zero after the bump is a clear
    // change.
    RunFor(0.5f);
    ASSERT_GT(b.CurrentSpeed(), 2);
    Engine::GameObject& wall = world().CreateObject("Wall");
    // The collision is made by hand and passed straight to the handler, with just the other object
    // filled in. No real contact is needed, and the moment of the bump is exact.
    Engine::Collision bump;
    bump.gameObject = &wall;
    b.OnCollisionEnter(bump);
    Frames(2);
    EXPECT_TRUE(b.IsHitStunned());
    EXPECT_FLOAT_EQ(b.CurrentSpeed(), 0);
    EXPECT_LT(GroundSpeed(b), 1e-4f);
    const float stun = RunUntil([&] { return !b.IsHitStunned(); }, 2);
    // Two frames, about 0.033 s, have passed since the bump when this measurement starts. The wait
    // is thus a little short of the full second, and the tolerance has to cover that as well as
    // the frame on which the stun ends.
    EXPECT_NEAR(stun, 1, 0.04f);
    Frames(1);
    // Centre and tolerance are the same value, so the accepted range runs from 0 to four physics
    // steps of acceleration. A chase that kept its speed from before the bump would be far above
    // it.
    EXPECT_NEAR(b.CurrentSpeed(), 5 * Engine::Time::fixedDelta() * 2, 5 * Engine::Time::fixedDelta() * 2) << "from 0";
    Engine::Collision ground;
    // This box lies 5 m down, below the ground box, so the ball cannot touch it. It is there to
    // supply a tagged object to the handler.
    Engine::GameObject& grass = Box("Grass", {0, -5, 0}, {1, 1, 1}, "Ground", "Grass");
    ground.gameObject = &grass;
    b.OnCollisionEnter(ground);
    EXPECT_FALSE(b.IsHitStunned()) << "tagged ground is no bump";
}

// The five seconds count from the start of the chase, not from the detection or the landing. The
// test records both moments through the ball's events and compares their difference.
TEST_F(BallTreeTest, ABombBlinksFromRedAndExplodesFiveSecondsIntoItsChase) {
    std::vector<Ball> balls;
    Stage stage = MakeStage(1, balls);
    auto& tree = stage.tree;
    auto& player = stage.player;
    BallFollow& b = *balls[0].ball;
    b.isBomb = true;
    auto& material = b._renderer->material();
    EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
    float chaseAt = -1, explodedAt = -1;
    // The colour is read inside the event because the blink changes it over time. At the start it
    // must be pure red at strength 1.5.
    b.OnChaseStarted.Add([&] {
        chaseAt = Now();
        const Engine::Color c = material.GetColor(BallFollow::EmissionColor());
        EXPECT_NEAR(c.r, 1.5f, 1e-4f);
        EXPECT_NEAR(c.g, 0, 1e-4f);
        EXPECT_NEAR(c.a, 1.5f, 1e-4f);
    });
    b.OnExploded.Add([&] { explodedAt = Now(); });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunUntil([&] { return chaseAt >= 0; }, 4);
    ASSERT_GE(chaseAt, 0);
    EXPECT_TRUE(b.IsBlinking());
    RunFor(0.2f);  // half a blink period: orange-yellow, brighter
    const Engine::Color mid = material.GetColor(BallFollow::EmissionColor());
    EXPECT_GT(mid.g, 0.5f);
    RunUntil([&] { return explodedAt >= 0; }, 6);
    EXPECT_NEAR(explodedAt - chaseAt, 5, 0.04f);
    EXPECT_TRUE(b.isExplode);
    EXPECT_FALSE(b.IsBlinking());
    EXPECT_FALSE(balls[0].mesh->activeSelf()) << "the mesh is hidden";
    const Engine::Color off = material.GetColor(BallFollow::EmissionColor());
    // After the blast the emission is black with alpha 1, so the glow is gone and the blink has
    // not left a half-faded colour behind.
    EXPECT_EQ(off.r + off.g + off.b, 0);
    EXPECT_EQ(off.a, 1);
    // Without a renderer the countdown and the blast still happen.
    Reload();
    auto& bare = MakeTree<BallFollowTree>("Bare", Vector3::zero, [&](Engine::GameObject& o, BallFollowTree& t) {
        t._listBalls.emplace_back(AddBall(o, {0, 3, 0}, false).ball);
    });
    auto& p2 = MakeKinematicPlayer({0, 0, 6});
    Frames(2);
    bare._listBalls[0]->isBomb = true;
    bare.Detection()->RegisterVolumeOverlap(&p2, 0);
    // Nine seconds match the limits used above: up to 4 s for the chase to begin and 5 s for the
    // countdown.
    RunUntil([&] { return bare._listBalls[0]->isExplode; }, 9);
    EXPECT_TRUE(bare._listBalls[0]->isExplode);
}

// The first pass drops the ball at 0.2 s. The second begins at 0.1 s and drops it at 0.3 s, while
// it is still falling and so not marked as landed. Two drops are therefore right, but the single
// landing may start just one chase and one countdown.
TEST_F(BallTreeTest, OverlappingPassesGiveOneLandingAndOneBlastPerBall) {
    std::vector<Ball> balls;
    Stage stage = MakeStage(1, balls);
    auto& tree = stage.tree;
    auto& player = stage.player;
    BallFollow& b = *balls[0].ball;
    b.isBomb = true;
    int drops = 0, chases = 0, blasts = 0;
    b.OnDropped.Add([&] { ++drops; });
    b.OnChaseStarted.Add([&] { ++chases; });
    b.OnExploded.Add([&] { ++blasts; });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunFor(0.1f);
    tree.Detection()->RegisterVolumeOverlap(&player, 1);  // the second pass drops it again mid-air
    RunFor(9);
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(chases, 1) << "one landing sound, one chase";
    EXPECT_EQ(blasts, 1);
}

TEST_F(BallTreeTest, AHitDeactivatesTheAttackColliderAndAReviveRestoresEveryBall) {
    std::vector<Ball> balls;
    Stage stage = MakeStage(2, balls, 4);
    auto& tree = stage.tree;
    auto& player = stage.player;
    BallFollow& b = *balls[0].ball;
    b.isBomb = true;
    b._delayStartChase = 0;
    // The pause of 1 s puts the second ball's turn at about 2 s. The first ball drops at 1 s,
    // lands and begins its chase before then, so the revive falls between the two turns.
    tree._delayActiveBalls = 1;
    auto* playerCollider = player.GetComponent<Engine::Collider>();
    EXPECT_FALSE(balls[0].attack->TryApplyDamage(playerCollider)) << "no harm before the chase";
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunUntil([&] { return b.CurrentSpeed() > 0; }, 3);
    EXPECT_TRUE(balls[0].attack->_canDamage);
    // The hit is applied by a direct call with the player's collider, so it does not depend on the
    // ball really reaching the player.
    EXPECT_TRUE(balls[0].attack->TryApplyDamage(playerCollider));
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 90);
    EXPECT_FALSE(balls[0].mesh->activeSelf()) << "the collider's object is deactivated after its hit";

    // Revive mid-pass: the balls go home; the pass runs on and finds no player.
    tree.Detection()->UnregisterVolumeOverlap(&player, 0);
    // The reset is reached through the event, as the tree receives it, and not by calling
    // ResetBall. The checks that follow run with no frame between, so the reset must be finished
    // when Dispatch returns.
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Revive);
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "Reset"));
    for (const Ball& x : balls) {
        EXPECT_NEAR(Vector3::Distance(x.ball->transform().position(), x.ball->InitPosition()), 0, 1e-5f);
        EXPECT_FALSE(x.ball->isGround);
        EXPECT_FALSE(x.ball->_rigidbody->useGravity());
        EXPECT_EQ(x.ball->_rigidbody->constraints(), Engine::RigidbodyConstraints::FreezeAll);
        EXPECT_TRUE(x.mesh->activeSelf());
    }
    EXPECT_TRUE(b.isBomb) << "the reset keeps the bomb flag";
    EXPECT_TRUE(balls[0].attack->_canDamage) << "and the collider's damage switch";
    RunFor(1);
    EXPECT_EQ(log->Count(Engine::LogType::Error, "NoPlayer"), 1u) << "the second ball's turn came after the revive";
    // With the second before it, this makes 7 s since the revive, longer than the 5 s countdown. A
    // countdown that survived the reset would have exploded by now.
    RunFor(6);
    EXPECT_FALSE(b.isExplode) << "the reset ended the countdown";
}

// The handlers act on the ball from inside its own routine, so the routine must cope with being
// reset or destroyed when the callback returns. The last two rows check that a countdown of zero
// or less still gives exactly one blast.
TEST_F(BallTreeTest, CallbacksThatResetOrDestroyTheBallMidRoutineLeaveNothingBehind) {
    struct Case { const char* what; float countdown; bool destroy; };
    for (const Case& c : {Case{"reset in the blast", 5, false}, Case{"destroy in the blast", 5, true},
                          Case{"no countdown", 0, false}, Case{"negative countdown", -1, false}}) {
        SCOPED_TRACE(c.what);
        Reload();
        std::vector<Ball> balls;
        Stage stage = MakeStage(1, balls);
        auto& tree = stage.tree;
        auto& player = stage.player;
        BallFollow& b = *balls[0].ball;
        b.isBomb = true;
        b._timeExplode = c.countdown;
        int blasts = 0;
        b.OnExploded.Add([&] {
            ++blasts;
            // The destroying row leaves `b` pointing at a destroyed object, so everything checked
            // afterwards is a local counter or the log. The rows with no countdown do nothing here
            // and let the blast finish undisturbed.
            if (c.destroy) Engine::Destroy(b.gameObject());
            else if (c.countdown > 0) b.ResetBall();
        });
        b.OnChaseStarted.Add([&] { b.StartBlink(); });  // a second blink while the first runs
        tree.Detection()->RegisterVolumeOverlap(&player, 0);
        RunFor(8);
        EXPECT_EQ(blasts, 1);
        EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
    }
}

TEST_F(BallTreeTest, FindAllBallsListsTheActiveChildrenInOrder) {
    std::vector<Ball> balls;
    auto& tree = MakeBallTree(3, balls);
    balls[1].ball->gameObject().SetActive(false);
    // The list is emptied first, so what is found must come from the tree's children. The inactive
    // middle ball is left out, and balls 0 and 2 keep their order.
    tree._listBalls.clear();
    tree.FindAllBalls();
    ASSERT_EQ(tree._listBalls.size(), 2u);
    EXPECT_EQ(tree._listBalls[0].get(), balls[0].ball);
    EXPECT_EQ(tree._listBalls[1].get(), balls[2].ball);
    // A ball destroyed during a pass is skipped.
    auto& player = MakeKinematicPlayer({0, 0, 6});
    Frames(1);
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    // The pass has already begun, and this ball's turn would come second, at about 0.4 s. Its list
    // entry no longer leads to a ball by then, and the pass must step over it without an
    // exception.
    Engine::Destroy(balls[2].ball->gameObject());
    RunFor(1);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

// ---- shooting tree ----

class ShootingTreeTest : public TreeKindsTest {
protected:
    // Reached by the trees through `data`, so a test can change the shot mode or the bullet speed
    // here and the next shot follows it, even with the tree already built.
    std::shared_ptr<ShootConfig> cfg = std::make_shared<ShootConfig>();

    void SetUp() override {
        TreeKindsTest::SetUp();
        data->shootConfig = Engine::Asset<ShootConfig>(cfg, "resources/Test/ShootConfig");
    }
    // Without the table the pool service exists but knows no pools. That is a different failure
    // from having no service, which a test gets by not calling this.
    void Pools(bool withTable = true) {
        auto table = withTable ? Engine::Resources::Load<Vankit::Pooling::PoolSO>("PoolTable")
                               : Engine::Asset<Vankit::Pooling::PoolSO>(std::make_shared<Vankit::Pooling::PoolSO>(),
                                                                       "resources/Test/EmptyPools");
        ASSERT_TRUE(table);
        Engine::GameObject& pools = world().CreateObject("Pools");
        pools.SetActive(false);
        pools.AddComponent<Vankit::Pooling::PoolSubServer>().SO = table;
        pools.SetActive(true);
    }
    // A tree at `at` with a branch along +Y (first point at the foot), a positioner at 0.5, a gun
    // and a fire point on the positioner's object.
    ShootingTree& MakeShooter(const Vector3& at = Vector3::zero, bool withGun = true, bool withFirePoint = true,
                              bool withPositioner = true) {
        return MakeTree<ShootingTree>("Shooter", at, [&](Engine::GameObject& o, ShootingTree& t) {
            auto& spline = o.AddComponent<Engine::SplineComputer>();
            // Point 0 is the foot and point 1 the tip, 2 m up. With the positioner at 0.5 the gun
            // sits 1 m above the foot. The tests read point 1 to see whether the branch is bent.
            spline.points = {{0, 0, 0}, {0, 2, 0}};
            t._splineComputer = Engine::Ref<Engine::SplineComputer>(&spline);
            t._splineMesh = Engine::Ref<Engine::SplineMesh>(&o.AddComponent<Engine::SplineMesh>());
            Engine::GameObject& holder = world().CreateObject("GunHolder");
            holder.transform().SetParent(&o.transform(), false);
            if (withPositioner) {
                auto& pos = holder.AddComponent<Engine::SplinePositioner>();
                pos.spline = t._splineComputer;
                pos.percent = 0.5;
                t._splinePositioner = Engine::Ref<Engine::SplinePositioner>(&pos);
            }
            // The gun object is made even without withGun, because the fire point hangs from it.
            // Leaving out the gun means leaving out the tree's reference to it.
            Engine::GameObject& gun = world().CreateObject("Gun");
            gun.transform().SetParent(&holder.transform(), false);
            gun.transform().SetLocalPosition({0, 0, 0.2f});
            if (withGun) t._gunTrans = Engine::Ref<Engine::Transform>(&gun.transform());
            if (withFirePoint) {
                Engine::GameObject& fp = world().CreateObject("FirePoint");
                fp.transform().SetParent(&gun.transform(), false);
                fp.transform().SetLocalPosition({0, 0, 0.5f});
                t._firePoint = Engine::Ref<Engine::Transform>(&fp.transform());
            }
        });
    }
    struct ShotTimes { float bullet = -1; float idle = -1; };
    // Plays one whole shot: it shows the player to the tree, times the bullet and the return to
    // idle, then withdraws the player so that the next call counts as a new sighting. A bullet
    // time of -1 means none was fired. If the tree does not come to rest, idle is about 3, above
    // the limits the callers allow.
    ShotTimes Shot(ShootingTree& tree, PlayerController& player, int volume = 0) {
        ShotTimes r;
        const float t0 = Now();
        auto token = tree.OnShot.Add([&](EnemyProjectile*) { r.bullet = Now() - t0; });
        tree.Detection()->RegisterVolumeOverlap(&player, volume);
        // No frame has run since the overlap was registered, so the switch to the shoot state must
        // happen within that call.
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateShoot());
        r.idle = RunUntil([&] { return tree.StateMachine().CurrentState() == tree.StateIdle(); }, 3);
        // The handler refers to locals of this function, so it must be removed before they go out
        // of scope.
        tree.OnShot.Remove(token);
        tree.Detection()->UnregisterVolumeOverlap(&player, volume);
        return r;
    }
};

// The times add up from the tests below. The branch alone takes 0.1 s before the bullet and 0.6 s
// in all; the gun alone takes 0.12 and 0.48. Together that is 0.22 and 1.08. In follow mode the
// total is 0.4 s shorter, while the bullet leaves at the same time.
TEST_F(ShootingTreeTest, TheBulletLeavesAtTheKickAndTheTreeRestsAgainAfterTheShot) {
    struct Case { bool follow; float idle; };
    for (const Case& c : {Case{false, 1.08f}, Case{true, 0.68f}}) {
        SCOPED_TRACE(c.follow);
        LoadScene("Empty", [](Engine::Scene&) {});
        Pools();
        cfg->followPlayerPosY = c.follow;
        auto& tree = MakeShooter();
        auto& player = MakeKinematicPlayer({0, 0, 8});
        Frames(2);
        const Vector3 gunRest = tree._gunTrans->localPosition();
        const ShotTimes t = Shot(tree, player);
        ExpectAfterSteps(t.bullet, 0.22f, 2);
        ExpectAfterSteps(t.idle, c.idle, 5);
        EXPECT_NEAR(Vector3::Distance(tree._gunTrans->localPosition(), gunRest), 0, 1e-4f) << "the gun is home";
        EXPECT_NEAR(tree._splineComputer->GetPointPosition(1, Engine::SplineSpace::Local).y, 2, 1e-4f)
            << "the branch is home";
    }
}

// The gun rises half as far as the tip, so the tip must stand at twice the target's height above
// the foot. With the feet at 0.5 the centre is at 1.5 and the tip at 3. With the tree at y = 5 and
// the centre at 6.5, the height above the foot is again 1.5, giving 5 + 3 = 8.
TEST_F(ShootingTreeTest, TheBranchBendsSoTheGunMeetsThePlayersCentre) {
    struct Case { float treeY; float playerY; float tipY; };
    // The player's centre is 1 m above its feet; the gun sits halfway along the branch.
    for (const Case& c : {Case{0, 0.5f, 3}, Case{0, 0, 2}, Case{5, 5.5f, 8}}) {
        SCOPED_TRACE(c.treeY);
        LoadScene("Empty", [](Engine::Scene&) {});
        auto& tree = MakeShooter({0, c.treeY, 0});
        auto& player = MakeKinematicPlayer({0, c.playerY, 8});
        Frames(1);
        const Vector3 aim = tree.AimPoint(player.PositionCenter());
        EXPECT_NEAR(tree._splineComputer->LocalToWorld(aim).y, c.tipY, 1e-4f);
    }
}

TEST_F(ShootingTreeTest, BulletsFlyAlongTheTreesForwardFromTheFirePoint) {
    Pools();
    auto& tree = MakeShooter();
    // Turning the tree by 90 degrees points its forward along +X, while the player stands towards
    // -X and +Z. A velocity of 15 on x alone shows that the shot follows the tree and not the
    // player.
    tree.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
    auto& player = MakeKinematicPlayer({-3, 0, 8});  // somewhere else entirely
    Frames(2);
    EnemyProjectile* shot = nullptr;
    Vector3 from;
    tree.OnShot.Add([&](EnemyProjectile* p) {
        shot = p;
        // The fire point is read at the moment of the shot, because the gun goes on moving with
        // the recoil afterwards.
        from = tree.FirePoint().position();
    });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunUntil([&] { return shot != nullptr; }, 1);
    ASSERT_NE(shot, nullptr);
    const Vector3 v = shot->GetComponent<Engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 15, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    EXPECT_EQ(shot->Enemy(), &tree);
    EXPECT_NEAR(shot->transform().position().y, from.y, 0.05f);
}

TEST_F(ShootingTreeTest, AWallTwoVolumesAndASpeedOfZero) {
    Pools();
    auto& tree = MakeShooter();
    auto& player = MakeKinematicPlayer({0, 0, 8});
    // The wall stands halfway between the tree at z = 0 and the player at z = 8, on the layer that
    // the detection treats as an obstacle.
    Engine::GameObject& wall = Box("Wall", {0, 1, 4}, {4, 4, 0.2f}, "Obstacle");
    Frames(2);
    int shots = 0;
    tree.OnShot.Add([&](EnemyProjectile*) { ++shots; });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle()) << "no line of sight: no shot";
    tree.Detection()->UnregisterVolumeOverlap(&player, 0);
    wall.SetActive(false);
    // Removing the wall alone is not relied on to start a shot. The overlap was withdrawn and is
    // registered again, so that the tree takes a fresh look.
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    RunFor(0.1f);
    tree.Detection()->RegisterVolumeOverlap(&player, 1);  // a second volume during the shot
    RunFor(1.5f);
    // The second volume was entered 0.1 s into the shot, before the bullet at 0.22 s. It must
    // neither restart the running shot nor queue another one after it.
    EXPECT_EQ(shots, 1);
    tree.Detection()->UnregisterVolumeOverlap(&player, 1);
    tree.Detection()->UnregisterVolumeOverlap(&player, 0);
    cfg->projectileSpeed = 0;
    const ShotTimes t = Shot(tree, player);
    EXPECT_EQ(shots, 1) << "speed 0: the recoil plays, no bullet";
    ExpectAfterSteps(t.idle, 1.08f, 5);
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "[Shooter]"), 0u);
}

TEST_F(ShootingTreeTest, SpawnFailuresAreReportedAndTheShotStillEnds) {
    struct Case { const char* what; bool service; bool table; const char* error; };
    const Case cases[] = {
        {"no pool service", false, false, "[Shooter] PoolServer không có — không spawn đạn."},
        {"no pool key", true, false,
         "[Shooter] Không lấy được pool 'EnemyBullet'. Kiểm tra PoolSO + prefab EnemyProjectile."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("Empty", [](Engine::Scene&) {});
        // Clears the messages of the case before, so that each case has to produce its own warning
        // and error.
        log->Clear();
        if (c.service) Pools(c.table);
        auto& tree = MakeShooter({0, 0, 0}, true, false);
        auto& player = MakeKinematicPlayer({0, 0, 8});
        Frames(2);
        EXPECT_TRUE(log->Has(Engine::LogType::Warning,
                             "[Shooter] Chưa gán FirePoint — đạn sẽ spawn từ gốc object."));
        const ShotTimes t = Shot(tree, player);
        // No bullet was reported, yet the shot below still takes its full 1.08 s. A failed spawn
        // must not leave the tree stuck in the shoot state.
        EXPECT_LT(t.bullet, 0);
        ExpectAfterSteps(t.idle, 1.08f, 5);
        EXPECT_TRUE(log->Has(Engine::LogType::Error, c.error)) << c.error;
    }
}

TEST_F(ShootingTreeTest, FollowModeWithoutAPositionerShootsUnbentWithOneWarning) {
    Pools();
    cfg->followPlayerPosY = true;
    auto& tree = MakeShooter({0, 0, 0}, true, true, false);
    auto& player = MakeKinematicPlayer({0, 0, 8});
    Frames(2);
    EXPECT_EQ(log->CountContaining(Engine::LogType::Warning, "needs a SplinePositioner"), 1u);
    float maxTip = 0;
    const float t0 = Now();
    float bullet = -1;
    tree.OnShot.Add([&](EnemyProjectile*) { bullet = Now() - t0; });
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    const float idle = RunUntil([&] {
        maxTip = std::max(maxTip, tree._splineComputer->GetPointPosition(1, Engine::SplineSpace::Local).y);
        return tree.StateMachine().CurrentState() == tree.StateIdle();
    }, 3);
    EXPECT_NEAR(maxTip, 2, 1e-5f) << "no bend";
    // Without the bend its 0.1 s step drops out, leaving the gun's 0.12 s before the bullet and
    // 0.48 s in all.
    ExpectAfterSteps(bullet, 0.12f, 1);
    ExpectAfterSteps(idle, 0.48f, 3);
    EXPECT_EQ(log->CountContaining(Engine::LogType::Warning, "needs a SplinePositioner"), 1u);
}

TEST_F(ShootingTreeTest, WithoutAGunTheShotFiresAtOnce) {
    Pools();
    auto& tree = MakeShooter({0, 0, 0}, false);
    auto& player = MakeKinematicPlayer({0, 0, 8});
    Frames(2);
    const ShotTimes t = Shot(tree, player);
    // With no gun to move, just the branch's steps remain: 0.1 s before the bullet and 0.6 s until
    // the tree is idle.
    ExpectAfterSteps(t.bullet, 0.1f, 1);
    ExpectAfterSteps(t.idle, 0.6f, 2);
}

TEST_F(ShootingTreeTest, ADisableMidShotEndsItAndTheTreeShootsAgainOnceEnabled) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject);
        LoadScene("Empty", [](Engine::Scene&) {});
        Pools();
        cfg->followPlayerPosY = true;
        auto& tree = MakeShooter();
        auto& player = MakeKinematicPlayer({0, 0, 8});
        Frames(2);
        int shots = 0;
        tree.OnShot.Add([&](EnemyProjectile*) { ++shots; });
        tree.Detection()->RegisterVolumeOverlap(&player, 0);
        // The bullet is due at 0.22 s, so at 0.15 s the shot is under way and nothing has been
        // fired.
        RunFor(0.15f);  // bent and dipping, before the bullet
        auto setOn = [&](bool on) {
            if (wholeObject) tree.gameObject().SetActive(on);
            else tree.SetEnabled(on);
        };
        setOn(false);
        // These checks follow the disable with no frame between, so the disable itself must end
        // the shot, return to idle and put the branch and gun back.
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
        EXPECT_FALSE(tree.StateShoot()->IsShootProcessing());
        EXPECT_NEAR(tree._splineComputer->GetPointPosition(1, Engine::SplineSpace::Local).y, 2, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(tree._gunTrans->localPosition(), tree.OriginalGunLocalPos()), 0, 1e-4f);
        RunFor(1);
        EXPECT_EQ(shots, 0) << "the cut shot fires no bullet later";
        setOn(true);
        Frames(1);
        // The overlap from before the disable is withdrawn first, so that the registration below
        // counts as a new sighting and starts a shot.
        tree.Detection()->UnregisterVolumeOverlap(&player, 0);
        tree.Detection()->RegisterVolumeOverlap(&player, 0);
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateShoot());
        // A follow-mode shot takes 0.68 s plus up to ten frames, about 0.85 s, so one second holds
        // one complete shot.
        RunFor(1);
        EXPECT_EQ(shots, 1);
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
    }
}

TEST_F(ShootingTreeTest, AShotHandlerThatDisablesOrDestroysTheTreeEndsTheShotCleanly) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        LoadScene("Empty", [](Engine::Scene&) {});
        Pools();
        auto& tree = MakeShooter();
        auto& player = MakeKinematicPlayer({3, 0, 8});
        Frames(2);
        // The reference goes null once the tree is destroyed, which makes it possible to test for
        // that. The plain `tree` reference must not be used after that point, hence the `continue`
        // in the destroy case.
        Engine::Ref<ShootingTree> ref(&tree);
        tree.OnShot.Add([&](EnemyProjectile*) {
            if (destroy) Engine::Destroy(tree.gameObject());
            else tree.gameObject().SetActive(false);
        });
        tree.Detection()->RegisterVolumeOverlap(&player, 0);
        RunFor(1.5f);
        EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
        if (destroy) {
            EXPECT_EQ(ref.get(), nullptr);
            continue;
        }
        EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
        EXPECT_NEAR(Vector3::Distance(tree._gunTrans->localPosition(), tree.OriginalGunLocalPos()), 0, 1e-4f);
    }
}

TEST_F(ShootingTreeTest, TwoHundredShotsReuseThePoolsCopies) {
    Pools();
    auto& tree = MakeShooter();
    auto& player = MakeKinematicPlayer({3, 0, 8});  // beside the line of fire
    // The front face is at z = 11.8, about 11 m from the fire point. At 15 m/s a bullet arrives
    // after about 0.74 s, well before the next one can leave, since each shot lasts at least 1.08
    // s. That is why no more than one should be in flight.
    Box("Backstop", {0, 1, 12}, {6, 6, 0.4f}, "Obstacle");
    Frames(2);
    // Passing true includes inactive copies, so the bullets waiting in the pool are counted. The
    // same count after 200 shots shows that copies were reused and none were added.
    const auto prewarmed = world().FindAllOfType<EnemyProjectile>(true).size();
    ASSERT_GT(prewarmed, 0u);
    int inFlightMax = 0;
    tree.OnShot.Add([&](EnemyProjectile*) {
        int flying = 0;
        for (auto* b : world().FindAllOfType<EnemyProjectile>(true)) flying += b->Launched() ? 1 : 0;
        inFlightMax = std::max(inFlightMax, flying);
    });
    for (int i = 0; i < 200; ++i) {
        const ShotTimes t = Shot(tree, player);
        ASSERT_GE(t.bullet, 0) << "shot " << i;
    }
    EXPECT_EQ(inFlightMax, 1);
    EXPECT_EQ(world().FindAllOfType<EnemyProjectile>(true).size(), prewarmed) << "no copy made beyond the prewarmed";
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

}  // namespace

namespace {

// ---- the course's trees of these kinds ----

class CourseTreeKindsTest : public TestSupport::LevelTest {};

// Checks the shipped course data instead of trees built by the test: the wiring that AddBall and
// MakeShooter do by hand must be present in the loaded scene, and loading it must log no errors.
TEST_F(CourseTreeKindsTest, TheCourseHasABallTreeWithABombWhoseBallsStartHarmlessAndAFollowingShooter) {
    LoadCourse();
    Frames(2);
    auto balls = world().FindAllOfType<BallFollowTree>();
    ASSERT_EQ(balls.size(), 1u);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(balls[0]->_listBalls.empty());
    int bombs = 0;
    for (const auto& b : balls[0]->_listBalls) {
        ASSERT_NE(b.get(), nullptr);
        bombs += b->isBomb ? 1 : 0;
        ASSERT_NE(b->_enemyAttackCollider.get(), nullptr);
        EXPECT_FALSE(b->_enemyAttackCollider->_canDamage) << "a resting ball hurts nobody";
        EXPECT_EQ(b->_enemyAttackCollider->_enemy.get(), balls[0]) << "the owning enemy is the tree";
        EXPECT_EQ(b->_rigidbody->constraints(), Engine::RigidbodyConstraints::FreezeAll);
    }
    EXPECT_EQ(bombs, 1);
    auto shooters = world().FindAllOfType<ShootingTree>();
    ASSERT_EQ(shooters.size(), 1u);
    ASSERT_NE(shooters[0]->Config(), nullptr);
    EXPECT_TRUE(shooters[0]->Config()->followPlayerPosY);
    EXPECT_NE(shooters[0]->_splinePositioner.get(), nullptr);
    EXPECT_NE(shooters[0]->_firePoint.get(), nullptr);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Error), 0u);
}

}  // namespace
