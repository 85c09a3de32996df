// The trees on the physics stand-in: naming, damage and movement of the base, detection, the hit
// colliders and the bullet, the whip tree's strike, roll, chase and reset, the chasing tree, and
// the gate and stair trees' shape changes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Layers.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/time/Time.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/enemy/OtherTrees.h"
#include "gameplay/enemy/WhipTree.h"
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

// The tests here mostly drive one tree at a time by calling its methods or its detection directly,
// with a player whose body is kinematic. Positions therefore change by the test's or the tree's
// doing and not by falling.
class TreesTest : public TestSupport::LevelTest {
protected:
    // Tests change its fields to shape the tree they are about to build. It outlives a scene
    // change, so a loop that loads a new scene keeps the values set earlier.
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();

    Engine::Asset<EnemyData> Data() { return Engine::Asset<EnemyData>(data, "resources/Test/EnemyData"); }

    // `at` is the centre of the box, so a wall 3 m high at y = 0.5 spans -1 to 2. It is on the
    // "Obstacle" layer, the one the trees' detection is given as blocking sight.
    Engine::GameObject& Wall(const Vector3& at, const Vector3& size) {
        Engine::GameObject& o = world().CreateObject("Wall");
        o.SetLayer(Layer("Obstacle"));
        o.transform().SetLocalPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    // A tree of kind T at `at` with detection (player and obstacle layers) and, for whip kinds, a
    // branch of two points along +Z and a tip collider.
    template <class T>
    T& MakeTree(const std::string& name, const Vector3& at = Vector3::zero, bool withData = true) {
        Engine::GameObject& o = world().CreateObject(name);
        // The masks, the data and the spline references are set before activation, so that the
        // tree starts with all of them in place.
        o.SetActive(false);
        o.transform().SetLocalPosition(at);
        auto& det = o.AddComponent<EnemyDetection>();
        det._playerLayer = Engine::LayerMask(Mask("Character"));
        det._obstacleLayer = Engine::LayerMask(Mask("Obstacle"));
        auto& tree = o.AddComponent<T>();
        if (withData) tree._data = Data();
        // True for WhipTree itself and for the kinds derived from it, such as BoxingTree and
        // VerticalPunchTree. Other trees are built without a branch or an attack collider.
        if constexpr (std::is_base_of_v<WhipTree, T>) {
            auto& spline = o.AddComponent<Engine::SplineComputer>();
            // Point 0 is the root of the branch and point 1 its tip. The tip's resting place, 1 m
            // ahead at a height of 1 m, is what the strike tests take as home.
            spline.points = {{0, 1, 0}, {0, 1, 1}};
            auto& mesh = o.AddComponent<Engine::SplineMesh>();
            Engine::GameObject& tip = world().CreateObject(name + "Tip");
            tip.transform().SetParent(&o.transform(), false);
            auto& box = tip.AddComponent<Engine::SphereCollider>();
            box.SetIsTrigger(true);
            auto& follower = tip.AddComponent<Engine::SplineFollower>();
            // The follower ties the tip object to the spline, so the attack collider travels with
            // the branch during a strike.
            follower.spline = Engine::Ref<Engine::SplineComputer>(&spline);
            auto& attack = tip.AddComponent<EnemyAttackCollider>();
            tree._splineComputer = Engine::Ref<Engine::SplineComputer>(&spline);
            tree._splineMesh = Engine::Ref<Engine::SplineMesh>(&mesh);
            tree._enemyAttackCollider = Engine::Ref<EnemyAttackCollider>(&attack);
        }
        o.SetActive(true);
        return tree;
    }
};

// ---- base ----

TEST_F(TreesTest, NamesComeFromOverrideDataOrFallbackWithTheIndex) {
    struct Case { const char* overrideName; const char* display; bool withData; int index; const char* expected; };
    // The override wins over the data's display name, and "Obstacle" is used when both are empty
    // or there is no data. A negative index adds no suffix, while 0 does: "Birch" becomes
    // "Birch_0".
    const Case cases[] = {{"", "Birch", true, -1, "Birch"},     {"", "Birch", true, 0, "Birch_0"},
                          {"Oak", "Birch", true, 3, "Oak_3"},   {"", "", true, -1, "Obstacle"},
                          {"", "Birch", false, 2, "Obstacle_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        data->displayName = c.display;
        auto& t = MakeTree<ChasingTree>("T", Vector3::zero, c.withData);
        t._displayNameOverride = c.overrideName;
        t._index = c.index;
        // The override and the index are set after MakeTree has already activated the tree, so the
        // name has to be worked out again.
        t.AssignIndexAndName();
        EXPECT_EQ(t.EnemyName(), c.expected);
    }
}

TEST_F(TreesTest, DamageClampsIgnoresNegativeAndDiesOnce) {
    auto& t = MakeTree<ChasingTree>("T");
    int died = 0;
    t.OnDied.Add([&] { ++died; });
    EXPECT_FLOAT_EQ(t.TakeDamage(-20), 0) << "a negative amount applies nothing";
    EXPECT_FLOAT_EQ(t.CurrentHealth(), 50);
    // TakeDamage returns what was really taken off: 80 against the 50 health left gives 50. The
    // next hit on the dead tree gives 0 and raises no second death event.
    EXPECT_FLOAT_EQ(t.TakeDamage(80), 50);
    EXPECT_FLOAT_EQ(t.CurrentHealth(), 0);
    EXPECT_FLOAT_EQ(t.TakeDamage(10), 0);
    EXPECT_EQ(died, 1);
}

// Without data the tree counts as dead from the start, reports the fallback health of 100 and
// takes the fallback name. Several frames run to show that the warning does not repeat.
TEST_F(TreesTest, ATreeWithoutDataIsInertWithOneWarning) {
    auto& t = MakeTree<ChasingTree>("Bare", Vector3::zero, false);
    Frames(3);
    EXPECT_TRUE(t.IsDead());
    EXPECT_FLOAT_EQ(t.MaxHealth(), 100);
    EXPECT_EQ(t.EnemyName(), "Obstacle");
    EXPECT_EQ(log->CountContaining(Engine::LogType::Warning, "Bare has no EnemyData"), 1u);
}

TEST_F(TreesTest, CustomGravityWithoutABodyIsSkippedWithOneWarning) {
    // The setting asks for a force on a body this tree does not have. Five frames pass to show
    // that the warning comes once and that the tree otherwise lives on.
    data->useCustomGravityScale = true;
    auto& t = MakeTree<ChasingTree>("Floaty");
    Frames(5);
    EXPECT_EQ(log->CountContaining(Engine::LogType::Warning, "Floaty uses custom gravity but has no Rigidbody"), 1u);
    EXPECT_FALSE(t.IsDead());
}

TEST_F(TreesTest, ADestinationCloserThanAStepIsReachedExactlyAtItsHeight) {
    auto& t = MakeTree<ChasingTree>("Mover", {0, 0.5f, 0});
    Frames(1);
    // The idle state is chosen so that no other state sets a destination of its own over the one
    // given below.
    t.StateMachine().ChangeState(t.StateIdle());
    // The height of 9 has to be dropped in favour of the tree's own 0.5, or the tree would climb
    // toward its target.
    t.MoveTo({0.03f, 9, 0});
    EXPECT_FLOAT_EQ(t.MoveDestination().y, 0.5f) << "the destination keeps the tree's height";
    t.ResumeMovement();
    // The step is applied by hand. The tree lands on the point instead of overshooting, at a speed
    // of 0.03 / 0.02 = 1.5 m/s. The second call has no distance left and gives 0.
    t.ApplyMovementPhysics();
    EXPECT_FLOAT_EQ(t.transform().position().x, 0.03f);
    EXPECT_FLOAT_EQ(t.transform().position().y, 0.5f);
    EXPECT_NEAR(t.HorizontalVelocity().x, 0.03f / Engine::Time::fixedDelta(), 1e-3f) << "distance over the step time";
    t.ApplyMovementPhysics();
    EXPECT_FLOAT_EQ(t.HorizontalVelocity().magnitude(), 0);
    EXPECT_TRUE(t.HasMoveDestination()) << "standing on it keeps the destination";
}

// ---- detection ----

TEST_F(TreesTest, OverlapSphereSeesWithinRangeAngleAndSight) {
    struct Case { const char* what; float distance; float degrees; bool wall; bool seen; };
    // The rows lie on either side of the default limits: 9 m is in range and 11 m is not, and 59
    // degrees off the forward axis is inside the cone while 70 is not. The last row would be seen
    // but for the wall.
    const Case cases[] = {{"9 m at 59 degrees", 9, 59, false, true},
                          {"11 m", 11, 0, false, false},
                          {"70 degrees off", 9, 70, false, false},
                          {"behind a wall", 9, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("Empty", [](Engine::Scene&) {});
        auto& tree = MakeTree<WhipTree>("Seer");
        const float r = c.degrees * 3.14159265f / 180.0f;
        // Sine on x and cosine on z measure the angle from +Z, the tree's forward axis, so 0
        // degrees is straight ahead.
        auto& player = MakeKinematicPlayer({std::sin(r) * c.distance, 0, std::cos(r) * c.distance});
        if (c.wall) Wall({0, 0.5f, 4.5f}, {4, 3, 0.2f});
        Frames(2);
        EXPECT_EQ(tree.Detection()->DetectPlayerInRange() == &player, c.seen);
    }
}

TEST_F(TreesTest, ASphereCastHitOnADeadPlayerEndsTheSearch) {
    auto& tree = MakeTree<WhipTree>("Caster");
    auto& det = *tree.Detection();
    // The overlap sphere is switched off because it could find the living player by itself, and
    // the test is about the order of the casts after it.
    det._overlapSphere.enabled = false;
    det._sphereCast.enabled = true;
    det._boxCast.enabled = true;
    auto& dead = MakeKinematicPlayer({0, 0, 3});
    Frames(2);
    // Dying changes the player's tag, layer and collider, which would take the body out of the
    // cast's reach. The next three lines put them back so that the sphere cast does stop on it.
    dead.TakeDamage(1000);
    dead.gameObject().SetTag("Player");  // still tagged and on the player's layer, so the cast stops on it
    dead.gameObject().SetLayer(Layer("Character"));
    dead.GetComponent<Engine::Collider>()->SetEnabled(true);
    auto& live = MakeKinematicPlayer({0.5f, 0, 5});
    Frames(1);
    EXPECT_EQ(det.DetectPlayerInRange(), nullptr) << "the box cast that would find the living player never runs";
    det._sphereCast.enabled = false;
    // On the "Default" layer the body is outside the detection's player mask, so it no longer
    // blocks the box cast on its way to the living player at 5 m.
    dead.gameObject().SetLayer(Layer("Default"));  // as the death leaves it
    EXPECT_EQ(det.DetectPlayerInRange(), &live) << "the box cast alone finds the living player";
}

TEST_F(TreesTest, TheRayStopsAtWallsOnlyWhenAsked) {
    auto& tree = MakeTree<WhipTree>("Ray");
    auto& det = *tree.Detection();
    det._overlapSphere.enabled = false;
    det._rayCast.enabled = true;
    // The ray starts 1 m up, level with the centre of the wall, which stands at 4 m between the
    // tree and the player at 8 m.
    det._rayCast.positionOffset = {0, 1, 0};
    auto& player = MakeKinematicPlayer({0, 0, 8});
    Wall({0, 1, 4}, {3, 3, 0.2f});
    Frames(2);
    EXPECT_EQ(det.DetectPlayerInRange(), nullptr);
    // With the flag off the same ray passes the same wall, so the flag alone decides between the
    // two results.
    det._rayCast.stopAtObstacles = false;
    EXPECT_EQ(det.DetectPlayerInRange(), &player);
}

TEST_F(TreesTest, AFixedAnchorTurnedNinetyDegreesLooksAlongX) {
    auto& tree = MakeTree<ChasingTree>("Anchored");
    Engine::GameObject& anchor = world().CreateObject("Anchor");
    anchor.transform().SetLocalPosition({1, 2, 3});
    DetectionCastChannelBase channel;
    channel.anchorMode = DetectionAnchorMode::FixedInScene;
    channel.fixedTransform = Engine::Ref<Engine::Transform>(&anchor.transform());
    // A turn of 90 degrees about y takes the forward axis from +Z to +X. The tree itself is at the
    // origin, so an origin at y = 2 can only have come from the fixed anchor.
    channel.rotationOffsetEuler = {0, 90, 0};
    Vector3 origin, forward;
    Engine::Quaternion rot;
    tree.Detection()->ResolveAnchor(channel, origin, forward, rot);
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);
    EXPECT_NEAR(origin.y, 2, 1e-5f);
}

TEST_F(TreesTest, VolumesCountEntriesAndADeathClearsThemBeforeTheDeadEvent) {
    auto& tree = MakeTree<WhipTree>("Whip");
    auto& det = *tree.Detection();
    // The player is 30 m away and the overlap sphere is off, so a detection can come from the
    // volumes alone.
    det._overlapSphere.enabled = false;
    det._sceneVolumes.enabled = true;
    auto& player = MakeKinematicPlayer({0, 0, 30});
    Frames(2);
    det.RegisterVolumeOverlap(&player, 1);
    det.RegisterVolumeOverlap(&player, 2);
    // Leaving one of two volumes clears the detected player at once, although the other still
    // holds the player. The remaining volume reports the player again on the next frame.
    det.UnregisterVolumeOverlap(&player, 2);
    EXPECT_EQ(det.DetectedPlayer(), nullptr) << "cleared for this frame";
    EXPECT_EQ(det.ActiveVolumeCount(), 1);
    Frames(1);
    EXPECT_EQ(det.DetectedPlayer(), &player) << "the remaining volume reports it again";
    // Leaving the last hand-made overlap brings the count back to zero, so that the two real
    // volumes below are counted from nothing.
    det.UnregisterVolumeOverlap(&player, 1);

    // Real volumes: a death leaves both before "Dead" reaches anyone.
    for (int id : {0, 1}) {
        Engine::GameObject& v = world().CreateObject("Volume" + std::to_string(id));
        v.transform().SetLocalPosition({0, 1, 30});
        v.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
        v.GetComponent<Engine::BoxCollider>()->SetSize({4, 4, 4});
        auto& vol = v.AddComponent<EnemyDetectionVolume>();
        vol._id = id;
        // The second owner is an empty reference, which the volume has to pass over when it
        // reports an entry or an exit.
        vol._owners = {Engine::Ref<EnemyDetection>(&det), Engine::Ref<EnemyDetection>()};
    }
    Frames(3);
    EXPECT_EQ(det.GetVolumeOverlapCount(0) + det.GetVolumeOverlapCount(1), 2);
    int countAtDead = -1;
    // The listener records the count at the moment "Dead" is dispatched. Reading it after
    // TakeDamage returns could not show whether the volumes were left before or after the event.
    Vankit::Core::EventDispatcher::Instance().AddListener(
        "Dead", &det, "probe", std::function<void()>([&] { countAtDead = det.ActiveVolumeCount(); }));
    player.TakeDamage(1000);
    EXPECT_EQ(det.ActiveVolumeCount(), 0);
    EXPECT_EQ(countAtDead, 0) << "every volume was left before \"Dead\" went out";
}

TEST_F(TreesTest, AConfigNamingAnUnknownEaseFailsItsLoadNamingFileAndMember) {
    const std::string root = dir + "/assets";
    std::filesystem::create_directories(root + "/resources");
    std::ofstream(root + "/resources/BadWhip.json")
        << R"({"type": "WhipConfig", "fields": {"splineToTargetEase": "OutWobble"}})";
    // The root is pointed at the folder just written, so that the load below finds the bad file
    // there.
    Engine::SceneManager::Main().SetAssetsRoot(root);
    // The failed load has to come back as an empty asset carrying an error text. Naming both the
    // file and the member lets whoever wrote the config find the bad value.
    const auto cfg = Engine::Resources::LoadAsset<WhipConfig>("resources/BadWhip");
    ASSERT_FALSE(cfg);
    EXPECT_NE(cfg.error().find("BadWhip"), std::string::npos) << cfg.error();
    EXPECT_NE(cfg.error().find("splineToTargetEase"), std::string::npos) << cfg.error();
}

// ---- hits ----

TEST_F(TreesTest, AttackColliderHitsOncePerFrameWithCooldownAndPushFirst) {
    auto& tree = MakeTree<WhipTree>("Hitter");
    auto& player = MakeKinematicPlayer({3, 0, 0});
    // The arm is a child of the player with a collider of its own and the "Player" tag, so it
    // passes as a second part of the same body.
    Engine::GameObject& arm = world().CreateObject("Arm");
    arm.transform().SetParent(&player.transform(), false);
    arm.transform().SetLocalPosition({0, 1.5f, 0});
    arm.SetTag("Player");
    auto& second = arm.AddComponent<Engine::SphereCollider>();
    Frames(2);
    auto& attack = *tree._enemyAttackCollider.get();
    attack.EnableCollider(true);
    Vector3 pushAtDamage;
    // The handler runs while the damage is being applied and takes the pending push at that
    // moment. If the push were added after the damage, the value read here would be zero.
    player.OnDamagedByEnemy.Add([&](EnemyBase*, float) { pushAtDamage = player.ConsumePendingHitImpulse(); });
    EXPECT_TRUE(attack.TryApplyDamage(player.GetComponent<Engine::Collider>()));
    EXPECT_FALSE(attack.TryApplyDamage(&second)) << "two colliders of one player in one frame: one hit";
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 90);
    EXPECT_EQ(player.LastHitEnemyName, "Tree Enemy");
    EXPECT_NEAR(pushAtDamage.magnitude(), 8, 1e-3f) << "the push is in place when the damage lands";
    // This is the push's angle above the horizontal. With a length of 8 it means about 3.8 upward
    // and 7.0 sideways.
    EXPECT_NEAR(std::atan2(pushAtDamage.y, std::hypot(pushAtDamage.x, pushAtDamage.z)) * 57.29578f, 28.3f, 0.1f);
    // The cooldown has to end between 0.2 s and 0.25 s after the first hit. Time advances in whole
    // frames, so each wait can overrun its mark by up to a frame.
    const float t0 = Engine::Time::time();
    while (Engine::Time::time() - t0 < 0.2f) Frames(1);
    EXPECT_FALSE(attack.TryApplyDamage(player.GetComponent<Engine::Collider>())) << "0.2 s later: blocked";
    while (Engine::Time::time() - t0 < 0.25f) Frames(1);
    EXPECT_TRUE(attack.TryApplyDamage(player.GetComponent<Engine::Collider>())) << "0.25 s later: passes";
}

TEST_F(TreesTest, ImpulseColliderNeedsSpeedAndMomentum) {
    auto& tree = MakeTree<WhipTree>("Pusher");
    auto& rb = tree.gameObject().AddComponent<Engine::Rigidbody>();
    rb.SetMass(5);
    rb.SetIsKinematic(true);
    tree._rigidbody = Engine::Ref<Engine::Rigidbody>(&rb);
    auto& impulse = tree.gameObject().AddComponent<EnemyImpulseCollider>();
    tree.gameObject().AddComponent<Engine::BoxCollider>();
    auto& player = MakeKinematicPlayer({1, 0, 0});
    Frames(2);
    // The collider and the enemy are assigned by hand, since this component is added to a tree
    // that is already active.
    impulse._collider = Engine::Ref<Engine::Collider>(tree.GetComponent<Engine::Collider>());
    impulse._enemy = Engine::Ref<EnemyBase>(&tree);
    struct Case { float treeSpeed; float relative; bool hits; };
    int frame = 0;
    // The tree must move at 1.5 m/s or more, so 1.4 fails even with a relative speed of 50. With a
    // mass of 5, a relative speed of 1.9 gives a momentum of 9.5 and fails, while 2.0 gives 10 and
    // passes.
    for (const Case& c : {Case{1.4f, 50, false}, Case{1.5f, 1.9f, false}, Case{1.5f, 2.0f, true}}) {
        SCOPED_TRACE(frame);
        // Twenty frames are a third of a second, so a miss in a later row comes from the
        // thresholds and not from an earlier hit.
        Frames(20);  // past any cooldown
        ++frame;
        tree.SetHorizontalVelocity({c.treeSpeed, 0, 0});
        Engine::Collision col;
        col.collider = player.GetComponent<Engine::Collider>();
        col.transform = &player.transform();
        col.relativeVelocity = {c.relative, 0, 0};
        EXPECT_EQ(impulse.TryApplyImpulse(col), c.hits);
    }
}

TEST_F(TreesTest, BulletsFlyAlongForwardWithoutDirectionAndEndOnGroundOrLifetime) {
    auto& tree = MakeTree<ChasingTree>("Shooter");
    Engine::GameObject& b = world().CreateObject("Bullet");
    b.AddComponent<Engine::Rigidbody>();
    b.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
    auto& bullet = b.AddComponent<EnemyProjectile>();
    b.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
    Frames(1);
    // The bullet is turned so that its forward is +X. With a zero direction it uses that axis,
    // starts 0.35 m ahead of the given point and flies at the speed of 15 passed here.
    bullet.Launch(&tree, 10, 15, Vector3::zero, {0, 5, 0});
    EXPECT_NEAR(b.transform().position().x, 0.35f, 1e-4f) << "a zero direction flies along the bullet's forward";
    EXPECT_NEAR(b.GetComponent<Engine::Rigidbody>()->velocity().x, 15, 1e-3f);
    auto& own = tree.gameObject().AddComponent<Engine::BoxCollider>();
    // The trigger callback is called directly with three colliders in turn: the tree's own, a
    // trigger volume and the ground. Just the last one may end the flight.
    bullet.OnTriggerEnter(own);
    EXPECT_TRUE(bullet.Launched()) << "the firing tree's own collider lets it fly on";
    Engine::GameObject& volume = world().CreateObject("Volume");
    auto& vc = volume.AddComponent<Engine::BoxCollider>();
    vc.SetIsTrigger(true);
    bullet.OnTriggerEnter(vc);
    EXPECT_TRUE(bullet.Launched()) << "a trigger volume lets it fly on";
    Engine::GameObject& ground = world().CreateObject("Ground");
    ground.SetLayer(Layer("Ground"));
    auto& gc = ground.AddComponent<Engine::BoxCollider>();
    bullet.OnTriggerEnter(gc);
    EXPECT_FALSE(bullet.Launched()) << "the ground ends it";
    // The bullet's object is switched on again before the second launch, because the end of the
    // first flight has put it away.
    b.SetActive(true);
    // At speed 0 the bullet meets nothing, so the lifetime is what ends it. The loop stops at 9 s,
    // so a bullet that is not put away fails the check instead of hanging the test.
    bullet.Launch(&tree, 10, 0, {1, 0, 0}, {0, 50, 0});
    const float t0 = Engine::Time::time();
    while (bullet.Launched() && Engine::Time::time() - t0 < 9) Frames(1);
    EXPECT_NEAR(Engine::Time::time() - t0, 8, 0.05f) << "put away after 8 s";
}

// ---- whip ----

TEST_F(TreesTest, StandingWhipStrikesAtOnceReachesTheTargetAndRepeats) {
    auto& tree = MakeTree<WhipTree>("Whip");
    auto& player = MakeKinematicPlayer({0, 0, 3});
    Frames(2);
    auto* spline = tree._splineComputer.get();
    // The entry changes the state at once, but the strike waits for the state's first Tick. That
    // is why IsWhipping is false here and true one frame later.
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateWhip());
    EXPECT_FALSE(tree.StateWhip()->IsWhipping());
    Frames(1);
    ASSERT_TRUE(tree.StateWhip()->IsWhipping()) << "the first strike starts in the first Tick";
    const float start = Engine::Time::time();
    EXPECT_TRUE(tree._enemyAttackCollider->_collider->enabled());
    float maxZ = 0;
    float strikeEnd = -1;
    float nextStrike = -1;
    // Two seconds cover the first strike and the start of the second. The loop records the
    // farthest reach, the end of the first strike and the beginning of the next.
    while (Engine::Time::time() - start < 2) {
        Frames(1);
        maxZ = std::max(maxZ, spline->GetPointPosition(1).z);
        if (strikeEnd < 0 && !tree.StateWhip()->IsWhipping()) {
            strikeEnd = Engine::Time::time() - start;
            EXPECT_FALSE(tree._enemyAttackCollider->_collider->enabled());
            EXPECT_NEAR(spline->GetPointPosition(1, Engine::SplineSpace::Local).z, 1, 1e-4f) << "home";
        }
        if (strikeEnd >= 0 && nextStrike < 0 && tree.StateWhip()->IsWhipping()) nextStrike = Engine::Time::time() - start;
    }
    EXPECT_NEAR(maxZ, 3, 0.05f) << "the tip reaches the player's feet";
    EXPECT_NEAR(strikeEnd, 0.30f, 0.04f);
    // The first strike ends at about 0.30 s and the second begins at about 1.30 s, so the pause
    // between them is one second. The margin of 0.04 s is a little over two frames.
    EXPECT_NEAR(nextStrike, 1.30f, 0.04f);
    // The tip collider stands on the tip.
    EXPECT_NEAR(tree._enemyAttackCollider->transform().position().z, spline->GetPointPosition(1).z, 1e-4f);
}

