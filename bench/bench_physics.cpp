// One physics step through engine/physics beside a bare Bullet world with the same bodies:
// boxes and capsules dropped on a triangle-mesh floor with a few triggers. The pile is rebuilt
// every kCycle steps (outside the timing) so both worlds keep moving bodies.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "engine/runtime/EngineSetup.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeRecord.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "tests/support/GridMesh.h"

namespace {

// Times one 0.02 s physics step on two copies of the same pile, one built from engine components
// and one directly from Bullet objects. Both scenes take their floor from FloorMesh and their
// starting points from Spot, but BareWorld repeats the sizes by hand, so a change to one scene has
// to be made in the other to keep the two figures comparable. Each benchmark loop counts its steps
// and rebuilds its scene with the timer paused. The engine scene lives in process-wide state,
// while BareWorld owns its Bullet objects.
constexpr float kStep = 0.02f;
// At 0.02 s a step, 150 steps are 3 s of simulated time per pile.
constexpr int kCycle = 150;
constexpr int kCells = 40;
constexpr float kCell = 1.0f;

std::shared_ptr<Engine::Mesh> FloorMesh() { return TestSupport::GridMesh(kCells, kCell); }

// Where body i starts: a loose grid, layers 0.8 m apart.
btVector3 Spot(int i, int perRow = 15) {
    // Integer division picks the layer, 15 * 15 = 225 bodies in each. Body 226 gets layer 1 and
    // rest 1, so it starts at x = 1.1 - 8.25 = -7.15, y = 0.5 + 0.8 + 0.02 = 1.32 and z = -8.25.
    const int layer = i / (perRow * perRow), rest = i % (perRow * perRow);
    return btVector3((rest % perRow) * 1.1f - perRow * 0.55f, 0.5f + layer * 0.8f + 0.01f * (i % 7),
                     (rest / perRow) * 1.1f - perRow * 0.55f);
}

// Called again in mid-benchmark for each new pile, so it resets the process state first and then
// repeats the whole set-up: clock, types, facilities, objects.
void EngineScene(int boxes, int capsules) {
    using namespace Engine;
    ProcessState::ResetForTests();
    SetEngineClock(std::make_shared<ManualClock>());
    Time::Reset();
    MainThreadQueue::MarkMainThread();
    RegisterEngineTypes(TypeRegistry::Main());
    InstallEngineFacilities();
    World::Main().CreateObject("Floor").AddComponent<MeshCollider>().SetSharedMesh(FloorMesh());
    for (int i = 0; i < 4; ++i) {
        GameObject& t = World::Main().CreateObject("Trigger");
        // Trigger centres fall at x = -6, -2, 2 and 6, the same places as the ghost objects in
        // BareWorld.
        t.transform().SetLocalPosition({i * 4.0f - 6, 0.5f, 0});
        auto& box = t.AddComponent<BoxCollider>();
        box.SetSize({2, 1, 2});
        box.SetIsTrigger(true);
    }
    for (int i = 0; i < boxes + capsules; ++i) {
        const btVector3 p = Spot(i);
        GameObject& o = World::Main().CreateObject("Body");
        o.transform().SetLocalPosition({p.x(), p.y(), p.z()});
        if (i < boxes) o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        else {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(0.25f);
            c.SetHeight(1.0f);
        }
        // Only the dropped bodies get a Rigidbody; the floor and the triggers stay colliders
        // alone.
        o.AddComponent<Rigidbody>();
    }
}

// Bullet keeps raw pointers to the parts handed to it, so the member order matters: destruction
// runs backwards, freeing objects before shapes, shapes before the mesh array, and the world
// before its solver, broadphase and dispatcher.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    // The triangle array refers to these two buffers without copying them, so they must stay
    // unchanged and outlive the floor shape. The mesh they are filled from is gone when the
    // constructor returns.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld(int boxes, int capsules) {
        // Without this callback the broadphase would not tell ghost objects about their overlaps.
        // It is set before the first object goes in, so no pair is missed.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        auto mesh = FloorMesh();
        for (auto& v : mesh->vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices = mesh->triangles;
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             3 * sizeof(int), static_cast<int>(mesh->vertices.size()),
                                                             vertices.data(), 3 * sizeof(btScalar));
        auto floor = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        floor->setMargin(0.005f);
        Add(floor.get(), btTransform::getIdentity(), 0, btCollisionObject::CF_STATIC_OBJECT);
        shapes.push_back(std::move(floor));
        // Bullet boxes take half extents: (1, 0.5, 1) here is the engine trigger's size of (2, 1,
        // 2).
        auto zone = std::make_unique<btBoxShape>(btVector3(1, 0.5f, 1));
        for (int i = 0; i < 4; ++i) {
            auto g = std::make_unique<btPairCachingGhostObject>();
            g->setCollisionShape(zone.get());
            g->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(i * 4.0f - 6, 0.5f, 0)));
            // No contact response lets bodies fall through the zone while its overlaps are still
            // tracked.
            g->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(g.get());
            objects.push_back(std::move(g));
        }
        shapes.push_back(std::move(zone));
        auto box = std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f));
        box->setMargin(0.005f);
        // Bullet's capsule height leaves out the round ends: 0.5 + 2 * 0.25 gives the 1.0 set in
        // EngineScene.
        auto capsule = std::make_unique<btCapsuleShape>(0.25f, 0.5f);
        for (int i = 0; i < boxes + capsules; ++i)
            Add(i < boxes ? static_cast<btCollisionShape*>(box.get()) : capsule.get(),
                btTransform(btQuaternion::getIdentity(), Spot(i)), 1, 0);
        shapes.push_back(std::move(box));
        shapes.push_back(std::move(capsule));
    }
    // Takes the shape as a borrowed pointer; the caller keeps it in shapes, and one shape may
    // serve many bodies. Mass 0 makes a static body, which needs no inertia, and a triangle mesh
    // cannot supply one.
    void Add(btCollisionShape* shape, const btTransform& at, btScalar mass, int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = at;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        // Adds to the flags the body's constructor has already set rather than replacing them.
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        if (mass > 0) {
            // The engine's body settings: sleep thresholds and continuous detection.
            body->setSleepingThresholds(0.05f, 0.05f);
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = hi - lo;
            // For the 0.5 m box this is 0.25, so the motion threshold is 0.125 m and the swept
            // radius 0.1 m. At 0.02 s a step, the sweep begins above about 6.25 m/s.
            const float smallest = std::min({ext.x(), ext.y(), ext.z()}) * 0.5f;
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
        }
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
    // The world still points at these objects, so they leave it before the members are freed;
    // otherwise its own destructor would reach into deleted objects.
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_EngineStep(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0)), capsules = static_cast<int>(state.range(1));
    EngineScene(boxes, capsules);
    int n = 0;
    for (auto _ : state) {
        if (++n % kCycle == 0) {
            state.PauseTiming();
            EngineScene(boxes, capsules);
            state.ResumeTiming();
        }
        Engine::Physics::Simulate(kStep);
    }
    Engine::ProcessState::ResetForTests();
}

void BM_BareBulletStep(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0)), capsules = static_cast<int>(state.range(1));
    auto w = std::make_unique<BareWorld>(boxes, capsules);
    int n = 0;
    for (auto _ : state) {
        if (++n % kCycle == 0) {
            state.PauseTiming();
            // Frees the old world first; assignment alone would build the new one while the old
            // was still alive.
            w.reset();
            w = std::make_unique<BareWorld>(boxes, capsules);
            state.ResumeTiming();
        }
        // Elapsed time equals the fixed step, so each call runs exactly one substep. Bullet's
        // default step of 1/60 s would leave a remainder to carry over.
        w->world.stepSimulation(kStep, 1, kStep);
    }
}

}  // namespace

// 220 bodies fit in one layer of 225. With 2,000 there are nine layers, and since boxes come
// first, the 200 capsules start at index 1800 = 8 * 225 and make up the top one.
BENCHMARK(BM_EngineStep)->Args({200, 20})->Args({1800, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Args({200, 20})->Args({1800, 200})->Unit(benchmark::kMicrosecond);
