// World placement of a Transform and its write listener.
#include "engine/core/ProcessState.h"
#include "engine/scene/Transform.h"

#include <vector>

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

// Root first, one level at a time, so deep chains cost no stack; chains up to kInline deep
// cost no allocation either.
Placement Compose(const Transform& t) {
    constexpr std::size_t kInline = 32;
    const Transform* near[kInline];
    std::vector<const Transform*> far;
    std::size_t depth = 0;
    for (const Transform* x = &t; x; x = x->parent(), ++depth) {
        if (depth < kInline) {
            near[depth] = x;
            continue;
        }
        if (far.empty()) far.assign(near, near + kInline);
        far.push_back(x);
    }
    const Transform* const* chain = depth <= kInline ? near : far.data();
    const Transform& top = *chain[depth - 1];
    Placement out{top.localPosition(), top.localRotation(), top.localScale()};
    for (std::size_t i = depth - 1; i-- > 0;) {
        const Transform& c = *chain[i];
        Placement next;
        next.position = out.position + out.rotation * Vector3::Scale(out.scale, c.localPosition());
        next.rotation = out.rotation * c.localRotation();
        next.scale = Vector3::Scale(out.scale, c.localScale());
        out = next;
    }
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
