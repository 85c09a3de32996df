#include "engine/render/WorldSpace.h"

namespace Engine {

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
}  // namespace

Vector3 WorldPosition(const Transform& t) { return Compose(t).position; }
Quaternion WorldRotation(const Transform& t) { return Compose(t).rotation; }
Vector3 LossyScale(const Transform& t) { return Compose(t).scale; }
void SetWorldPosition(Transform& t, const Vector3& world) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(world);
        return;
    }
    const Placement p = Compose(*parent);
    const Vector3 local = Quaternion::Inverse(p.rotation) * (world - p.position);
    Vector3 out = t.localPosition();
    if (p.scale.x != 0) out.x = local.x / p.scale.x;
    if (p.scale.y != 0) out.y = local.y / p.scale.y;
    if (p.scale.z != 0) out.z = local.z / p.scale.z;
    t.SetLocalPosition(out);
}

Vector3 WorldForward(const Transform& t) { return WorldRotation(t) * Vector3::forward; }
Vector3 WorldUp(const Transform& t) { return WorldRotation(t) * Vector3::up; }
Vector3 WorldRight(const Transform& t) { return WorldRotation(t) * Vector3::right; }

}  // namespace Engine
