#pragma once
// World placement of a transform (shorthands over Transform's world accessors):
// position = parent position + parent rotation * (parent scale ⊙ local position). Scale is
// composed per axis (no skew), as a lossy scale.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace Engine {

Vector3 WorldPosition(const Transform& t);
Quaternion WorldRotation(const Transform& t);
Vector3 LossyScale(const Transform& t);
// Moves the transform so that its world position is `world` (through its local position; a zero
// parent scale axis keeps that local coordinate).
void SetWorldPosition(Transform& t, const Vector3& world);
// The transform's +Z, +Y and +X axes in world space.
Vector3 WorldForward(const Transform& t);
Vector3 WorldUp(const Transform& t);
Vector3 WorldRight(const Transform& t);

}  // namespace Engine
