// The physics world over Bullet. Collision objects are rebuilt from the components whenever
// their make-up changes (never restored from a snapshot); everything that must repeat between
// runs is ordered by instance ids: the order objects enter Bullet, the pairs, the callbacks.
#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

constexpr float kMaxQueryDistance = 1.0e6f;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 En(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) {
    const Quaternion n = Quaternion::Normalize(q);
    return {n.x, n.y, n.z, n.w};
}
Quaternion En(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btTriangleInfoMap> info;
};

enum class Kind { Static, Body, Follower };
enum class Motion { Static, Kinematic, Dynamic };

// One Bullet collision object: a body (its non-trigger colliders, or its triggers when it has
// nothing else), a static collider, or a trigger that follows its body.
struct Entry {
    Kind kind = Kind::Static;
    std::uint64_t key = 0;
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;  // whose pose the object takes
    std::vector<Collider*> colliders;
    bool trigger = false;
    bool compound = false;
    bool convex = false;   // every shape convex: a trigger pair is tested for overlap only
    Vector3 builtScale = Vector3::one;
    btTransform before;  // pose before the step, for the trigger sweep
    bool moved = false;    // a pending move was applied this step
    bool carried = false;  // moved along with a moving parent body before this step
    // Destroyed in reverse: the object first, then the shapes, then the mesh data.
    std::vector<std::unique_ptr<MeshData>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionObject> object;

    btRigidBody* rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    Motion motion() const {
        if (!body) return Motion::Static;
        return body->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    }
    Collider* ColliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (compound && index >= 0 && static_cast<std::size_t>(index) < colliders.size())
            return colliders[static_cast<std::size_t>(index)];
        return colliders.front();
    }
    int layer() const { return transform->gameObject().layer(); }
};

Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

// Which entries may meet at all (fixed by how they were built; layers are checked per step).
bool PairPossible(const Entry& a, const Entry& b) {
    if (a.body && a.body == b.body) return false;
    const Motion ma = a.motion(), mb = b.motion();
    if (ma == Motion::Static && mb == Motion::Static) return false;
    if (a.trigger || b.trigger) return true;
    if (ma == Motion::Dynamic || mb == Motion::Dynamic) return true;
    return ma == Motion::Kinematic && mb == Motion::Kinematic;
}

bool LayersMeet(const Entry& a, const Entry& b) { return LayerCollisionMatrix::Collides(a.layer(), b.layer()); }

struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Entry* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // query objects
        return PairPossible(*a, *b);
    }
};

struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        if (!btCollisionDispatcher::needsCollision(o0, o1)) return false;
        const Entry* a = EntryOf(o0);
        const Entry* b = EntryOf(o1);
        if (!a || !b) return true;
        return PairPossible(*a, *b) && LayersMeet(*a, *b);
    }
};

// A pair with a trigger needs only whether its shapes overlap, never contact points: convex shapes
// get one GJK distance per child pair instead of Bullet's manifold (and its penetration depth).
void TriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
// Internal-edge correction for static triangle meshes (no bumps on seams).
bool AdjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    return true;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// Whether any component on the collider's object or its body's object takes physics callbacks.
bool Listens(const Collider& c) {
    auto has = [](const GameObject& o) {
        for (const auto& comp : o.components())
            if (comp->Record().steps & kStepPhysicsCallbacks) return true;
        return false;
    };
    if (has(c.gameObject())) return true;
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (has(t->gameObject())) return true;
    return false;
}

struct Contact {
    Vector3 point;
    Vector3 normal;  // from b toward a
    float separation = 0;
    float impulse = 0;
};

struct Pair {
    Collider* a = nullptr;  // the lower instance id
    Collider* b = nullptr;
    bool trigger = false;
    bool heard = false;  // a receiver takes physics callbacks (else no contacts are kept)
    std::vector<Contact> contacts;
};
using PairList = std::vector<std::pair<PairKey, Pair>>;

PairList::iterator FindPair(PairList& list, const PairKey& key) {
    auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const PairKey& k) { return e.first < k; });
    return it != list.end() && it->first == key ? it : list.end();
}

struct Watch {
    Entry* entry;
    bool root;  // the entry's own transform (else a compound child's)
};

struct State {
    bool installed = false;
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btGhostPairCallback> ghostPairs;
    std::unique_ptr<Filter> filter;

    std::map<std::uint64_t, Collider*> colliders;
    std::map<std::uint64_t, Rigidbody*> bodies;
    std::map<std::uint64_t, std::unique_ptr<Entry>> entries;
    std::uint64_t entriesVersion = 0;  // bumped whenever an entry comes or goes
    // The entries with a body (bodies and the triggers that follow them), in key order.
    std::vector<Entry*> bodyEntries;
    std::uint64_t bodyEntriesVersion = ~0ull;
    const std::vector<Entry*>& BodyEntries() {
        if (bodyEntriesVersion != entriesVersion) {
            bodyEntries.clear();
            for (auto& [key, e] : entries)
                if (e->body) bodyEntries.push_back(e.get());
            bodyEntriesVersion = entriesVersion;
        }
        return bodyEntries;
    }
    // Per query mask: the entries with a collider on one of its layers, while no entry comes or
    // goes and no layer changes (`few` false: more than a sphere query walks one by one).
    struct MaskEntries {
        int mask = 0;
        std::uint64_t entries = ~0ull, layers = ~0ull;
        bool few = false;
        std::vector<Entry*> list;
    };
    std::vector<MaskEntries> maskEntries;
    std::unordered_set<const Collider*> registered;  // the colliders' keys, for pointer lookups
    struct ReceiverMemo {
        std::uint64_t attaches = 0, groups = 0;
        std::uint32_t bits = 0;
        bool listens = false;  // Listens(collider)
        bool known = false;
    };
    std::unordered_map<const Collider*, ReceiverMemo> receiverMemo;
    std::uint64_t groupVersion = 1;  // bumped by each regroup
    std::unordered_map<const Collider*, Entry*> entryOfCollider;
    std::unordered_map<const Rigidbody*, Entry*> entryOfBody;
    std::unordered_map<const Transform*, std::vector<Watch>> watched;
    // Per hierarchy root: whether a watched transform lies below it (filled on demand; cleared
    // when watches or parents change).
    std::unordered_map<const Transform*, bool> watchedRoots;
    std::vector<Transform*> visitStack;  // VisitWrites' and WatchedBelow's scratch
    std::set<std::uint64_t> refused;  // colliders whose shape problem was logged
    bool regroup = false;
    std::set<std::uint64_t> rebuild;  // entry keys

    // The touching pairs of the last step, sorted by key (keys are unique); `spare` keeps the
    // storage of the list before, for the next step's.
    PairList pairs, spare;
    PairList sortedPairs;                  // SortPairs' scratch
    std::vector<std::uint32_t> pairOrder;  // SortPairs' scratch
    std::vector<Ref<Component>> receivers;  // ToReceivers' scratch
    std::vector<btCollisionObject*> candidates;  // sphere queries' scratch
    // Overlapping collider pairs of trigger entries found by this step's near callback.
    std::vector<std::pair<Collider*, Collider*>> triggerTouches;
    const Entry* writingBack = nullptr;
    bool inWriteBack = false;
    // Sleeping dynamic bodies whose Transform a parent's write-back moved: written back too.
    std::vector<Entry*> restore;
    bool stepping = false;

    void DropWorld() {
        pairs.clear();
        maskEntries.clear();
        triggerTouches.clear();
        watched.clear();
        watchedRoots.clear();
        entryOfCollider.clear();
        entryOfBody.clear();
        if (world)
            for (auto& [key, e] : entries)
                if (e->object) world->removeCollisionObject(e->object.get());
        entries.clear();
        ++entriesVersion;
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
        ghostPairs.reset();
        filter.reset();
    }
    void Reset() {
        DropWorld();
        colliders.clear();
        registered.clear();
        receiverMemo.clear();
        bodies.clear();
        refused.clear();
        rebuild.clear();
        regroup = false;
        installed = false;
        gravity = {0, -9.81f, 0};
        queriesHitTriggers = true;
        writingBack = nullptr;
        inWriteBack = false;
        restore.clear();
        stepping = false;
    }
};

State& S() {
    static State* s = [] {
        auto* st = new State();
        ProcessState::Register("Engine.Physics", [st] { st->Reset(); });
        return st;
    }();
    return *s;
}

// Whether two convex shapes overlap, margins included (Bullet's rounded shapes touching or deeper).
// The distance from a point to a box's core (the box less its margin); 0 inside it.
btScalar PointToCoreBox(const btVector3& point, const btBoxShape& box, const btTransform& pose) {
    const btVector3 local = pose.invXform(point);
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    return (local - nearest).length();
}

