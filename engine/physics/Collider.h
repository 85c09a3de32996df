#pragma once
// Colliders: box, sphere, capsule and static triangle mesh. A collider takes part in the
// simulation while it is enabled on an object active in the hierarchy. Its attached body is the
// nearest Rigidbody on its object or above it; without one it is static. The non-trigger
// colliders of a body form its shape (a compound when there are several or offsets); the
// collider's object layer decides, through the collision matrix, what it meets.
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"

#include "engine/math/Vector3.h"
#include "engine/physics/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the collider's own space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    // The nearest live Rigidbody on this object or above it (null: static).
    Rigidbody* attachedRigidbody() const;
    // "" when the shape can be built, else why not (negative sizes, a bad mesh).
    virtual std::string ShapeProblem() const { return {}; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    static void DeclareFields(Serial::TableBuilder<Collider>& t);

protected:
    // The shape changed: the physics world rebuilds it before its next query or step.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    Vector3 center_;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);
    std::string ShapeProblem() const override;
    static void DeclareFields(Serial::TableBuilder<BoxCollider>& t);

private:
    Vector3 size_ = Vector3::one;
};

class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    float radius() const { return radius_; }
    void SetRadius(float r);
    std::string ShapeProblem() const override;
    static void DeclareFields(Serial::TableBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    enum class Direction { X = 0, Y = 1, Z = 2 };
    float radius() const { return radius_; }
    void SetRadius(float r);
    // End to end, caps included (at least 2 * radius in effect).
    float height() const { return height_; }
    void SetHeight(float h);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    std::string ShapeProblem() const override;
    static void DeclareFields(Serial::TableBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

// Static triangle meshes only: on a dynamic body the collider is refused (a scene with one fails
// to load); a kinematic body may carry one.
class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    const Asset<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    std::string ShapeProblem() const override;
    static void DeclareFields(Serial::TableBuilder<MeshCollider>& t);

private:
    Asset<Mesh> sharedMesh_;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::CapsuleCollider::Direction, "Direction", {Engine::CapsuleCollider::Direction::X, "X"},
                  {Engine::CapsuleCollider::Direction::Y, "Y"}, {Engine::CapsuleCollider::Direction::Z, "Z"})
