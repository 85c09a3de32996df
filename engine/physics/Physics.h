#pragma once
// Physics over Bullet: one world, stepped once per fixed step (phase 6, after FixedTick and the
// fixed-mode tweens and animators), then trigger and collision callbacks, then the poses of
// dynamic bodies written back to their Transforms. Main thread only.
//
// Queries take a layer mask (against the collider's object layer) and a trigger rule. Hits are
// ordered by distance, then by the collider's instance id; a cast reports the colliders its shape
// touches at the start with distance 0 (normal against the direction); a full buffer keeps the
// nearest. Rays report what Bullet's ray test finds (meshes double-sided).
//
// Pairs and callbacks: after each step, the pairs in contact (narrow phase) are compared with
// the previous step's: Enter, Stay, Exit, in the order of the pairs' collider instance ids. Each
// side receives them on its collider's object and on its attached body's object. Triggers need a
// body on at least one side; collisions a dynamic body, or two kinematic ones (kinematic-static
// pairs are silent). A disabled, deactivated or destroyed collider leaves its pairs without an
// exit. Contact normals point from the other collider toward the receiver.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Result.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/serial/Layers.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class TypeRegistry;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider toward the receiver
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives: the other side.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its attached body (may be null)
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // the other's velocity minus the receiver's
    Vector3 impulse;           // total impulse on the receiver this step

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

class Physics {
public:
    static constexpr float kInfinity = 3.4028235e38f;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
    static constexpr int kAllLayers = -1;
    // Collision margin of every shape, and the gap within which two colliders count as touching.
    static constexpr float kMargin = 0.005f;
    static constexpr float kContactOffset = 0.01f;
    static constexpr float kFriction = 0.6f;
    static constexpr float kBounciness = 0.0f;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // What UseGlobal means for queries (default: triggers are hit).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // ---- rays ----
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- sweeps ----
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfinity,
                                  int layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::identity, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                              const Quaternion& orientation = Quaternion::identity,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                               std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::identity,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A capsule between the centres of its two caps.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction, float maxDistance = kInfinity,
                                                  int layerMask = kDefaultRaycastLayers,
                                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- overlaps: ordered by the distance from the query's centre to the collider's nearest
    // touched point, then by instance id ----
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                                 int layerMask = kAllLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- the simulation ----
    // One step of `seconds`: sync, one stepSimulation(seconds, 1, seconds), pairs and callbacks,
    // pose write-back. The frame loop's fixed-step hook calls it with the fixed delta.
    static void Simulate(float seconds);
    // FNV-1a over the positions and rotations of every body, in instance-id order.
    static std::uint64_t StateHash();
    // Installs the fixed-step hook, the transform listener and the scene-build check.
    static void Install();
    static bool Installed();
    // The scene-build check: every collider's shape is valid and no mesh collider sits on a
    // dynamic body.
    static Result<void> CheckScene(class Scene& scene, const std::string& label);

};

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::QueryTriggerInteraction, "QueryTriggerInteraction",
                  {Engine::QueryTriggerInteraction::UseGlobal, "UseGlobal"},
                  {Engine::QueryTriggerInteraction::Ignore, "Ignore"},
                  {Engine::QueryTriggerInteraction::Collide, "Collide"})
