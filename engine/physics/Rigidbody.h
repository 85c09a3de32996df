#pragma once
// Rigid bodies. A dynamic body is moved by the simulation and writes its pose back to its
// Transform after each step; a kinematic body follows its Transform (a write teleports it) or
// `MovePosition`/`MoveRotation`, which give it the velocity of the move for the step, so it
// pushes dynamic bodies. Switching kinematic <-> dynamic zeroes the velocities and keeps the
// body's contacts and triggers (no exit, no new enter).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetectionMode { Discrete, Continuous };

// Frozen axes, combined with |.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    // Remove, change, re-add: velocities zeroed, contacts and triggers kept. A dynamic body on a
    // mesh collider is refused with an error (it stays kinematic).
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    // Setting a velocity wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // The body's pose in the simulation (its Transform's after a sync).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body during the next step (kinematic: with the move's velocity).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    static void DeclareFields(Serial::TableBuilder<Rigidbody>& t);

    // Pending moves (read by the physics world).
    const std::optional<Vector3>& pendingMovePosition() const { return movePosition_; }
    const std::optional<Quaternion>& pendingMoveRotation() const { return moveRotation_; }
    void ClearPendingMoves() {
        movePosition_.reset();
        moveRotation_.reset();
    }
    // Velocities kept while the body is out of the world (it is rebuilt with them).
    void KeepVelocities(const Vector3& linear, const Vector3& angular) {
        velocity_ = linear;
        angularVelocity_ = angular;
    }

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    // Velocities while the body is not in the world.
    Vector3 velocity_, angularVelocity_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ForceMode, "ForceMode", {Engine::ForceMode::Force, "Force"},
                  {Engine::ForceMode::Acceleration, "Acceleration"}, {Engine::ForceMode::Impulse, "Impulse"},
                  {Engine::ForceMode::VelocityChange, "VelocityChange"})
ENGINE_ENUM_NAMES(Engine::CollisionDetectionMode, "CollisionDetectionMode",
                  {Engine::CollisionDetectionMode::Discrete, "Discrete"},
                  {Engine::CollisionDetectionMode::Continuous, "Continuous"})
ENGINE_ENUM_NAMES(Engine::RigidbodyConstraints, "RigidbodyConstraints", {Engine::RigidbodyConstraints::None, "None"},
                  {Engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {Engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {Engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {Engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {Engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {Engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {Engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {Engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {Engine::RigidbodyConstraints::FreezeAll, "FreezeAll"})