// Whether two box cores overlap (separating axes: three faces each and the nine edge crossings).
bool CoreBoxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3& ha = a.getHalfExtentsWithoutMargin();
    const btVector3& hb = b.getHalfExtentsWithoutMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    btMatrix3x3 r, ar;  // b's axes in a's frame, and their magnitudes (with a guard for parallel edges)
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btVector3 t(ra.getColumn(0).dot(d), ra.getColumn(1).dot(d), ra.getColumn(2).dot(d));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            ar[i][j] = btFabs(r[i][j]) + btScalar(1e-6);
        }
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar lhs = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const btScalar rhs = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j] + hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (lhs > rhs) return false;
        }
    }
    return true;
}

bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    // Closed forms where they are exact: a sphere is a point with its radius as margin.
    const int typeA = a.getShapeType(), typeB = b.getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        return PointToCoreBox(tb.getOrigin(), static_cast<const btBoxShape&>(a), ta) <= a.getMargin() + b.getMargin();
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return PointToCoreBox(ta.getOrigin(), static_cast<const btBoxShape&>(b), tb) <= a.getMargin() + b.getMargin();
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        return (ta.getOrigin() - tb.getOrigin()).length() <= a.getMargin() + b.getMargin();
    // Boxes whose cores meet overlap; the rest (the margins' rounded shell) is left to GJK.
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE &&
        CoreBoxesOverlap(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb))
        return true;
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;  // cores meet
    return r.distance <= a.getMargin() + b.getMargin();
}

// Calls `fn(index, shape, world pose)` for each child of the entry (one for a plain shape).
template <class F>
void ForEachPart(const Entry& e, const F& fn) {
    const btTransform& world = e.object->getWorldTransform();
    if (!e.compound) {
        fn(-1, static_cast<const btConvexShape&>(*e.shape), world);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(e.shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        fn(i, static_cast<const btConvexShape&>(*compound->getChildShape(i)), world * compound->getChildTransform(i));
}

void TriggerOverlaps(const Entry& a, const Entry& b, std::vector<std::pair<Collider*, Collider*>>& out) {
    ForEachPart(a, [&](int ia, const btConvexShape& sa, const btTransform& ta) {
        btVector3 loA, hiA;
        sa.getAabb(ta, loA, hiA);
        ForEachPart(b, [&](int ib, const btConvexShape& sb, const btTransform& tb) {
            btVector3 loB, hiB;
            sb.getAabb(tb, loB, hiB);
            if (!TestAabbAgainstAabb2(loA, hiA, loB, hiB)) return;
            if (ConvexOverlap(sa, ta, sb, tb)) out.emplace_back(a.ColliderAt(ia), b.ColliderAt(ib));
        });
    });
}

void TriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Entry* a = EntryOf(o0);
    const Entry* b = EntryOf(o1);
    if (!a || !b || !(a->trigger || b->trigger) || !a->convex || !b->convex) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Tested while both sleep too: a manifold would have kept its last contact then.
    if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return;
    if (!PairPossible(*a, *b) || !LayersMeet(*a, *b)) return;
    TriggerOverlaps(*a, *b, S().triggerTouches);
}

constexpr int kManifoldPool = 512;
constexpr int kAlgorithmPool = 512;

btDiscreteDynamicsWorld& BulletWorld() {
    State& s = S();
    if (!s.world) {
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gContactAddedCallback = &AdjustInternalEdges;
        // Pools sized for a level's live contacts rather than the default 4,096 each (megabytes
        // laid out at every world's start); past them, manifolds and algorithms come from the heap.
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
        s.config = std::make_unique<btDefaultCollisionConfiguration>(pools);
        s.dispatcher = std::make_unique<Dispatcher>(s.config.get());
        s.dispatcher->setNearCallback(&TriggerNearCallback);
        s.broadphase = std::make_unique<btDbvtBroadphase>();
        s.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        s.world = std::make_unique<btDiscreteDynamicsWorld>(s.dispatcher.get(), s.broadphase.get(), s.solver.get(),
                                                            s.config.get());
        s.ghostPairs = std::make_unique<btGhostPairCallback>();
        s.broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(s.ghostPairs.get());
        s.filter = std::make_unique<Filter>();
        s.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(s.filter.get());
        s.world->setGravity(Bt(s.gravity));
        s.world->getDispatchInfo().m_allowedCcdPenetration = 0;
        s.world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Static objects sleep, so the step skips their bounds; Place updates them when moved.
        s.world->setForceUpdateAllAabbs(false);
    }
    return *s.world;
}

bool Registered(const Collider* c) {
    if (!c || !c->alive()) return false;
    return S().registered.count(c) != 0;
}

// ---------------------------------------------------------------------------------------------
// Shapes

std::string Where(const Component& c) { return "object '" + Serial::detail::ObjectPathOf(c.gameObject()) + "', component '" + c.Record().name + "'"; }

// A dynamic body may not carry a triangle mesh.
std::string ProblemOnBody(const Collider& c, const Rigidbody* body) {
    if (body && !body->isKinematic() && dynamic_cast<const MeshCollider*>(&c))
        return "a mesh collider is static only, but its body on '" + body->gameObject().name() + "' is not kinematic";
    return {};
}

// The shape of one collider at its world scale, centred at its own origin.
btCollisionShape* MakeShape(Entry& e, const Collider& c, const Vector3& lossy) {
    const Vector3 scale = Abs(lossy);
    std::unique_ptr<btCollisionShape> shape;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vector3 half = Vector3::Scale(box->size(), scale) * 0.5f;
        auto s = std::make_unique<btBoxShape>(Bt(half));
        s->setMargin(std::min(Physics::kMargin, std::max(0.0f, std::min({half.x, half.y, half.z}) * 0.5f)));
        shape = std::move(s);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        shape = std::make_unique<btSphereShape>(sphere->radius() * std::max({scale.x, scale.y, scale.z}));
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        float r = cap->radius(), h = cap->height();
        switch (cap->direction()) {
            case CapsuleCollider::Direction::X:
                r *= std::max(scale.y, scale.z), h *= scale.x;
                shape = std::make_unique<btCapsuleShapeX>(r, std::max(0.0f, h - 2 * r));
                break;
            case CapsuleCollider::Direction::Y:
                r *= std::max(scale.x, scale.z), h *= scale.y;
                shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
                break;
            case CapsuleCollider::Direction::Z:
                r *= std::max(scale.x, scale.y), h *= scale.z;
                shape = std::make_unique<btCapsuleShapeZ>(r, std::max(0.0f, h - 2 * r));
                break;
        }
    } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&c)) {
        const Mesh& mesh = *meshCollider->sharedMesh();
        auto data = std::make_unique<MeshData>();
        data->vertices.reserve(mesh.vertices.size() * 3);
        for (const Vector3& v : mesh.vertices) {
            const Vector3 w = Vector3::Scale(v, lossy);
            data->vertices.insert(data->vertices.end(), {w.x, w.y, w.z});
        }
        data->indices = mesh.triangles;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        data->array = std::make_unique<btTriangleIndexVertexArray>();
        data->array->addIndexedMesh(part, PHY_INTEGER);
        auto s = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
        s->setMargin(Physics::kMargin);
        data->info = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(s.get(), data->info.get());
        shape = std::move(s);
        e.meshes.push_back(std::move(data));
    }
    if (!shape) shape = std::make_unique<btEmptyShape>();
    btCollisionShape* raw = shape.get();
    e.shapes.push_back(std::move(shape));
    return raw;
}

// The collider's shape origin in world space: its transform, moved by its (scaled) centre.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const Vector3 offset = t.rotation() * Vector3::Scale(c.center(), t.lossyScale());
    return Pose(t.position() + offset, t.rotation());
}

btTransform EntryPose(const Entry& e) {
    if (e.kind == Kind::Body && !e.compound && !e.colliders.empty()) return ColliderPose(*e.colliders.front());
    if (e.kind != Kind::Body) return ColliderPose(*e.colliders.front());
    return Pose(e.transform->position(), e.transform->rotation());
}

bool NeedsCompound(const Entry& e) {
    if (e.colliders.size() != 1) return true;
    const Collider& c = *e.colliders.front();
    return &c.transform() != e.transform || !(c.center() == Vector3::zero);
}

void Unwatch(Entry& e) {
    auto& w = S().watched;
    // The transforms WatchEntry listed (an entry's colliders are fixed from its build on).
    auto drop = [&](const Transform* t) {
        auto it = w.find(t);
        if (it == w.end()) return;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Watch& x) { return x.entry == &e; }), list.end());
        if (list.empty()) w.erase(it);
    };
    drop(e.transform);
    for (Collider* c : e.colliders)
        if (&c->transform() != e.transform) drop(&c->transform());
    S().watchedRoots.clear();
    auto& r = S().restore;
    r.erase(std::remove(r.begin(), r.end(), &e), r.end());
}

void WatchEntry(Entry& e) {
    auto& w = S().watched;
    S().watchedRoots.clear();
    w[e.transform].push_back({&e, true});
    for (Collider* c : e.colliders)
        if (&c->transform() != e.transform) w[&c->transform()].push_back({&e, false});
}