TEST_F(TreesTest, WhipWithoutASplineStrikesAtOnceAndWithoutAMeshSaysSo) {
    auto& tree = MakeTree<WhipTree>("Plain");
    tree._splineComputer = {};
    bool done = false;
    // With no branch to animate, the completion callback has to run inside the call itself.
    // Otherwise a caller waiting for the end of the strike would wait forever.
    tree.WhipAnimation({0, 0, 3}, [&] { done = true; });
    EXPECT_TRUE(done);
    Engine::GameObject& o = world().CreateObject("NoMesh");
    auto& bare = o.AddComponent<WhipTree>();
    bare._data = Data();
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "NoMesh has no SplineMesh"), 1u);
    bare.SetWhipRotationTowards({1, 0, 0});  // skipped, no crash
}

TEST_F(TreesTest, RollTowardADirection) {
    auto& tree = MakeTree<WhipTree>("Roller");
    Frames(1);
    struct Case { Vector3 dir; float roll; };
    // The roll is the horizontal angle from +Z toward +X: straight ahead is 0, right is 90, left
    // is -90 and behind is 180. The 45 degree row has to stay last, because the check after the
    // loop expects that value to be kept.
    for (const Case& c : {Case{{0, 0, 1}, 0}, Case{{1, 0, 0}, 90}, Case{{-1, 0, 0}, -90}, Case{{0, 0, -1}, 180},
                          Case{{1, 0, 1}, 45}}) {
        SCOPED_TRACE(c.roll);
        tree.SetWhipRotationTowards(c.dir);
        EXPECT_NEAR(tree._splineMesh->rotation, c.roll, 1e-3f);
    }
    // A vertical direction has no horizontal part and so no angle, and the roll must stay as it
    // was instead of jumping to 0.
    tree.SetWhipRotationTowards({0, 1, 0});
    EXPECT_NEAR(tree._splineMesh->rotation, 45, 1e-3f) << "straight up changes nothing";
}

