/*
 * Reports changes in a collider's shape or activity to the physics side and computes its world
 * bounds. The setters store values unchecked and call ShapeChanged; ShapeProblem later returns the
 * first reason why the shape cannot be built, with the shape's own values tested before the
 * center. Each DeclareFields lists the private members by name, and the derived ones start from
 * the Collider fields.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
// Negative values and NaN fail v >= 0; positive infinity passes it and is caught by isfinite. Zero
// is accepted.
bool BadSize(float v) { return !(v >= 0) || !std::isfinite(v); }

std::string CenterProblem(const Vector3& c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return "the center is not finite";
    return {};
}
}  // namespace

// By now the derived part is already destroyed, so ColliderOff must not rely on it here. It may
// also have run before, from OnDeactivated or OnDestroyed, and has to accept a repeat.
Collider::~Collider() { PhysicsInternal::ColliderOff(*this); }

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (c.Equals(center_)) return;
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
    if (s.Equals(size_)) return;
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
    if (r == radius_) return;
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
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Direction d) {
    if (d == direction_) return;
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
    // A null mesh leaves an empty asset, which ShapeProblem reports as "no mesh". There is no
    // equality test, so setting the same mesh again still signals a change, for instance after its
    // vertices were edited.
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

#include <algorithm>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Takes points that enclose the shape to world space (scale, rotate, then translate) and returns
// the axis-aligned box around them as center and half extents. For a rotated capsule the points
// are box corners, so the result can be larger than the tightest fit.
Bounds Collider::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const Quaternion rot = t.rotation();
    const Vector3 origin = t.position();
    // Points of the shape in the collider's space, before scale: a mesh's vertices, else the
    // eight corners of the box around the shape (no allocation: culling reads this every frame).
    const std::vector<Vector3>* vertices = nullptr;
    Vector3 half;
    if (const auto* box = dynamic_cast<const BoxCollider*>(this)) {
        half = box->size() * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
        // A sphere stays a sphere under uneven scale, using the largest absolute factor: radius
        // 0.5 with scale (1, -3, 2) gives 1.5. The center keeps the signed scale, so a mirrored
        // object moves it to the other side.
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        return {origin + rot * Vector3::Scale(center(), scale), {r, r, r}};
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
        const float r = capsule->radius();
        // The half height is never below the radius: radius 0.5 with height 0.6 gives 0.5, not
        // 0.3.
        const float h = std::max(capsule->height() * 0.5f, r);
        // The Direction value is used as an offset from half.x to pick the long axis, so X, Y and
        // Z must stay 0, 1 and 2.
        half = {r, r, r};
        (&half.x)[static_cast<int>(capsule->direction())] = h;
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(this)) {
        if (mesh->sharedMesh() && !mesh->sharedMesh()->vertices.empty()) vertices = &mesh->sharedMesh()->vertices;
    }
    Vector3 corners[8];
    // The bits of i choose the signs: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[i] = center() + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    const Vector3* first = vertices ? vertices->data() : corners;
    const std::size_t count = vertices ? vertices->size() : 8;
    // Starting inside out lets the first point set both ends; there is at least one, as an empty
    // mesh falls back to the corners.
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, hi = lo * -1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 w = origin + rot * Vector3::Scale(first[i], scale);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace Engine