void Remove(Entry& e) {
    State& s = S();
    Unwatch(e);
    if (e.object && s.world) s.world->removeCollisionObject(e.object.get());
    for (Collider* c : e.colliders) {
        auto it = s.entryOfCollider.find(c);
        if (it != s.entryOfCollider.end() && it->second == &e) s.entryOfCollider.erase(it);
    }
    if (e.body) {
        auto it = s.entryOfBody.find(e.body);
        if (it != s.entryOfBody.end() && it->second == &e) s.entryOfBody.erase(it);
    }
}

void ApplyBodySettings(Entry& e) {
    btRigidBody* rb = e.rigid();
    Rigidbody& b = *e.body;
    const bool kinematic = b.isKinematic();
    btVector3 inertia(0, 0, 0);
    const btScalar mass = kinematic ? 0 : std::max(b.mass(), 1e-7f);
    if (!kinematic && e.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) e.shape->calculateLocalInertia(mass, inertia);
    if (!kinematic && e.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) inertia = btVector3(1, 1, 1) * mass;
    rb->setMassProps(mass, inertia);
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    // Script-driven bodies never sleep; dynamic ones may (a velocity write wakes them).
    rb->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->setDeactivationTime(0);
    rb->setSleepingThresholds(0.05f, 0.05f);
    // Damping per second as a velocity factor: (1 - d)^dt = exp(-drag dt).
    rb->setDamping(1 - std::exp(-std::max(0.0f, b.drag())), 1 - std::exp(-std::max(0.0f, b.angularDrag())));
    const RigidbodyConstraints c = b.constraints();
    using RC = RigidbodyConstraints;
    rb->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                  HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                   HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    // Continuous detection for fast bodies: a sweep once a step moves more than half the
    // smallest extent.
    btVector3 lo, hi;
    e.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    const float smallest = std::max(0.001f, std::min({ext.x(), ext.y(), ext.z()}) * 0.5f);
    if (!kinematic) {
        rb->setCcdMotionThreshold(smallest * 0.5f);
        rb->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0);
    }
}

void AddToWorld(Entry& e) {
    btDiscreteDynamicsWorld& w = BulletWorld();
    if (btRigidBody* rb = e.rigid()) {
        w.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!e.body->useGravity() || e.body->isKinematic()) {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        } else {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(w.getGravity());
        }
    } else {
        w.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void Build(Entry& e, const btVector3& linear, const btVector3& angular) {
    State& s = S();
    e.shapes.clear();
    e.meshes.clear();
    e.compound = e.kind == Kind::Body && NeedsCompound(e);
    e.builtScale = e.transform->lossyScale();
    const btTransform pose = EntryPose(e);
    if (e.colliders.empty()) {
        // A body without colliders still moves: a small sphere without contact response.
        e.compound = false;
        auto sphere = std::make_unique<btSphereShape>(0.05f);
        e.shape = sphere.get();
        e.shapes.push_back(std::move(sphere));
    } else if (e.compound) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.colliders.size()));
        const btTransform inv = pose.inverse();
        for (Collider* c : e.colliders)
            compound->addChildShape(inv * ColliderPose(*c), MakeShape(e, *c, c->transform().lossyScale()));
        e.shape = compound.get();
        e.shapes.push_back(std::move(compound));
    } else {
        e.shape = MakeShape(e, *e.colliders.front(), e.colliders.front()->transform().lossyScale());
    }
    e.convex = !e.colliders.empty();
    if (e.compound) {
        const auto* compound = static_cast<const btCompoundShape*>(e.shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) e.convex = e.convex && compound->getChildShape(i)->isConvex();
    } else {
        e.convex = e.convex && e.shape->isConvex();
    }
    if (e.kind == Kind::Body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e.shape);
        info.m_startWorldTransform = pose;
        info.m_friction = Physics::kFriction;
        info.m_restitution = Physics::kBounciness;
        auto rb = std::make_unique<btRigidBody>(info);
        e.object = std::move(rb);
        ApplyBodySettings(e);
        if (!e.body->isKinematic()) {
            e.rigid()->setLinearVelocity(linear);
            e.rigid()->setAngularVelocity(angular);
        }
        e.rigid()->setInterpolationWorldTransform(pose);
    } else {
        std::unique_ptr<btCollisionObject> o;
        if (e.trigger) o = std::make_unique<btPairCachingGhostObject>();
        else o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(e.shape);
        o->setWorldTransform(pose);
        o->setFriction(Physics::kFriction);
        o->setRestitution(Physics::kBounciness);
        int flags = e.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT : 0;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (e.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        o->setCollisionFlags(flags);
        if (e.kind == Kind::Follower) o->forceActivationState(DISABLE_DEACTIVATION);
        else o->forceActivationState(ISLAND_SLEEPING);
        e.object = std::move(o);
    }
    if (e.kind == Kind::Body && e.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    e.object->setUserPointer(&e);
    AddToWorld(e);
    for (Collider* c : e.colliders) s.entryOfCollider[c] = &e;
    if (e.body && e.kind == Kind::Body) s.entryOfBody[e.body] = &e;
    WatchEntry(e);
}

Rigidbody* NearestBody(const Collider& c) {
    State& s = S();
    static const TypeRecord* const body = &RecordOf<Rigidbody>();  // Rigidbody has no subtypes
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components()) {
            if (&comp->Record() != body) continue;
            auto* b = static_cast<Rigidbody*>(comp.get());
            if (b->alive() && s.bodies.count(b->InstanceId())) return b;
        }
    return nullptr;
}

struct Desired {
    Kind kind;
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
    std::vector<Collider*> colliders;
    bool trigger = false;
};

bool Same(const Entry& e, const Desired& d) {
    return e.kind == d.kind && e.body == d.body && e.transform == d.transform && e.colliders == d.colliders &&
           e.trigger == d.trigger;
}

// Groups the live colliders by body and rebuilds every entry whose make-up changed.
void Sync() {
    State& s = S();
    if (!s.regroup && s.rebuild.empty()) return;
    BulletWorld();
    std::map<std::uint64_t, Desired> want;
    if (s.regroup) {
        for (auto& [id, b] : s.bodies)
            if (b->alive()) want[id] = Desired{Kind::Body, b, &b->transform(), {}, false};
        std::map<std::uint64_t, std::vector<Collider*>> triggersOf;
        for (auto& [id, c] : s.colliders) {
            if (!c->alive()) continue;
            Rigidbody* b = NearestBody(*c);
            std::string problem = c->ShapeProblem();
            if (problem.empty()) problem = ProblemOnBody(*c, b);
            if (!problem.empty()) {
                if (s.refused.insert(id).second)
                    Log::Error("Physics: " + Where(*c) + ": " + problem + "; the collider is left out");
                continue;
            }
            if (!b) {
                want[id] = Desired{Kind::Static, nullptr, &c->transform(), {c}, c->isTrigger()};
            } else if (c->isTrigger()) {
                triggersOf[b->InstanceId()].push_back(c);
            } else {
                want[b->InstanceId()].colliders.push_back(c);
            }
        }
        for (auto& [bodyId, triggers] : triggersOf) {
            Desired& d = want[bodyId];
            if (d.colliders.empty()) {
                d.colliders = triggers;
                d.trigger = true;
            } else {
                for (Collider* t : triggers) want[t->InstanceId()] = Desired{Kind::Follower, d.body, &t->transform(), {t}, true};
            }
        }
    } else {
        for (const std::uint64_t key : s.rebuild)
            if (auto it = s.entries.find(key); it != s.entries.end()) {
                const Entry& e = *it->second;
                want[key] = Desired{e.kind, e.body, e.transform, e.colliders, e.trigger};
            }
    }
    // Drop entries that are gone or changed (keeping the velocities of rebuilt bodies).
    std::map<std::uint64_t, std::pair<btVector3, btVector3>> velocities;
    auto drop = [&](auto it) {
        Entry& e = *it->second;
        if (btRigidBody* rb = e.rigid()) velocities[it->first] = {rb->getLinearVelocity(), rb->getAngularVelocity()};
        Remove(e);
        ++s.entriesVersion;
        return s.entries.erase(it);
    };
    if (s.regroup) {
        for (auto it = s.entries.begin(); it != s.entries.end();) {
            auto w = want.find(it->first);
            if (w != want.end() && Same(*it->second, w->second) && !s.rebuild.count(it->first)) ++it;
            else it = drop(it);
        }
    } else {
        // Only the marked entries, each rebuilt as it was grouped.
        for (const std::uint64_t key : s.rebuild)
            if (auto it = s.entries.find(key); it != s.entries.end()) drop(it);
    }
    for (auto& [key, d] : want) {
        if (s.entries.count(key)) continue;
        if (d.kind == Kind::Body && d.colliders.empty()) d.trigger = true;
        auto e = std::make_unique<Entry>();
        e->kind = d.kind;
        e->key = key;
        e->body = d.body;
        e->transform = d.transform;
        e->colliders = d.colliders;
        e->trigger = d.trigger;
        btVector3 lin(0, 0, 0), ang(0, 0, 0);
        if (auto v = velocities.find(key); v != velocities.end()) {
            lin = v->second.first;
            ang = v->second.second;
        } else if (d.body && d.kind == Kind::Body) {
            lin = Bt(d.body->velocity());
            ang = Bt(d.body->angularVelocity());
        }
        Entry& ref = *e;
        s.entries[key] = std::move(e);
        ++s.entriesVersion;
        Build(ref, lin, ang);
    }
    if (s.regroup) ++s.groupVersion;
    s.regroup = false;
    s.rebuild.clear();
    // An empty world is dropped: the next one starts fresh (worlds are rebuilt, never restored).
    if (s.entries.empty() && !s.stepping) s.DropWorld();
}