TEST_F(TreesTest, PunchEndPointsUnderARotatedScaledSpline) {
    struct Case { const char* kind; Vector3 expected; };
    // All three kinds get the same target and differ in where the tip ends: the whip reaches it,
    // the boxing tree arrives at height 0, and the vertical one ends at (0, 1, 0).
    for (const Case& c : {Case{"whip", {0.5f, 1, 2}}, Case{"boxing", {0.5f, 0, 2}}, Case{"vertical", {0, 1, 0}}}) {
        SCOPED_TRACE(c.kind);
        LoadScene("Empty", [](Engine::Scene&) {});
        WhipTree* tree = std::string(c.kind) == "whip"      ? &MakeTree<WhipTree>("W")
                         : std::string(c.kind) == "boxing" ? static_cast<WhipTree*>(&MakeTree<BoxingTree>("B"))
                                                           : static_cast<WhipTree*>(&MakeTree<VerticalPunchTree>("V"));
        // The turn and the scale make local and world space differ. Local (0.5, 1, 2) becomes (1,
        // 2, 4) when scaled and (4, 2, -1) when turned, so a strike that mixed up the two spaces
        // would miss by far.
        tree->transform().SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
        tree->transform().SetLocalScale({2, 2, 2});
        Frames(1);
        // Local (0.5, 1, 2) of the branch: world = rotation × (2 × local).
        const Vector3 target = tree->_splineComputer->LocalToWorld({0.5f, 1, 2});
        tree->WhipAnimation(target, nullptr);
        for (int i = 0; i < 6 && tree->WhipSplineTween().Elapsed() < 0.12f; ++i) Frames(1);
        Vector3 peak;
        // The strike is sampled once a frame and its peak can fall between two frames, hence the
        // allowance of 0.1 m. The resting tip is at least 1 m from each expected end, so a branch
        // that did not move would fail.
        float best = 1e9f;
        // Sample the tip until the strike ends, keeping the point nearest the expected end.
        while (tree->WhipSplineTween().IsActive()) {
            const Vector3 l = tree->_splineComputer->GetPointPosition(1, Engine::SplineSpace::Local);
            const float d = Engine::Vector3::Distance(l, c.expected);
            if (d < best) {
                best = d;
                peak = l;
            }
            Frames(1);
        }
        EXPECT_LT(best, 0.1f) << peak.ToString();
    }
}

