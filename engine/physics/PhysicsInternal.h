#pragma once
// What Collider and Rigidbody ask of the physics world (engine/physics/PhysicsWorld.cpp, the only
// place that sees Bullet). Main thread only.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
class Collider;
}

namespace Engine::PhysicsInternal {

// A collider or body joins or leaves the world (its pairs leave without an exit).
void ColliderOn(Collider& c);
void ColliderOff(Collider& c);
void BodyOn(Rigidbody& b);
void BodyOff(Rigidbody& b);
// A shape or a body setting changed: rebuilt before the next query or step.
void ShapeChanged(Collider& c);
void BodyChanged(Rigidbody& b, bool zeroVelocities = false);
// False when the switch is refused (a mesh collider on the body); the body is then unchanged.
bool SetKinematic(Rigidbody& b, bool kinematic);

// False when the body is not in the world.
bool Velocities(const Rigidbody& b, Vector3& linear, Vector3& angular);
bool SetVelocities(Rigidbody& b, const Vector3* linear, const Vector3* angular);
bool AddForce(Rigidbody& b, const Vector3& v, ForceMode mode, bool torque);
bool Pose(const Rigidbody& b, Vector3& position, Quaternion& rotation);
bool Sleeping(const Rigidbody& b, bool& sleeping);
bool SetSleeping(Rigidbody& b, bool sleeping);
// The body a collider is attached to in the world (the nearest live Rigidbody above it).
Rigidbody* AttachedBody(const Collider& c);

}  // namespace Engine::PhysicsInternal