// ---------------------------------------------------------------------------------------------
// Transform writes

// Puts the entry where its Transforms say. A teleport drops its velocity and contacts. A follow is
// a kinematic body or a trigger carried by the write-back of a parent body: its contacts are kept,
// and a kinematic body not already carried through the step keeps its interpolation pose, so the
// next step gives it the velocity of the follow (it pushes).
void Place(Entry& e, bool teleport) {
    State& s = S();
    if (!e.object) return;
    if (!(Abs(e.transform->lossyScale()) == Abs(e.builtScale))) {
        s.rebuild.insert(e.key);
        return;
    }
    const btTransform pose = EntryPose(e);
    e.object->setWorldTransform(pose);
    if (btRigidBody* rb = e.rigid(); rb && (teleport || e.carried)) rb->setInterpolationWorldTransform(pose);
    if (btRigidBody* rb = e.rigid(); rb && teleport) {
        rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        if (!e.body->isKinematic()) rb->activate(true);
    }
    if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle()) {
        if (teleport) s.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, s.dispatcher.get());
        s.world->updateSingleAabb(e.object.get());
    }
}

// `t` is at or below the written transform: entries on it follow; a compound child's offset
// changes only when the write was below its body.
void VisitOne(Transform& t, const Transform& written) {
    State& s = S();
    if (auto it = s.watched.find(&t); it != s.watched.end()) {
        // Teleports and rebuild marks leave the watch lists as they are.
        for (const Watch& w : it->second) {
            if (w.entry == s.writingBack) continue;
            if (s.inWriteBack && w.entry->kind == Kind::Body && w.entry->motion() == Motion::Dynamic) {
                // Simulated on its own: an awake body writes its own pose back later in the pass.
                if (w.root && !w.entry->rigid()->isActive()) s.restore.push_back(w.entry);
                continue;
            }
            if (!w.root) {
                if (&written != w.entry->transform && written.IsChildOf(*w.entry->transform)) s.rebuild.insert(w.entry->key);
            } else {
                Place(*w.entry, !s.inWriteBack);
            }
        }
    }
}

// The written transform and everything below it, depth-first in child order, without recursion
// (hierarchies may be thousands deep). The scratch stack is taken out while in use.
void VisitWrites(Transform& written) {
    State& s = S();
    std::vector<Transform*> stack = std::move(s.visitStack);
    stack.clear();
    stack.push_back(&written);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        VisitOne(*t, written);
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    s.visitStack = std::move(stack);
}

bool WatchedBelow(const Transform& root) {
    State& s = S();
    std::vector<Transform*> stack = std::move(s.visitStack);
    stack.clear();
    stack.push_back(const_cast<Transform*>(&root));
    bool found = false;
    while (!stack.empty() && !found) {
        const Transform* t = stack.back();
        stack.pop_back();
        found = s.watched.count(t) != 0;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    s.visitStack = std::move(stack);
    return found;
}

void OnTransformWrite(Transform& t, TransformWrite what) {
    // Templates hold no physics objects and may be built off the main thread.
    if (t.gameObject().isTemplate()) return;
    State& s = S();
    if (what == TransformWrite::Parent) {
        if (!s.colliders.empty()) s.regroup = true;
        s.watchedRoots.clear();
    }
    if (s.entries.empty()) return;
    // A write in a hierarchy without physics objects goes no further.
    const Transform* root = &t;
    while (root->parent()) root = root->parent();
    auto [it, added] = s.watchedRoots.try_emplace(root, false);
    if (added) it->second = WatchedBelow(*root);
    if (!it->second) return;
    VisitWrites(t);
}

// ---------------------------------------------------------------------------------------------
// Queries

// The mask and trigger rule alone, for a collider known to be registered (one of an entry's).
bool Passes(const Collider* c, int mask, QueryTriggerInteraction q) {
    if (!LayerMask(mask).Contains(c->gameObject().layer())) return false;
    if (c->isTrigger()) {
        if (q == QueryTriggerInteraction::Ignore) return false;
        if (q == QueryTriggerInteraction::UseGlobal && !S().queriesHitTriggers) return false;
    }
    return true;
}

bool Accept(const Collider* c, int mask, QueryTriggerInteraction q) { return Registered(c) && Passes(c, mask, q); }

// Whether any collider of the proxy's entry could pass Accept: the narrow phase is skipped for the
// rest (results are still filtered one by one).
bool MayAccept(const btBroadphaseProxy* proxy, int mask, QueryTriggerInteraction q) {
    const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e) return false;
    for (const Collider* c : e->colliders)
        if (Passes(c, mask, q)) return true;  // an entry holds registered colliders only
    return false;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
}

// Keeps the nearest hit per collider.
void Keep(std::vector<RaycastHit>& hits, const RaycastHit& h) {
    for (RaycastHit& x : hits)
        if (x.collider == h.collider) {
            if (h.distance < x.distance) x = h;
            return;
        }
    hits.push_back(h);
}

struct AllRays : btCollisionWorld::RayResultCallback {
    int mask;
    QueryTriggerInteraction q;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit>& hits;
    explicit AllRays(std::vector<RaycastHit>& out) : hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, mask, q); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const Entry* e = EntryOf(r.m_collisionObject);
        if (!e) return m_closestHitFraction;
        Collider* c = e->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Accept(c, mask, q)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.distance = r.m_hitFraction * length;
        h.point = En(from.lerp(to, r.m_hitFraction));
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = En(n.length2() > 0 ? n.normalized() : n);
        Keep(hits, h);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // 1: every hit along the whole ray
    }
};

struct Touching : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int mask;
    QueryTriggerInteraction q;
    btVector3 centre;
    // Nearest touched point's distance from the centre, per collider (the caller's buffer).
    std::vector<std::pair<Collider*, float>>* found = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<btCollisionObject*>(proxy->m_clientObject) != self && MayAccept(proxy, mask, q);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfIs0 ? w1 : w0;
        const Entry* e = EntryOf(other->getCollisionObject());
        if (!e) return 0;
        const btVector3 p = selfIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        Found(e->ColliderAt(selfIs0 ? index1 : index0), static_cast<float>((p - centre).length()));
        return 0;
    }
    void Found(Collider* c, float d) {
        if (!Accept(c, mask, q)) return;
        for (auto& f : *found)
            if (f.first == c) {
                f.second = std::min(f.second, d);
                return;
            }
        found->emplace_back(c, d);
    }
};

// Reused buffers of the query forms that return no vector (main thread only): after the first
// queries of a size, a query allocates nothing.
struct QueryScratch {
    std::vector<std::pair<Collider*, float>> overlap;
    std::vector<RaycastHit> start, sweep, hits;
};
QueryScratch& Scratch() {
    static QueryScratch scratch;
    return scratch;
}

// A sphere against a convex entry: per child whose bounds meet the sphere's, one GJK distance between
// the centre and the child's core. Touching within both margins; the distance kept is the centre's
// from the child's surface point, as a contact point gives it. False when the centre lies inside a
// core (the caller asks Bullet for the penetration then).
bool SphereTouches(const btSphereShape& sphere, const btTransform& at, const btVector3& lo, const btVector3& hi,
                   const Entry& e, Touching& cb) {
    struct Hit {
        int index;
        float distance;
    };
    std::array<Hit, 8> hits;
    std::size_t n = 0;
    bool inside = false;
    ForEachPart(e, [&](int index, const btConvexShape& part, const btTransform& pose) {
        if (inside) return;
        btVector3 plo, phi;
        part.getAabb(pose, plo, phi);
        if (!TestAabbAgainstAabb2(lo, hi, plo, phi)) return;
        btGjkEpaSolver2::sResults r;
        if (!btGjkEpaSolver2::Distance(&sphere, at, &part, pose, pose.getOrigin() - at.getOrigin(), r)) {
            inside = true;
            return;
        }
        const float margin = part.getMargin();
        if (r.distance > sphere.getRadius() + margin) return;
        if (n == hits.size()) {
            inside = true;  // more children than this keeps: the general path
            return;
        }
        hits[n++] = {index, static_cast<float>(std::fabs(r.distance - margin))};
    });
    if (inside) return false;
    for (std::size_t i = 0; i < n; ++i) cb.Found(e.ColliderAt(hits[i].index), hits[i].distance);
    return true;
}