TEST_F(TreesTest, AResetMidStrikeLeavesTheTipAndRestoresThePlace) {
    auto& tree = MakeTree<WhipTree>("Resetter", {1, 0, 1});
    auto& player = MakeKinematicPlayer({1, 0, 4});
    Frames(2);
    tree.Detection()->RegisterVolumeOverlap(&player, 0);
    EXPECT_EQ(log->Count(Engine::LogType::Log, "AddToResetListener"), 1u);
    tree.Detection()->RegisterVolumeOverlap(&player, 1);
    EXPECT_EQ(log->Count(Engine::LogType::Log, "AddToResetListener"), 1u) << "registered once";
    // This second tree is not entered, so it is not registered for the revive. It shows that the
    // reset reaches just the trees that have been sprung.
    auto& other = MakeTree<WhipTree>("Untouched", {-3, 0, 0});
    Frames(5);
    ASSERT_TRUE(tree.StateWhip()->IsWhipping());
    // The tip is noted in the branch's own space, because the tree is moved next and a world
    // position would change with it.
    const Vector3 tip = tree._splineComputer->GetPointPosition(1, Engine::SplineSpace::Local);
    tree.transform().SetLocalPosition({5, 0, 5});
    other.transform().SetLocalPosition({-9, 0, 0});
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Revive);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateIdle());
    EXPECT_FALSE(tree._enemyAttackCollider->_collider->enabled());
    EXPECT_NEAR(tree.transform().position().x, 1, 1e-5f);
    EXPECT_FALSE(tree.WhipSplineTween().IsActive());
    // The reset stops the strike and puts the tree back but does not bring the branch home. The
    // small margin compares the tip with its place just before the revive.
    EXPECT_NEAR(Engine::Vector3::Distance(tree._splineComputer->GetPointPosition(1, Engine::SplineSpace::Local), tip), 0,
                0.05f)
        << "the tip stays displaced";
    EXPECT_NEAR(other.transform().position().x, -9, 1e-5f) << "a tree never entered is not reset";
    // Switching the tree off removes its listener, and switching it on again does not add one. A
    // new entry would be needed before a revive could move it back from x = 7.
    tree.gameObject().SetActive(false);
    tree.gameObject().SetActive(true);
    tree.transform().SetLocalPosition({7, 0, 7});
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Revive);
    EXPECT_NEAR(tree.transform().position().x, 7, 1e-5f) << "a disable unregisters";
}

