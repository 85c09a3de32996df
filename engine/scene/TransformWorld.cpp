// World placement of a Transform and its write listener.
#include "engine/core/ProcessState.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Engine {

Transform::WriteListener Transform::writeListener_ = nullptr;

// The reset hook is registered once, at the first call; later calls only swap the pointer. One
// listener is held at a time, and null turns the notifications off.
void Transform::SetWriteListener(WriteListener listener) {
    static const bool registered = [] {
        ProcessState::Register("Engine.Transform.writeListener", [] { writeListener_ = nullptr; });
        return true;
    }();
    (void)registered;
    writeListener_ = listener;
}

// Root first, one level at a time from the nearest placement still valid, so deep chains cost no
// stack; chains up to kInline deep cost no allocation either.
void Transform::ComposeWorld() const {
    constexpr std::size_t kInline = 32;
    const Transform* near[kInline];
    std::vector<const Transform*> far;
    std::size_t depth = 0;
    for (const Transform* x = this; x && !x->worldValid_; x = x->parent_, ++depth) {
        if (depth < kInline) {
            near[depth] = x;
            continue;
        }
        // The chain must be one contiguous array, so the 33rd stale transform first copies the 32
        // inline entries over; a chain of 33 then sits wholly in far.
        if (far.empty()) far.assign(near, near + kInline);
        far.push_back(x);
    }
    const Transform* const* chain = depth <= kInline ? near : far.data();
    // World() composes only when this transform is stale, so depth is at least 1 here. The parent
    // of the topmost stale entry is either still valid or null, when that entry is a root.
    const Transform* above = chain[depth - 1]->parent_;
    for (std::size_t i = depth; i-- > 0;) {
        const Transform& c = *chain[i];
        if (!above) {
            c.world_ = {c.localPosition_, c.localRotation_, c.localScale_};
        } else {
            const Placement& out = above->world_;
            // With a parent at (10, 0, 0), unrotated and scaled by 2, a local position of (1, 0,
            // 0) gives (12, 0, 0).
            c.world_.position = out.position + out.rotation * Vector3::Scale(out.scale, c.localPosition_);
            c.world_.rotation = out.rotation * c.localRotation_;
            c.world_.scale = Vector3::Scale(out.scale, c.localScale_);
        }
        c.worldValid_ = true;
        above = &c;
    }
}

void Transform::StaleBelow() {
    worldValid_ = false;
    if (children_.empty()) return;
    // Without recursion (hierarchies may be thousands deep); templates are built off the main
    // thread too, hence one scratch stack per thread.
    thread_local std::vector<Transform*> stack;
    stack.assign(children_.begin(), children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // A stale transform has only stale ones below it, so its subtree needs no visit.
        if (!t->worldValid_) continue;
        t->worldValid_ = false;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

namespace {
Vector3 LocalPositionFor(const Transform& t, const Vector3& world) {
    const Transform* parent = t.parent();
    if (!parent) return world;
    const Vector3 local = Quaternion::Inverse(parent->rotation()) * (world - parent->position());
    const Vector3 scale = parent->lossyScale();
    // Starts from the present local position, so an axis whose parent scale is 0 keeps its
    // coordinate instead of being divided by zero.
    Vector3 out = t.localPosition();
    if (scale.x != 0) out.x = local.x / scale.x;
    if (scale.y != 0) out.y = local.y / scale.y;
    if (scale.z != 0) out.z = local.z / scale.z;
    return out;
}

Quaternion LocalRotationFor(const Transform& t, const Quaternion& world) {
    const Transform* parent = t.parent();
    return parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}
}  // namespace

Vector3 Transform::position() const { return World().position; }
Quaternion Transform::rotation() const { return World().rotation; }
Vector3 Transform::lossyScale() const { return World().scale; }

void Transform::SetPosition(const Vector3& world) { SetLocalPosition(LocalPositionFor(*this, world)); }
void Transform::SetRotation(const Quaternion& world) { SetLocalRotation(LocalRotationFor(*this, world)); }

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation) {
    // The fields are written directly, not through the two setters, so the listener hears one
    // write. Moved comes before the hook and the listener, as both may read the world placement.
    localPosition_ = LocalPositionFor(*this, world);
    localRotation_ = LocalRotationFor(*this, rotation);
    Moved();
    if (layoutPosition_ && changedHook_) changedHook_(*this, Change::Position);
    Written(TransformWrite::Placement);
}

}  // namespace Engine