// The entries that have a collider on a layer of `mask`, when there are at most kFewOnLayers of
// them (null otherwise); candidates are still filtered one by one.
constexpr std::size_t kFewOnLayers = 8;
const std::vector<Entry*>* FewOnLayers(int mask) {
    State& s = S();
    State::MaskEntries* m = nullptr;
    for (auto& x : s.maskEntries)
        if (x.mask == mask) m = &x;
    if (!m) {
        if (s.maskEntries.size() >= 16) s.maskEntries.clear();
        m = &s.maskEntries.emplace_back();
        m->mask = mask;
    }
    if (m->entries != s.entriesVersion || m->layers != GameObject::LayerChanges()) {
        m->entries = s.entriesVersion;
        m->layers = GameObject::LayerChanges();
        m->list.clear();
        m->few = true;
        const LayerMask layers(mask);
        for (auto& [key, e] : s.entries) {
            bool on = false;
            for (const Collider* c : e->colliders) on = on || layers.Contains(c->gameObject().layer());
            if (!on) continue;
            if (m->list.size() == kFewOnLayers) {
                m->few = false;
                m->list.clear();
                break;
            }
            m->list.push_back(e.get());
        }
    }
    return m->few ? &m->list : nullptr;
}

void OverlapInto(btCollisionShape& shape, const btTransform& at, int mask, QueryTriggerInteraction q,
                 std::vector<std::pair<Collider*, float>>& out) {
    Sync();
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    Touching cb;
    cb.self = &probe;
    cb.mask = mask;
    cb.q = q;
    cb.centre = at.getOrigin();
    cb.found = &out;
    btCollisionWorld& world = BulletWorld();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Spheres: the broadphase's candidates, convex ones by GJK, the others through Bullet.
        struct Candidates : btBroadphaseAabbCallback {
            std::vector<btCollisionObject*>* objects;
            bool process(const btBroadphaseProxy* proxy) override {
                objects->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } candidates;
        std::vector<btCollisionObject*>& objects = S().candidates;
        objects.clear();
        candidates.objects = &objects;
        btVector3 lo, hi;
        shape.getAabb(at, lo, hi);
        if (const std::vector<Entry*>* few = FewOnLayers(mask)) {
            // The bounds the broadphase holds, without walking its trees.
            for (Entry* e : *few)
                if (const btBroadphaseProxy* proxy = e->object ? e->object->getBroadphaseHandle() : nullptr)
                    if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) objects.push_back(e->object.get());
        } else {
            world.getBroadphase()->aabbTest(lo, hi, candidates);
        }
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        for (btCollisionObject* o : objects) {
            if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
            const Entry* e = EntryOf(o);
            if (e && e->convex && SphereTouches(sphere, at, lo, hi, *e, cb)) continue;
            world.contactPairTest(&probe, o, cb);
        }
    } else {
        world.contactTest(&probe, cb);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second < b.second;
        return a.first->InstanceId() < b.first->InstanceId();
    });
}

std::vector<std::pair<Collider*, float>> Overlap(btCollisionShape& shape, const btTransform& at, int mask,
                                                  QueryTriggerInteraction q) {
    std::vector<std::pair<Collider*, float>> out;
    OverlapInto(shape, at, mask, q, out);
    return out;
}

struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    int mask;
    QueryTriggerInteraction q;
    float length;
    btVector3 direction;
    const std::vector<RaycastHit>* atStart;
    std::vector<RaycastHit>& hits;
    explicit AllSweeps(std::vector<RaycastHit>& out) : hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, mask, q); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const Entry* e = EntryOf(r.m_hitCollisionObject);
        if (!e) return m_closestHitFraction;
        Collider* c = e->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Accept(c, mask, q)) return m_closestHitFraction;
        for (const RaycastHit& s : *atStart)
            if (s.collider == c) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.distance = r.m_hitFraction * length;
        h.point = En(r.m_hitPointLocal);
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = En(n.length2() > 0 ? n.normalized() : n);
        Keep(hits, h);
        return m_closestHitFraction;
    }
};

void SweepInto(btConvexShape& shape, const Vector3& origin, const Quaternion& orientation, const Vector3& direction,
               float maxDistance, int mask, QueryTriggerInteraction q, std::vector<RaycastHit>& hits) {
    const Vector3 dir = direction.normalized();
    const float length = std::clamp(maxDistance, 0.0f, kMaxQueryDistance);
    const btTransform from = Pose(origin, orientation);
    // Shapes touched at the start: distance 0, the normal against the direction.
    QueryScratch& scratch = Scratch();
    std::vector<RaycastHit>& start = scratch.start;
    start.clear();
    OverlapInto(shape, from, mask, q, scratch.overlap);
    for (auto& [c, d] : scratch.overlap) {
        RaycastHit h;
        h.collider = c;
        h.distance = 0;
        h.point = origin;
        h.normal = -dir;
        start.push_back(h);
    }
    hits.assign(start.begin(), start.end());
    if (length > 0 && dir.sqrMagnitude() > 0) {
        std::vector<RaycastHit>& swept = scratch.sweep;
        swept.clear();
        AllSweeps cb(swept);
        cb.mask = mask;
        cb.q = q;
        cb.length = length;
        cb.direction = Bt(dir);
        cb.atStart = &start;
        const btTransform to = Pose(origin + dir * length, orientation);
        BulletWorld().convexSweepTest(&shape, from, to, cb, 0);
        hits.insert(hits.end(), swept.begin(), swept.end());
    }
    SortHits(hits);
}

std::vector<RaycastHit> Sweep(btConvexShape& shape, const Vector3& origin, const Quaternion& orientation,
                              const Vector3& direction, float maxDistance, int mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    SweepInto(shape, origin, orientation, direction, maxDistance, mask, q, hits);
    return hits;
}

int Fill(const std::vector<RaycastHit>& hits, std::span<RaycastHit> out) {
    const std::size_t n = std::min(hits.size(), out.size());
    std::copy_n(hits.begin(), n, out.begin());
    return static_cast<int>(n);
}

bool First(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> Colliders(const std::vector<std::pair<Collider*, float>>& found) {
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& [c, d] : found) out.push_back(c);
    return out;
}

// A capsule between two cap centres: its pose and shape.
std::pair<btTransform, std::unique_ptr<btConvexShape>> CapsuleBetween(const Vector3& p1, const Vector3& p2, float radius) {
    const Vector3 axis = p2 - p1;
    const float len = axis.magnitude();
    const Quaternion rot = len > 1e-6f ? Quaternion::LookRotation(axis, std::fabs(axis.y) > 0.99f * len ? Vector3::forward : Vector3::up)
                                       : Quaternion::identity;
    return {Pose((p1 + p2) * 0.5f, rot), std::make_unique<btCapsuleShapeZ>(radius, len)};
}

// ---------------------------------------------------------------------------------------------
// Stepping, pairs and callbacks

PairKey KeyOf(const Collider* a, const Collider* b) {
    return {std::min(a->InstanceId(), b->InstanceId()), std::max(a->InstanceId(), b->InstanceId())};
}

bool PairAllowed(const Entry& ea, const Entry& eb, bool trigger) {
    if (!PairPossible(ea, eb) || !LayersMeet(ea, eb)) return false;
    if (trigger) return true;
    const Motion ma = ea.motion(), mb = eb.motion();
    return ma == Motion::Dynamic || mb == Motion::Dynamic || (ma == Motion::Kinematic && mb == Motion::Kinematic);
}

const State::ReceiverMemo& Receivers(const Collider& self);

// Appends to a list being built: a pair's points come together from a manifold, so only the last
// entry is looked at; SortPairs merges what comes apart.
void AddContact(PairList& out, Collider* ca, Collider* cb, const Contact* contact) {
    const bool aFirst = ca->InstanceId() < cb->InstanceId();
    const PairKey key = KeyOf(ca, cb);
    const bool added = out.empty() || out.back().first != key;
    if (added) out.emplace_back(key, Pair{});
    Pair& p = out.back().second;
    if (added) {
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.trigger = ca->isTrigger() || cb->isTrigger();
        // Only a collision keeps contacts, so only its receivers are looked for.
        p.heard = !p.trigger && (Receivers(*ca).listens || Receivers(*cb).listens);
    }
    if (contact && p.heard && !p.trigger) {
        Contact c = *contact;
        if (!aFirst) c.normal = -c.normal;
        p.contacts.push_back(c);
    }
}