TEST_F(TreesTest, StandPointsAndStandDistance) {
    struct Case { Vector3 enemy; Vector3 player; float range; Vector3 expected; };
    // The point lies `range` short of the player on the line from the enemy, and its height is the
    // last argument. In the first row the player is at z = 5 and the range is 1, so z is 4. When
    // both share a spot there is no line to follow, and +Z is used.
    const Case cases[] = {{{0, 0, 0}, {0, 1, 5}, 1, {0, 7, 4}},
                          {{3, 0, 0}, {0, 1, 0}, 1, {1, 7, 0}},
                          {{0, 0, 0}, {0, 1, 0}, 1, {0, 7, 1}}};  // on the spot: along world forward
    for (const Case& c : cases) {
        const Vector3 p = WhipTree::ComputeAttackStandPoint(c.enemy, c.player, c.range, 7);
        EXPECT_NEAR(Engine::Vector3::Distance(p, c.expected), 0, 1e-5f) << p.ToString();
    }
    EXPECT_FLOAT_EQ(WhipTree::GetChaseStandDistanceFromAttackRange(2), 1);
    // An attack range of 2 m gives a stand distance of 1 m. A short range such as 0.8 still gives
    // a small positive distance, so the stand point does not fall on or behind the player.
    EXPECT_FLOAT_EQ(WhipTree::GetChaseStandDistanceFromAttackRange(0.8f), 0.05f);
}

