#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
bool BadSize(float v) { return !(v >= 0) || !std::isfinite(v); }

std::string CenterProblem(const Vector3& c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return "the center is not finite";
    return {};
}
}  // namespace

Collider::~Collider() { PhysicsInternal::ColliderOff(*this); }

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsInternal::AttachedBody(*this); }

void Collider::ShapeChanged() { PhysicsInternal::ShapeChanged(*this); }
void Collider::OnActivated() { PhysicsInternal::ColliderOn(*this); }
void Collider::OnDeactivated() { PhysicsInternal::ColliderOff(*this); }
void Collider::OnDestroyed() { PhysicsInternal::ColliderOff(*this); }

void Collider::DeclareFields(Serial::TableBuilder<Collider>& t) {
    t.Private("isTrigger", &Collider::isTrigger_).Private("center", &Collider::center_);
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}
std::string BoxCollider::ShapeProblem() const {
    if (BadSize(size_.x) || BadSize(size_.y) || BadSize(size_.z)) return "the size " + size_.ToString() + " is negative or not finite";
    return CenterProblem(center());
}
void BoxCollider::DeclareFields(Serial::TableBuilder<BoxCollider>& t) {
    t.Base<Collider>().Private("size", &BoxCollider::size_);
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
std::string SphereCollider::ShapeProblem() const {
    if (BadSize(radius_)) return "the radius " + std::to_string(radius_) + " is negative or not finite";
    return CenterProblem(center());
}
void SphereCollider::DeclareFields(Serial::TableBuilder<SphereCollider>& t) {
    t.Base<Collider>().Private("radius", &SphereCollider::radius_);
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Direction d) {
    direction_ = d;
    ShapeChanged();
}
std::string CapsuleCollider::ShapeProblem() const {
    if (BadSize(radius_)) return "the radius " + std::to_string(radius_) + " is negative or not finite";
    if (BadSize(height_)) return "the height " + std::to_string(height_) + " is negative or not finite";
    return CenterProblem(center());
}
void CapsuleCollider::DeclareFields(Serial::TableBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Private("radius", &CapsuleCollider::radius_)
        .Private("height", &CapsuleCollider::height_)
        .Private("direction", &CapsuleCollider::direction_);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = mesh ? Asset<Mesh>(std::move(mesh), "") : Asset<Mesh>();
    ShapeChanged();
}
std::string MeshCollider::ShapeProblem() const {
    if (!sharedMesh_) return "no mesh";
    if (std::string p = sharedMesh_->Problem(); !p.empty()) return p;
    return CenterProblem(center());
}
void MeshCollider::DeclareFields(Serial::TableBuilder<MeshCollider>& t) {
    t.Base<Collider>().Private("sharedMesh", &MeshCollider::sharedMesh_);
}

}  // namespace Engine