// Orders a list built by AddContact by key and merges the entries of one key, their contacts in
// the order they came (the first entry's facts hold: they are the same for every one).
void SortPairs(PairList& list) {
    State& s = S();
    std::vector<std::uint32_t>& order = s.pairOrder;
    order.resize(list.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&list](std::uint32_t x, std::uint32_t y) {
        return list[x].first != list[y].first ? list[x].first < list[y].first : x < y;
    });
    PairList& sorted = s.sortedPairs;
    sorted.clear();
    for (const std::uint32_t i : order) {
        auto& e = list[i];
        if (!sorted.empty() && sorted.back().first == e.first) {
            auto& to = sorted.back().second.contacts;
            to.insert(to.end(), e.second.contacts.begin(), e.second.contacts.end());
        } else {
            sorted.push_back(std::move(e));
        }
    }
    std::swap(list, sorted);
    sorted.clear();
}

// Unsorted; SortPairs orders it.
void TouchingPairs(PairList& out) {
    State& s = S();
    out.clear();
    btDispatcher& d = *s.dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const Entry* e0 = EntryOf(m->getBody0());
        const Entry* e1 = EntryOf(m->getBody1());
        if (!e0 || !e1) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = e0->ColliderAt(pt.m_index0);
            Collider* c1 = e1->ColliderAt(pt.m_index1);
            if (!Registered(c0) || !Registered(c1)) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (pt.getDistance() > (trigger ? 0.0f : Physics::kContactOffset)) continue;
            if (!PairAllowed(*e0, *e1, trigger)) continue;
            // normalWorldOnB points from body 1 toward body 0.
            Contact c{En(pt.getPositionWorldOnB()), En(pt.m_normalWorldOnB), pt.getDistance(), pt.getAppliedImpulse()};
            AddContact(out, c0, c1, &c);
        }
    }
    for (const auto& [c0, c1] : s.triggerTouches) {
        if (!Registered(c0) || !Registered(c1)) continue;
        const auto e0 = s.entryOfCollider.find(c0), e1 = s.entryOfCollider.find(c1);
        if (e0 == s.entryOfCollider.end() || e1 == s.entryOfCollider.end()) continue;
        if (!PairAllowed(*e0->second, *e1->second, true)) continue;
        AddContact(out, c0, c1, nullptr);
    }
}

// Bullet's continuous detection ignores objects without contact response, so triggers swept
// through in one step are found here: each fast convex body sweeps from its pose before the step.
// Appends to the list TouchingPairs built, before SortPairs.
void SweptTriggers(PairList& out) {
    State& s = S();
    for (Entry* ep : s.BodyEntries()) {
        Entry& e = *ep;
        btRigidBody* rb = e.rigid();
        if (!rb || e.compound || e.colliders.empty() || !e.shape->isConvex()) continue;
        const btVector3 moved = rb->getWorldTransform().getOrigin() - e.before.getOrigin();
        btVector3 lo, hi;
        e.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        const float half = std::min({ext.x(), ext.y(), ext.z()}) * 0.5f;
        if (moved.length2() <= half * half) continue;
        struct Cb : btCollisionWorld::ConvexResultCallback {
            Entry* self;
            std::vector<Entry*> hits;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return static_cast<btCollisionObject*>(p->m_clientObject) != self->object.get();
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
                if (Entry* o = EntryOf(r.m_hitCollisionObject)) hits.push_back(o);
                return m_closestHitFraction;
            }
        } cb;
        cb.self = &e;
        btTransform to = rb->getWorldTransform();
        s.world->convexSweepTest(static_cast<btConvexShape*>(e.shape), e.before, to, cb, 0);
        Collider* mine = e.colliders.front();
        for (Entry* o : cb.hits) {
            Collider* other = o->ColliderAt(-1);
            if (!Registered(other) || !Registered(mine)) continue;
            if (!(mine->isTrigger() || other->isTrigger())) continue;
            if (!PairAllowed(e, *o, true)) continue;
            AddContact(out, mine, other, nullptr);  // a pair already there is merged by SortPairs
        }
    }
}

enum class Phase { Enter, Stay, Exit };

Vector3 VelocityOf(const Collider* c) {
    const State& s = S();
    auto it = s.entryOfCollider.find(c);
    if (it == s.entryOfCollider.end() || !it->second->body) return Vector3::zero;
    auto b = s.entryOfBody.find(it->second->body);
    if (b == s.entryOfBody.end()) return Vector3::zero;
    return En(b->second->rigid()->getLinearVelocity());
}

Collision MakeCollision(const Pair& p, bool forA) {
    Collider* self = forA ? p.a : p.b;
    Collider* other = forA ? p.b : p.a;
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = &other->gameObject();
    c.transform = &other->transform();
    c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    for (const Contact& k : p.contacts) {
        const Vector3 n = forA ? k.normal : -k.normal;
        c.contacts.push_back({k.point, n, k.separation, self, other});
        c.impulse = c.impulse + n * k.impulse;
    }
    return c;
}

std::uint32_t PhaseBit(bool trigger, Phase phase) {
    switch (phase) {
        case Phase::Enter: return trigger ? kStepTriggerEnter : kStepCollisionEnter;
        case Phase::Stay: return trigger ? kStepTriggerStay : kStepCollisionStay;
        case Phase::Exit: return trigger ? kStepTriggerExit : kStepCollisionExit;
    }
    return 0;
}

// The objects whose components hear a collider: its own and its body's.
std::array<GameObject*, 2> ReceiverObjects(Collider& self) {
    std::array<GameObject*, 2> objects{&self.gameObject(), nullptr};
    if (Rigidbody* b = self.attachedRigidbody(); b && &b->gameObject() != objects[0]) objects[1] = &b->gameObject();
    return objects;
}

// The callbacks the components on those objects implement (enabled or not). Remembered per
// collider until a component is attached anywhere or the grouping changes: a component gone since
// only makes the caller look at the receivers for nothing.
std::uint32_t ComputeReceiverBits(const Collider& self) {
    std::uint32_t bits = 0;
    for (GameObject* o : ReceiverObjects(const_cast<Collider&>(self)))
        if (o)
            for (const auto& c : o->components()) bits |= c->Record().steps;
    return bits & kStepPhysicsCallbacks;
}

// What the collider's receivers take and whether anything on it or above listens, worked out
// again after a component is attached anywhere or the grouping changes (not while one is due).
const State::ReceiverMemo& Receivers(const Collider& self) {
    State& s = S();
    static State::ReceiverMemo fresh;
    if (s.regroup) {
        fresh = {0, 0, ComputeReceiverBits(self), Listens(self), true};
        return fresh;
    }
    State::ReceiverMemo& m = s.receiverMemo[&self];
    if (m.attaches != GameObject::AttachCount() || m.groups != s.groupVersion || !m.known)
        m = {GameObject::AttachCount(), s.groupVersion, ComputeReceiverBits(self), Listens(self), true};
    return m;
}

std::uint32_t ReceiverBits(Collider& self) { return Receivers(self).bits; }

bool AnyReceiver(Collider& self, std::uint32_t bit) { return (ReceiverBits(self) & bit) != 0; }

// Calls `fn` on the live, enabled components of the collider's object and of its body's object
// that implement the callback `bit`. Each object's receivers are taken before any is called.
template <class F>
void ToReceivers(Collider& self, std::uint32_t bit, const F& fn) {
    State& s = S();
    // Dispatch is not re-entered (Simulate refuses it), but a nested call would only allocate.
    std::vector<Ref<Component>> comps = std::move(s.receivers);
    for (GameObject* o : ReceiverObjects(self)) {
        if (!o) continue;
        comps.clear();
        for (const auto& c : o->components())
            if (c->Record().steps & bit) comps.emplace_back(c.get());
        for (const Ref<Component>& r : comps) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            Log::Guard([&] { fn(*c); }, [c] { return c->ObjectName(); });
        }
    }
    comps.clear();
    s.receivers = std::move(comps);
}