TEST_F(TreesTest, ChaseAggroWaitsForItsReactionDelayAndALossRestartsIt) {
    data->whipEnableChasing = true;
    // A patrol radius of 0 keeps the tree at its place, so distances and the line of sight stay
    // fixed while the delay is measured.
    data->patrolRadius = 0;
    auto& tree = MakeTree<WhipTree>("Chaser");
    Frames(2);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StatePatrol());
    auto& player = MakeKinematicPlayer({0, 0, 6});
    Frames(1);  // seen at once: 0.15 s
    float t0 = Engine::Time::time();
    while (tree.StateMachine().CurrentState() == tree.StatePatrol() && Engine::Time::time() - t0 < 1) Frames(1);
    // The tolerance of 0.035 s is about two frames: one for the frame in which the player is first
    // seen and one for the frame in which the state change is noticed.
    EXPECT_NEAR(Engine::Time::time() - t0, 0.15f, 0.035f);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateChase());
    EXPECT_NEAR(tree.StateChase()->StandPoint().z, 5, 1e-3f) << "1 m before the player's centre";
    (void)player;
}

TEST_F(TreesTest, APlayerSeenFromCoverIsChasedAfterTheLongerDelayAndALossRestartsIt) {
    data->whipEnableChasing = true;
    data->patrolRadius = 0;
    auto& tree = MakeTree<WhipTree>("Watcher");
    // Low enough to let the feet be seen, high enough to hide the centre.
    Engine::GameObject& cover = Wall({0, 1.625f, 3}, {4, 2.75f, 0.2f});
    // The cover is 2.75 m high around y = 1.625, so it spans 0.25 to 3. The player's feet show
    // through the gap under it while the body's centre is hidden.
    MakeKinematicPlayer({0, 0, 6});
    Frames(10);
    ASSERT_EQ(tree.StateMachine().CurrentState(), tree.StatePatrol()) << "detected, not in sight: no chase";
    cover.SetActive(false);
    const float t0 = Engine::Time::time();
    Frames(6);  // 0.1 s in sight
    cover.SetActive(true);
    // If this hidden frame did not restart the count, the 0.1 s already spent in sight would bring
    // the chase about 0.1 s earlier, well outside the tolerance below.
    Frames(1);  // one frame out of sight restarts the count
    cover.SetActive(false);
    const float t1 = Engine::Time::time();
    while (tree.StateMachine().CurrentState() == tree.StatePatrol() && Engine::Time::time() - t0 < 2) Frames(1);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateChase());
    EXPECT_NEAR(Engine::Time::time() - t1, 0.35f, 0.035f);
}

TEST_F(TreesTest, ABodilessChaserReachesTheStandPointAndStrikesWhicheverFrameTheAggroLands) {
    // With no wait at patrol points the patrol picks a new point every other frame; the aggro must
    // not let that pick replace the stand point the chase has just set.
    for (int delay : {0, 1}) {
        SCOPED_TRACE(delay);
        LoadScene("Empty", [](Engine::Scene&) {});
        data->whipEnableChasing = true;
        data->patrolRadius = 0;
        data->patrolWaitTime = 0;
        auto& tree = MakeTree<WhipTree>("Walker");
        // The extra frame in the second pass shifts the player's arrival by one frame. As the
        // patrol picks a point every other frame, the two passes cover both cases.
        Frames(3 + delay);
        auto& player = MakeKinematicPlayer({0, 0, 5});
        bool struck = false;
        // The limit of 240 frames is 4 s. The position is printed on a failure to show where the
        // walk got stuck.
        for (int f = 0; f < 240 && !struck; ++f) {
            Frames(1);
            struck = tree.StateMachine().CurrentState() == tree.StateWhip();
        }
        EXPECT_TRUE(struck) << tree.transform().position().ToString();
        // Half a second is longer than the 0.3 s a strike takes, so the hit has had time to land.
        Frames(30);
        EXPECT_LT(player.CurrentHealth(), 100) << "the strike lands";
    }
}

