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
Vector3 WorldForward(const Transform& t) { return WorldRotation(t) * Vector3::forward; }
Vector3 WorldUp(const Transform& t) { return WorldRotation(t) * Vector3::up; }
Vector3 WorldRight(const Transform& t) { return WorldRotation(t) * Vector3::right; }

}  // namespace Engine