// `p` may be erased by the callbacks it causes: everything it holds is read before the first one.
void Dispatch(const Pair& p, Phase phase) {
    if (!p.a->alive() || !p.b->alive()) return;  // nothing reaches a pair with a side gone
    const bool trigger = p.trigger;
    const std::uint32_t bit = PhaseBit(trigger, phase);
    const bool takes[2] = {AnyReceiver(*p.a, bit), AnyReceiver(*p.b, bit)};
    if (!takes[0] && !takes[1]) return;
    const Ref<Collider> ra(p.a), rb(p.b);
    std::optional<Collision> collisions[2];
    if (!trigger)
        for (int side = 0; side < 2; ++side)
            if (takes[side]) collisions[side] = MakeCollision(p, side == 0);
    auto bothIn = [&] { return phase == Phase::Exit ? (ra.get() && rb.get()) : (Registered(ra.get()) && Registered(rb.get())); };
    for (int side = 0; side < 2; ++side) {
        if (!bothIn()) return;
        if (!takes[side]) continue;
        Collider& self = side == 0 ? *ra.get() : *rb.get();
        Collider& other = side == 0 ? *rb.get() : *ra.get();
        if (trigger) {
            ToReceivers(self, bit, [&](Component& c) {
                if (!bothIn()) return;
                if (phase == Phase::Enter) c.OnTriggerEnter(other);
                else if (phase == Phase::Stay) c.OnTriggerStay(other);
                else c.OnTriggerExit(other);
            });
        } else {
            const Collision& col = *collisions[side];
            ToReceivers(self, bit, [&](Component& c) {
                if (!bothIn()) return;
                if (phase == Phase::Enter) c.OnCollisionEnter(col);
                else if (phase == Phase::Stay) c.OnCollisionStay(col);
                else c.OnCollisionExit(col);
            });
        }
    }
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

void ApplyMoves() {
    State& s = S();
    // Moved bodies: their transform, and how their pose changed.
    std::unordered_map<const Transform*, btTransform> deltas;
    for (auto& [id, b] : s.bodies) {
        if (!b->pendingMovePosition() && !b->pendingMoveRotation()) continue;
        auto it = s.entryOfBody.find(b);
        if (it == s.entryOfBody.end()) {
            b->ClearPendingMoves();
            continue;
        }
        Entry& e = *it->second;
        btRigidBody* rb = e.rigid();
        btTransform t = rb->getWorldTransform();
        const btTransform old = t;
        if (b->pendingMovePosition()) t.setOrigin(Bt(*b->pendingMovePosition()));
        if (b->pendingMoveRotation()) t.setRotation(Bt(*b->pendingMoveRotation()));
        b->ClearPendingMoves();
        rb->setWorldTransform(t);
        // Kinematic: the interpolation pose stays where the body was, so Bullet gives it the
        // velocity of the move for this step.
        if (!b->isKinematic()) {
            rb->setInterpolationWorldTransform(t);
            rb->activate(true);
        }
        s.world->updateSingleAabb(rb);
        e.moved = true;
        deltas[e.transform] = t * old.inverse();
    }
    if (deltas.empty()) return;
    // Kinematic bodies and triggers below a moved body go along through the step (a kinematic
    // one with the move's velocity), by the move of their nearest moved ancestor.
    for (Entry* ep : s.BodyEntries()) {
        Entry& e = *ep;
        if (e.moved || !e.body || e.motion() == Motion::Dynamic) continue;
        const Transform* t = e.kind == Kind::Body ? e.transform->parent() : e.transform;
        auto d = deltas.end();
        for (; t && d == deltas.end(); t = t->parent()) d = deltas.find(t);
        if (d == deltas.end()) continue;
        e.object->setWorldTransform(d->second * e.object->getWorldTransform());
        s.world->updateSingleAabb(e.object.get());
        e.carried = true;
    }
}

// The body's simulated pose onto its Transform.
void WritePose(Entry& e) {
    const btTransform& t = e.rigid()->getWorldTransform();
    Vector3 pos = En(t.getOrigin());
    const Quaternion rot = En(t.getRotation());
    if (!e.compound && !e.colliders.empty()) {
        // The body's origin is its collider's centre.
        const Collider& c = *e.colliders.front();
        pos = pos - rot * Vector3::Scale(c.center(), c.transform().lossyScale());
    }
    e.transform->SetPositionAndRotation(pos, rot);
}

void WriteBack() {
    State& s = S();
    std::vector<Entry*> order;
    for (Entry* e : s.BodyEntries())
        if (e->kind == Kind::Body && ((e->motion() == Motion::Dynamic && e->rigid()->isActive()) || e->moved)) order.push_back(e);
    std::vector<std::pair<int, Entry*>> byDepth;
    byDepth.reserve(order.size());
    for (Entry* e : order) byDepth.emplace_back(Depth(e->transform), e);
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = byDepth[i].second;
    s.inWriteBack = true;
    for (Entry* e : order) {
        e->moved = false;
        if (!e->body->alive()) continue;
        s.writingBack = e;
        WritePose(*e);
    }
    while (!s.restore.empty()) {
        Entry* e = s.restore.back();
        s.restore.pop_back();
        s.writingBack = e;
        WritePose(*e);
    }
    s.writingBack = nullptr;
    s.inWriteBack = false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Physics

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(const Vector3& g) {
    State& s = S();
    s.gravity = g;
    if (!s.world) return;
    s.world->setGravity(Bt(g));
    for (auto& [key, e] : s.entries)
        if (btRigidBody* rb = e->rigid(); rb && !(rb->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
            rb->setGravity(Bt(g));
            rb->activate(true);
        }
}
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { LayerCollisionMatrix::SetIgnored(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !LayerCollisionMatrix::Collides(a, b); }

namespace {
void RaycastInto(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    Sync();
    out.clear();
    const Vector3 dir = direction.normalized();
    const float length = std::clamp(maxDistance, 0.0f, kMaxQueryDistance);
    if (length <= 0 || dir.sqrMagnitude() == 0) return;
    AllRays cb(out);
    cb.mask = layerMask;
    cb.q = q;
    cb.length = length;
    cb.from = Bt(origin);
    cb.to = Bt(origin + dir * length);
    BulletWorld().rayTest(cb.from, cb.to, cb);
    SortHits(out);
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    RaycastInto(origin, direction, maxDistance, layerMask, q, out);
    return out;
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    auto& hits = Scratch().hits;
    RaycastInto(origin, direction, maxDistance, layerMask, q, hits);
    return First(hits, hit);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    auto& hits = Scratch().hits;
    RaycastInto(origin, direction, maxDistance, layerMask, q, hits);
    return Fill(hits, results);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    btSphereShape shape(std::max(radius, 0.0f));
    return Sweep(shape, origin, Quaternion::identity, direction, maxDistance, layerMask, q);
}
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    btSphereShape shape(std::max(radius, 0.0f));
    auto& hits = Scratch().hits;
    SweepInto(shape, origin, Quaternion::identity, direction, maxDistance, layerMask, q, hits);
    return First(hits, hit);
}
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    btSphereShape shape(std::max(radius, 0.0f));
    auto& hits = Scratch().hits;
    SweepInto(shape, origin, Quaternion::identity, direction, maxDistance, layerMask, q, hits);
    return Fill(hits, results);
}
std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    btBoxShape shape(Bt(Abs(halfExtents)));
    shape.setMargin(0);
    return Sweep(shape, center, orientation, direction, maxDistance, layerMask, q);
}
bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    btBoxShape shape(Bt(Abs(halfExtents)));
    shape.setMargin(0);
    auto& hits = Scratch().hits;
    SweepInto(shape, center, orientation, direction, maxDistance, layerMask, q, hits);
    return First(hits, hit);
}
int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    btBoxShape shape(Bt(Abs(halfExtents)));
    shape.setMargin(0);
    auto& hits = Scratch().hits;
    SweepInto(shape, center, orientation, direction, maxDistance, layerMask, q, hits);
    return Fill(hits, results);
}
std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction,
                                                float maxDistance, int layerMask, QueryTriggerInteraction q) {
    auto [pose, shape] = CapsuleBetween(p1, p2, std::max(radius, 0.0f));
    return Sweep(*shape, En(pose.getOrigin()), En(pose.getRotation()), direction, maxDistance, layerMask, q);
}
bool Physics::CapsuleCast(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return First(CapsuleCastAll(p1, p2, radius, direction, maxDistance, layerMask, q), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    btSphereShape shape(std::max(radius, 0.0f));
    return Colliders(Overlap(shape, Pose(position, Quaternion::identity), layerMask, q));
}
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
    btSphereShape shape(std::max(radius, 0.0f));
    auto& found = Scratch().overlap;
    OverlapInto(shape, Pose(position, Quaternion::identity), layerMask, q, found);
    const std::size_t n = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = found[i].first;
    return static_cast<int>(n);
}
std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    btBoxShape shape(Bt(Abs(halfExtents)));
    shape.setMargin(0);
    return Colliders(Overlap(shape, Pose(center, orientation), layerMask, q));
}
std::vector<Collider*> Physics::OverlapCapsule(const Vector3& p1, const Vector3& p2, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
    auto [pose, shape] = CapsuleBetween(p1, p2, std::max(radius, 0.0f));
    return Colliders(Overlap(*shape, pose, layerMask, q));
}
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