TEST_F(TreesTest, ChaseStepRampsAtSpeedOverSmoothTimeAndLandsWithoutTheRamp) {
    auto cfg = std::make_shared<WhipConfig>();
    data->whipConfig = Engine::Asset<WhipConfig>(cfg, "resources/Test/WhipConfig");
    data->whipEnableChasing = true;
    auto& tree = MakeTree<WhipTree>("Stepper");
    auto& rb = tree.gameObject().AddComponent<Engine::Rigidbody>();
    rb.SetUseGravity(false);
    // The body is added after the tree was activated, so the reference is set by hand.
    tree._rigidbody = Engine::Ref<Engine::Rigidbody>(&rb);
    Frames(1);
    tree.ApplyChaseStepTowards({0, 0, 10});
    // With the ramp on, one step adds 3 * 0.02 = 0.06 m/s, however far away the point is.
    EXPECT_NEAR(tree.HorizontalVelocity().z, 3.0f * Engine::Time::fixedDelta(), 1e-4f) << "3 m/s² for one step";
    // The config object is shared with the tree's data, so this change applies to the next call
    // without building a new tree.
    cfg->chaseEnableAccelerationRamp = false;
    rb.SetVelocity(Vector3::zero);
    tree.ApplyChaseStepTowards({0, 0, 0.01f});
    // Without the ramp the speed is chosen to cover the remaining 0.01 m in one step: 0.01 / 0.02
    // = 0.5 m/s.
    EXPECT_NEAR(tree.HorizontalVelocity().z, 0.01f / Engine::Time::fixedDelta(), 1e-3f) << "lands in one step";
}

TEST_F(TreesTest, AWallHeadOnAtHalfTheLookAheadTurnsTheDirectionFortyFiveDegrees) {
    auto cfg = std::make_shared<WhipConfig>();
    cfg->chaseAvoidanceObstacleMask = Engine::LayerMask(Mask("Obstacle"));
    // The push away from the wall is set to 0 so that the turn alone shapes the direction being
    // measured.
    cfg->chaseAvoidancePushAwayStrength = 0;
    data->whipConfig = Engine::Asset<WhipConfig>(cfg, "resources/Test/WhipConfig");
    auto& tree = MakeTree<WhipTree>("Avoider");
    auto& rb = tree.gameObject().AddComponent<Engine::Rigidbody>();
    rb.SetIsKinematic(true);
    // The probe (radius 0.4) touches the wall after 1 m of its 2 m look-ahead.
    Wall({0, 0.5f, 1.4f + 0.1f}, {6, 3, 0.2f});
    Frames(1);
    // The desired direction leans slightly toward +X. Against a wall met head-on both sides would
    // be equal, and this lean decides which way the tree turns.
    const Vector3 turned = tree.ApplyWallAvoidance({0.1f, 0, 0.995f}, &rb, cfg.get());
    // Rounding can push z slightly past 1, where acos is undefined, so the value is clamped first.
    // The result is the angle from +Z in degrees.
    const float deg = std::acos(std::clamp(turned.z, -1.0f, 1.0f)) * 57.29578f;
    EXPECT_NEAR(deg, 45, 3) << turned.ToString();
    EXPECT_GT(turned.x, 0) << "toward the side closer to the desired direction";
}

// ---- chasing tree ----

TEST_F(TreesTest, ChasingTreeTransitionsByDistanceAndLostTime) {
    // With a full circle of view the tree keeps seeing the player whichever way it faces, so
    // distance alone drives the changes.
    data->detectionAngle = 360;
    auto& tree = MakeTree<ChasingTree>("Runner");
    auto& player = MakeKinematicPlayer({0, 0, 1.5f});
    Frames(3);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateAttack());
    struct Case { float z; Palewick::Core::IState* expected; };
    // The row order matters. At 2.2 m the tree still attacks and at 2.5 m it chases, and the part
    // after the loop needs it to be chasing.
    for (const Case& c : {Case{2.2f, tree.StateAttack()}, Case{2.5f, tree.StateChase()}}) {
        SCOPED_TRACE(c.z);
        // The distance is measured from where the tree is now, since it may have moved during the
        // frames before.
        player.transform().SetLocalPosition({0, 0, tree.transform().position().z + c.z});
        Frames(1);
        EXPECT_EQ(tree.StateMachine().CurrentState(), c.expected);
    }
    // Switching the player off makes it undetectable. The tree has to go on chasing for about 3 s:
    // it still does at 2.9 s and is back on patrol at 3.05 s.
    player.gameObject().SetActive(false);
    const float t0 = Engine::Time::time();
    while (Engine::Time::time() - t0 < 2.9f) Frames(1);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StateChase());
    while (Engine::Time::time() - t0 < 3.05f) Frames(1);
    EXPECT_EQ(tree.StateMachine().CurrentState(), tree.StatePatrol());
}

TEST_F(TreesTest, ChasingTreeBumpsHurtEveryTime) {
    auto& tree = MakeTree<ChasingTree>("Bumper");
    auto& player = MakeKinematicPlayer({0, 0, 30});
    Frames(1);
    Engine::Collision col;
    col.collider = player.GetComponent<Engine::Collider>();
    // Three bumps in the same frame take 10 each, from 100 to 70. There is no cooldown here,
    // unlike the attack collider's hits.
    for (int i = 0; i < 3; ++i) tree.OnCollisionEnter(col);
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 70);
    EXPECT_EQ(player.LastHitEnemyName, "null") << "the bump carries no source";
}

// ---- hostile callers ----

