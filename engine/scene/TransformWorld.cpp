// World placement of a Transform and its write listener.
#include "engine/core/ProcessState.h"
#include "engine/scene/Transform.h"

namespace Engine {

Transform::WriteListener Transform::writeListener_ = nullptr;

void Transform::SetWriteListener(WriteListener listener) {
    static const bool registered = [] {
        ProcessState::Register("Engine.Transform.writeListener", [] { writeListener_ = nullptr; });
        return true;
    }();
    (void)registered;
    writeListener_ = listener;
}

namespace {
struct Placement {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
};

Placement Compose(const Transform& t) {
    Placement local{t.localPosition(), t.localRotation(), t.localScale()};
    const Transform* parent = t.parent();
    if (!parent) return local;
    const Placement p = Compose(*parent);
    Placement out;
    out.position = p.position + p.rotation * Vector3::Scale(p.scale, local.position);
    out.rotation = p.rotation * local.rotation;
    out.scale = Vector3::Scale(p.scale, local.scale);
    return out;
}

Vector3 LocalPositionFor(const Transform& t, const Vector3& world) {
    const Transform* parent = t.parent();
    if (!parent) return world;
    const Placement p = Compose(*parent);
    const Vector3 local = Quaternion::Inverse(p.rotation) * (world - p.position);
    Vector3 out = t.localPosition();
    if (p.scale.x != 0) out.x = local.x / p.scale.x;
    if (p.scale.y != 0) out.y = local.y / p.scale.y;
    if (p.scale.z != 0) out.z = local.z / p.scale.z;
    return out;
}

Quaternion LocalRotationFor(const Transform& t, const Quaternion& world) {
    const Transform* parent = t.parent();
    return parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}
}  // namespace

Vector3 Transform::position() const { return Compose(*this).position; }
Quaternion Transform::rotation() const { return Compose(*this).rotation; }
Vector3 Transform::lossyScale() const { return Compose(*this).scale; }

void Transform::SetPosition(const Vector3& world) { SetLocalPosition(LocalPositionFor(*this, world)); }
void Transform::SetRotation(const Quaternion& world) { SetLocalRotation(LocalRotationFor(*this, world)); }

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation) {
    localPosition_ = LocalPositionFor(*this, world);
    localRotation_ = LocalRotationFor(*this, rotation);
    if (layoutPosition_ && changedHook_) changedHook_(*this, Change::Position);
    Written(TransformWrite::Placement);
}

}  // namespace Engine