void Physics::Simulate(float seconds) {
    State& s = S();
    if (s.stepping) {
        Log::Error("Physics::Simulate was called from a physics callback; the call is ignored.");
        return;
    }
    if (!(seconds > 0)) return;
    Sync();
    if (s.entries.empty() && s.pairs.empty()) return;
    s.stepping = true;
    ApplyMoves();
    for (Entry* e : s.BodyEntries()) {  // static entries neither sweep nor get carried
        e->before = e->object->getWorldTransform();
        e->carried = false;
    }
    s.triggerTouches.clear();
    s.world->stepSimulation(seconds, 1, seconds);
    WriteBack();
    PairList now = std::move(s.spare);
    TouchingPairs(now);
    SweptTriggers(now);
    SortPairs(now);
    // Pairs that ended are moved out of the old set; the others are found again by key when their
    // turn comes (a callback before may have ended them).
    struct Event {
        PairKey key;
        Phase phase;
        int ended = -1;  // index into `ended`
    };
    static std::vector<Event> events;  // Simulate is not re-entered
    std::vector<Pair> ended;
    events.clear();
    auto old = s.pairs.begin();
    auto cur = now.begin();
    auto end = [&](PairList::iterator it) {
        events.push_back({it->first, Phase::Exit, static_cast<int>(ended.size())});
        ended.push_back(std::move(it->second));
    };
    while (old != s.pairs.end() || cur != now.end()) {
        if (cur == now.end() || (old != s.pairs.end() && old->first < cur->first)) {
            end(old);
            ++old;
        } else if (old == s.pairs.end() || cur->first < old->first) {
            events.push_back({cur->first, Phase::Enter});
            ++cur;
        } else {
            // A pair that changed between trigger and collision ends and starts again.
            if (old->second.trigger != cur->second.trigger) {
                end(old);
                events.push_back({cur->first, Phase::Enter});
            } else {
                events.push_back({cur->first, Phase::Stay});
            }
            ++old;
            ++cur;
        }
    }
    std::swap(s.pairs, now);
    now.clear();
    s.spare = std::move(now);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event ev = events[i];
        if (ev.ended >= 0) {
            Dispatch(ended[static_cast<std::size_t>(ev.ended)], ev.phase);
        } else if (auto it = FindPair(s.pairs, ev.key); it != s.pairs.end()) {
            Dispatch(it->second, ev.phase);
        }
    }
    s.stepping = false;
}

std::uint64_t Physics::StateHash() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (auto& [key, e] : S().entries) {
        btRigidBody* rb = e->rigid();
        if (!rb) continue;
        const btTransform& t = rb->getWorldTransform();
        const btQuaternion q = t.getRotation();
        const float v[7] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()};
        mix(v, sizeof v);
    }
    return h;
}

void Physics::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    Transform::SetWriteListener(&OnTransformWrite);
    FrameHooks::Main().AddHook(FramePhase::FixedStep, "Physics", [] { Simulate(Time::fixedDelta()); });
    SceneManager::Main().AddBuildCheck("Physics shapes", &Physics::CheckScene);
}

bool Physics::Installed() { return S().installed; }

Result<void> Physics::CheckScene(Scene& scene, const std::string& label) {
    std::vector<GameObject*> stack(scene.GetRootGameObjects().rbegin(), scene.GetRootGameObjects().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& comp : o->components()) {
            const auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c) continue;
            std::string problem = c->ShapeProblem();
            if (problem.empty()) problem = ProblemOnBody(*c, c->GetComponentInParent<Rigidbody>());
            if (!problem.empty()) return Error{label + ": " + Where(*c) + ": " + problem};
        }
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return {};
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Internal interface

namespace PhysicsInternal {

void ColliderOn(Collider& c) {
    State& s = S();
    s.colliders[c.InstanceId()] = &c;
    s.registered.insert(&c);
    s.regroup = true;
}

void ColliderOff(Collider& c) {
    State& s = S();
    s.colliders.erase(c.InstanceId());
    s.registered.erase(&c);
    s.receiverMemo.erase(&c);
    s.refused.erase(c.InstanceId());
    std::erase_if(s.pairs, [&c](const auto& e) { return e.second.a == &c || e.second.b == &c; });
    if (auto it = s.entryOfCollider.find(&c); it != s.entryOfCollider.end()) {
        // Out of Bullet at once (the entry must not outlive the collider); a body keeps its
        // velocities for the rebuild.
        Entry& e = *it->second;
        if (btRigidBody* rb = e.rigid()) e.body->KeepVelocities(En(rb->getLinearVelocity()), En(rb->getAngularVelocity()));
        const std::uint64_t key = e.key;
        Remove(e);
        s.entries.erase(key);
        ++s.entriesVersion;
    }
    s.regroup = true;
}

void BodyOn(Rigidbody& b) {
    S().bodies[b.InstanceId()] = &b;
    S().regroup = true;
}

void BodyOff(Rigidbody& b) {
    State& s = S();
    if (auto it = s.entryOfBody.find(&b); it != s.entryOfBody.end()) {
        Entry& e = *it->second;
        const std::uint64_t key = e.key;
        Remove(e);
        s.entries.erase(key);
        ++s.entriesVersion;
    }
    // Its followers leave too; they come back as static triggers.
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        if (it->second->body == &b) {
            Remove(*it->second);
            it = s.entries.erase(it);
            ++s.entriesVersion;
        } else {
            ++it;
        }
    }
    s.bodies.erase(b.InstanceId());
    s.regroup = true;
}

void ShapeChanged(Collider& c) {
    State& s = S();
    s.refused.erase(c.InstanceId());
    if (!s.colliders.count(c.InstanceId())) return;
    auto it = s.entryOfCollider.find(&c);
    // A new size or centre keeps the grouping: only its entry is rebuilt. A collider refused
    // before, refused now, or that became or stopped being a trigger is grouped again.
    if (it != s.entryOfCollider.end() && it->second->trigger == c.isTrigger() && c.ShapeProblem().empty())
        s.rebuild.insert(it->second->key);
    else
        s.regroup = true;
}

void BodyChanged(Rigidbody& b, bool zeroVelocities) {
    State& s = S();
    auto it = s.entryOfBody.find(&b);
    if (it == s.entryOfBody.end()) return;
    // Remove, change, re-add: Bullet reads mass and flags when a body enters the world.
    Entry& e = *it->second;
    btRigidBody* rb = e.rigid();
    s.world->removeRigidBody(rb);
    ApplyBodySettings(e);
    if (zeroVelocities) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        rb->clearForces();
    }
    AddToWorld(e);
}

bool SetKinematic(Rigidbody& b, bool kinematic) {
    State& s = S();
    if (!kinematic) {
        for (auto& [id, c] : s.colliders)
            if (c->alive() && NearestBody(*c) == &b && dynamic_cast<MeshCollider*>(c)) {
                Log::Error("Physics: " + Where(b) + ": a mesh collider is static only, so the body on '" + b.gameObject().name() +
                           "' stays kinematic");
                return false;
            }
    }
    return true;
}

bool Velocities(const Rigidbody& b, Vector3& linear, Vector3& angular) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    linear = En(it->second->rigid()->getLinearVelocity());
    angular = En(it->second->rigid()->getAngularVelocity());
    return true;
}

bool SetVelocities(Rigidbody& b, const Vector3* linear, const Vector3* angular) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    btRigidBody* rb = it->second->rigid();
    if (linear) rb->setLinearVelocity(Bt(*linear));
    if (angular) rb->setAngularVelocity(Bt(*angular));
    rb->activate(true);
    return true;
}

bool AddForce(Rigidbody& b, const Vector3& v, ForceMode mode, bool torque) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    btRigidBody* rb = it->second->rigid();
    if (b.isKinematic()) return true;
    const btVector3 f = Bt(v);
    const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
    if (!torque) {
        switch (mode) {
            case ForceMode::Force: rb->applyCentralForce(f); break;
            case ForceMode::Acceleration: rb->applyCentralForce(f * mass); break;
            case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
            case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor()); break;
        }
    } else {
        switch (mode) {
            case ForceMode::Force: rb->applyTorque(f); break;
            case ForceMode::Acceleration: rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * f); break;
            case ForceMode::Impulse: rb->applyTorqueImpulse(f); break;
            case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + f * rb->getAngularFactor()); break;
        }
    }
    rb->activate(true);
    return true;
}

bool Pose(const Rigidbody& b, Vector3& position, Quaternion& rotation) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    const btTransform& t = it->second->rigid()->getWorldTransform();
    position = En(t.getOrigin());
    rotation = En(t.getRotation());
    return true;
}

bool Sleeping(const Rigidbody& b, bool& sleeping) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    sleeping = it->second->rigid()->getActivationState() == ISLAND_SLEEPING;
    return true;
}

bool SetSleeping(Rigidbody& b, bool sleeping) {
    auto it = S().entryOfBody.find(&b);
    if (it == S().entryOfBody.end()) return false;
    btRigidBody* rb = it->second->rigid();
    if (b.isKinematic()) return true;
    if (sleeping) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    } else {
        rb->activate(true);
    }
    return true;
}

Rigidbody* AttachedBody(const Collider& c) {
    // The grouping holds it while no regroup is pending.
    State& s = S();
    if (!s.regroup)
        if (auto it = s.entryOfCollider.find(&c); it != s.entryOfCollider.end()) return it->second->body;
    return NearestBody(c);
}

}  // namespace PhysicsInternal

}  // namespace Engine
