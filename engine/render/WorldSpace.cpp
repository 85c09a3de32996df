#include "engine/render/WorldSpace.h"

namespace Engine {

Vector3 WorldPosition(const Transform& t) { return t.position(); }
Quaternion WorldRotation(const Transform& t) { return t.rotation(); }
Vector3 LossyScale(const Transform& t) { return t.lossyScale(); }
void SetWorldPosition(Transform& t, const Vector3& world) { t.SetPosition(world); }
Vector3 WorldForward(const Transform& t) { return t.forward(); }
Vector3 WorldUp(const Transform& t) { return t.up(); }
Vector3 WorldRight(const Transform& t) { return t.right(); }

}  // namespace Engine
