/*
 * Keeps a body's settings in fields and reports changes to PhysicsInternal, which answers for the
 * simulated body. Velocity and pose getters ask the simulation first and fall back to the stored
 * velocity or the Transform when it gives no answer. Activation switches the body on;
 * deactivation, destruction and the destructor switch it off. The codec stores constraint flags as
 * names in scene files and as a number elsewhere.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine::Serial {

// Constraints in scene files: a list of flag names, e.g. ["FreezeRotationX", "FreezeRotationZ"].
template <>
struct Codec<RigidbodyConstraints, void> {
    // A combined value is split into single axes: FreezePosition (14) is written as the X, Y and Z
    // position names, and None as an empty list. Read must branch on the profile in the same way.
    static Json Write(RigidbodyConstraints v, WriteContext& ctx) {
        if (ctx.profile != Profile::Scene) return static_cast<std::uint32_t>(v);
        Json out = Json::array();
        for (auto flag : {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                          RigidbodyConstraints::FreezePositionZ, RigidbodyConstraints::FreezeRotationX,
                          RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ})
            if (HasFlag(v, flag)) out.push_back(EnumToString(flag));
        return out;
    }
    static bool Read(RigidbodyConstraints& v, const Json& in, ReadContext& ctx) {
        if (ctx.profile != Profile::Scene) {
            std::uint32_t raw = 0;
            if (!Codec<std::uint32_t>::Read(raw, in, ctx)) return false;
            // 126 is the sum of the six axis flags (2 + 4 + 8 + 16 + 32 + 64), so other bits are
            // dropped: 131 becomes 2.
            v = static_cast<RigidbodyConstraints>(raw & 126u);
            return true;
        }
        if (!in.is_array()) return ctx.Fail("expected a list of RigidbodyConstraints names");
        // Collected in a local so that a bad entry leaves v untouched. Repeated names are harmless
        // because flags are ORed; an empty list gives None.
        RigidbodyConstraints out = RigidbodyConstraints::None;
        for (const Json& e : in) {
            RigidbodyConstraints one{};
            if (!ReadName(one, e, ctx)) return false;
            out = out | one;
        }
        v = out;
        return true;
    }
    static bool ReadName(RigidbodyConstraints& v, const Json& in, ReadContext& ctx) {
        if (!in.is_string()) return ctx.Fail("expected a RigidbodyConstraints name");
        auto e = EnumFromString<RigidbodyConstraints>(in.get<std::string>());
        if (!e) return ctx.Fail("'" + in.get<std::string>() + "' is not a member of RigidbodyConstraints");
        v = *e;
        return true;
    }
};

}  // namespace Engine::Serial

namespace Engine {

// OnDeactivated and OnDestroyed make the same call, so BodyOff must tolerate being reached more
// than once for one body.
Rigidbody::~Rigidbody() { PhysicsInternal::BodyOff(*this); }

void Rigidbody::SetMass(float m) {
    mass_ = m;
    PhysicsInternal::BodyChanged(*this);
}
void Rigidbody::SetDrag(float d) {
    drag_ = d;
    PhysicsInternal::BodyChanged(*this);
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    PhysicsInternal::BodyChanged(*this);
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    PhysicsInternal::BodyChanged(*this);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Asked before anything is stored, so a refusal leaves the flag and the velocities as they
    // were.
    if (!PhysicsInternal::SetKinematic(*this, kinematic)) return;
    isKinematic_ = kinematic;
    velocity_ = angularVelocity_ = Vector3::zero;
    PhysicsInternal::BodyChanged(*this, true);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    PhysicsInternal::BodyChanged(*this);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) { detection_ = m; }

Vector3 Rigidbody::velocity() const {
    Vector3 v, w;
    return PhysicsInternal::Velocities(*this, v, w) ? v : velocity_;
}
// The field is written only when the simulation does not take the value, so it can be stale while
// the body is simulated; read through velocity() instead.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!PhysicsInternal::SetVelocities(*this, &v, nullptr)) velocity_ = v;
}
Vector3 Rigidbody::angularVelocity() const {
    Vector3 v, w;
    return PhysicsInternal::Velocities(*this, v, w) ? w : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!PhysicsInternal::SetVelocities(*this, nullptr, &w)) angularVelocity_ = w;
}
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { PhysicsInternal::AddForce(*this, force, mode, false); }
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { PhysicsInternal::AddForce(*this, torque, mode, true); }

Vector3 Rigidbody::position() const {
    Vector3 p;
    Quaternion q;
    return PhysicsInternal::Pose(*this, p, q) ? p : transform().position();
}
Quaternion Rigidbody::rotation() const {
    Vector3 p;
    Quaternion q;
    return PhysicsInternal::Pose(*this, p, q) ? q : transform().rotation();
}
// Only records the target: a second call before the pending moves are cleared replaces the first.
void Rigidbody::MovePosition(const Vector3& position) { movePosition_ = position; }
void Rigidbody::MoveRotation(const Quaternion& rotation) { moveRotation_ = rotation; }

bool Rigidbody::IsSleeping() const {
    bool sleeping = false;
    return PhysicsInternal::Sleeping(*this, sleeping) && sleeping;
}
void Rigidbody::Sleep() { PhysicsInternal::SetSleeping(*this, true); }
void Rigidbody::WakeUp() { PhysicsInternal::SetSleeping(*this, false); }

void Rigidbody::OnActivated() { PhysicsInternal::BodyOn(*this); }
void Rigidbody::OnDeactivated() { PhysicsInternal::BodyOff(*this); }
void Rigidbody::OnDestroyed() { PhysicsInternal::BodyOff(*this); }

// Velocities and pending moves are not in this table. The codec specialization for constraints
// must stay declared ahead of any use that would instantiate it.
void Rigidbody::DeclareFields(Serial::TableBuilder<Rigidbody>& t) {
    t.Private("mass", &Rigidbody::mass_)
        .Private("drag", &Rigidbody::drag_)
        .Private("angularDrag", &Rigidbody::angularDrag_)
        .Private("useGravity", &Rigidbody::useGravity_)
        .Private("isKinematic", &Rigidbody::isKinematic_)
        .Private("constraints", &Rigidbody::constraints_)
        .Private("collisionDetectionMode", &Rigidbody::detection_);
}

}  // namespace Engine