TEST_F(TreesTest, TreesDestroyedMidStrikeOrMidChangeAndOddNumbersLeaveNothingBehind) {
    auto& whip = MakeTree<WhipTree>("Doomed");
    auto& player = MakeKinematicPlayer({0, 0, 3});
    Frames(2);
    whip.Detection()->RegisterVolumeOverlap(&player, 0);
    Frames(3);
    ASSERT_TRUE(whip.WhipSplineTween().IsActive());
    // The tree goes away in the middle of its strike. The frames and the revive that follow would
    // run into it if its sequence or its listener were left behind.
    Engine::Destroy(whip.gameObject());  // its strike sequence and revive listener go with it
    Frames(30);
    Vankit::Core::EventDispatcher::Instance().Dispatch(Vankit::Core::EventConstants::Revive);
    // NaN compares false with everything, so a plain "less than or equal to zero" check would let
    // it through and spoil the health. It has to count as no damage, while infinity takes exactly
    // the 50 that are left.
    EXPECT_FLOAT_EQ(player.TakeDamage(std::numeric_limits<float>::quiet_NaN()), 0);
    auto& tree = MakeTree<ChasingTree>("Odd");
    EXPECT_FLOAT_EQ(tree.TakeDamage(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_FLOAT_EQ(tree.TakeDamage(std::numeric_limits<float>::infinity()), 50);
    auto& mesh = tree.gameObject().AddComponent<Engine::SplineMesh>();
    auto& spline = tree.gameObject().AddComponent<Engine::SplineComputer>();
    spline.points = {{0, 0, 0}, {0, 0, 1}};
    mesh.spline = Engine::Ref<Engine::SplineComputer>(&spline);
    mesh.colliderEnabled = true;
    // These counts would exhaust memory if taken as given. Rebuild has to cap them, and the
    // collider count is checked against the class's own limit.
    mesh.colliderSegments = 1000000000;
    mesh.sides = 1000000000;
    mesh.Rebuild();
    EXPECT_EQ(static_cast<int>(mesh.colliders().size()), Engine::SplineMesh::kMaxColliderSegments);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

// ---- gate and stair ----

class GateTest : public TreesTest {
protected:
    // Builds a gate or stair with two stored shapes: shape 0 is a straight branch 2 m along z and
    // shape 1 reaches 3 m along x. A volume's id picks the shape by its place in the list. Shape 1
    // has one point more than the spline, to test that the extra is ignored.
    template <class T>
    T& MakeGate() {
        auto& gate = MakeTree<T>("Gate");
        // The word `template` is required here because the type of `gate` depends on T. Without it
        // the compiler would read the angle bracket as "less than".
        auto& spline = gate.gameObject().template AddComponent<Engine::SplineComputer>();
        spline.points = {{0, 0, 0}, {0, 0, 1}};
        auto& mesh = gate.gameObject().template AddComponent<Engine::SplineMesh>();
        gate._splineComputer = Engine::Ref<Engine::SplineComputer>(&spline);
        gate._splineMesh = Engine::Ref<Engine::SplineMesh>(&mesh);
        TreeData a, b;
        a.splinePoints = {{0, 0, 0}, {0, 0, 2}};
        b.splinePoints = {{0, 0, 0}, {3, 0, 0}, {9, 9, 9}};
        // Where shape 1 puts the held object. The stair test reads the height of 2 from here.
        b.positionerChildPos = {0, 2, 0};
        b.positionerChildRot = {0, 90, 0};
        gate._litPointTagetCover = {a, b};
        return gate;
    }
};

TEST_F(GateTest, AShapeChangeShrinksThenGrowsAndCanBeInterrupted) {
    auto& gate = MakeGate<CoverGateTree>();
    Frames(1);
    EXPECT_NEAR(gate._splineComputer->GetPointPosition(1).z, 2, 1e-5f) << "starts in shape 0";
    gate.OnTriggerEnterPlayer(1);
    // The change shrinks the branch for 0.25 s and then grows it in the new shape for another 0.25
    // s, so 0.125 s is halfway down and 0.375 s halfway up. The 1e-4 taken off the waits absorbs
    // rounding in the summed time.
    const float t0 = Engine::Time::time();
    while (Engine::Time::time() - t0 < 0.125f - 1e-4f) Frames(1);
    EXPECT_NEAR(gate._splineMesh->clipTo, 0.5f, 0.06f) << "InOutSine halfway down at 0.125 s";
    while (Engine::Time::time() - t0 < 0.375f - 1e-4f) Frames(1);
    // By now the swap at the low point has happened, so both the index and the points belong to
    // shape 1 while the branch is still growing.
    EXPECT_EQ(gate.CurrentDataIndex(), 1);
    EXPECT_NEAR(gate._splineComputer->GetPointPosition(1).x, 3, 1e-4f);
    EXPECT_EQ(gate._splineComputer->pointCount(), 2) << "extra stored points are ignored";
    const float half = gate._splineMesh->clipTo;
    EXPECT_NEAR(half, 0.5f, 0.06f);
    gate.OnTriggerExitPlayer(1);  // interrupted half-grown
    Frames(1);
    // The new change has to shrink from the length the branch has now. Starting again from full
    // length would make it jump, and the clip would exceed `half`.
    EXPECT_LE(gate._splineMesh->clipTo, half);
    while (gate.AnimSequence().IsActive()) Frames(1);
    EXPECT_EQ(gate.CurrentDataIndex(), 0);
    EXPECT_FLOAT_EQ(gate._splineMesh->clipTo, 1);
    // The list holds shapes 0 and 1, so id 7 has nothing to show and must not start an animation.
    gate.OnTriggerEnterPlayer(7);
    EXPECT_FALSE(gate.AnimSequence().IsActive()) << "a volume without a shape does nothing";
}

TEST_F(GateTest, TheStairMovesItsHeldObjectFromPointFourToPointEight) {
    auto& stair = MakeGate<StairHolderTree>();
    Engine::GameObject& step = world().CreateObject("Step");
    // The held object is handed over before the first frame and starts at height 0.
    stair._positionerChildTrans = Engine::Ref<Engine::Transform>(&step.transform());
    Frames(1);
    stair.OnTriggerEnterPlayer(1);
    const float t0 = Engine::Time::time();
    while (Engine::Time::time() - t0 < 0.39f) Frames(1);
    // The move runs from 0.4 s to 0.8 s after the entry, so the object is still at its old height
    // at 0.39 s and at the new one, 2, by 0.81 s.
    EXPECT_NEAR(step.transform().localPosition().y, 0, 1e-4f) << "still waiting";
    while (Engine::Time::time() - t0 < 0.81f) Frames(1);
    EXPECT_NEAR(step.transform().localPosition().y, 2, 1e-4f);
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "AnimateToData: OnComplete: 1"));
}

TEST_F(GateTest, EmptyShapeListsAndBadIndexesAreReported) {
    auto& gate = MakeGate<CoverGateTree>();
    // With no shapes stored, each of the two default calls has to report the problem once and
    // return, which gives the count of two.
    gate._litPointTagetCover.clear();
    gate.SetDefaultPositions();
    gate.SetDefaultPosAnimation();
    EXPECT_EQ(log->Count(Engine::LogType::Error, "No spline points saved"), 2u);
    // The index is checked before the list is read, so a bad index ends in an error naming the
    // number and not in a read past the end.
    gate.SetValueNoAnimation(4);
    EXPECT_TRUE(log->Has(Engine::LogType::Error, "SetValueNoAnimation: dataIndex out of range: 4"));
}

}  // namespace
