#pragma once
// Transform: the component every game object has, holding its place in the hierarchy and its
// placement. Needs only Component; GameObject.h includes this header, never the other way.
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class TransformWrite { Placement, Parent };

// Transform: the hierarchy (parent, children in sibling order) and the object's placement.
class Transform : public Component {
public:
    static constexpr const char* kTypeName = "Transform";

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root();
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& other) const;
    // Moves this object under `parent` (null: to the root of its scene).
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Placement relative to the parent, as scene files give it.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
        if (layoutPosition_ && changedHook_) changedHook_(*this, Change::Position);
        Written(TransformWrite::Placement);
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Moved();
        Written(TransformWrite::Placement);
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
        if (layoutScale_ && changedHook_) changedHook_(*this, Change::Scale);
        Written(TransformWrite::Placement);
    }

    // One listener (the UI layout) told after every change of parent, and after position and
    // scale writes on a Transform whose placement a layout drives.
    enum class Change { Parent, Position, Scale };
    using ChangedHook = void (*)(Transform& changed, Change change);
    static void SetChangedHook(ChangedHook hook) { changedHook_ = hook; }
    void SetLayoutDriven(bool position, bool scale) {
        layoutPosition_ = position;
        layoutScale_ = scale;
    }
    bool layoutDrivesPosition() const { return layoutPosition_; }
    bool layoutDrivesScale() const { return layoutScale_; }

    // World placement, composed up the hierarchy: position = parent position + parent rotation *
    // (parent scale ⊙ local position); scale per axis (no skew), as a lossy scale. Kept until a
    // write to this transform or one above it (or a change of parent) makes it stale.
    Vector3 position() const;
    // Through the local position; a zero parent scale axis keeps that local coordinate.
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    // Both at once (one write notification).
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);
    Vector3 lossyScale() const;
    // The +Z, +Y and +X axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 right() const { return rotation() * Vector3::right; }

    // One process-wide listener hears every placement write and re-parenting, after the change
    // (physics keeps its bodies in step through it). The process reset clears it.
    using WriteListener = void (*)(Transform&, TransformWrite);
    static void SetWriteListener(WriteListener listener);

private:
    struct Placement {
        Vector3 position;
        Quaternion rotation = Quaternion::identity;
        Vector3 scale = Vector3::one;
    };
    // The world placement, composed again only where it is stale.
    const Placement& World() const {
        if (!worldValid_) ComposeWorld();
        return world_;
    }
    void ComposeWorld() const;
    // After any change of the local placement or of the parent, before anything else can read
    // it. A stale placement has stale ones all below it (composing one composes those above it
    // first), so the walk stops at stale transforms.
    void Moved() {
        if (worldValid_) StaleBelow();
    }
    void StaleBelow();
    void Written(TransformWrite what) {
        if (writeListener_) writeListener_(*this, what);
    }
    static WriteListener writeListener_;
    friend class World;
    friend class GameObject;
    friend class Scene;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int siblingIndex_ = 0;          // valid unless the list holding it is stale
    bool childrenStale_ = false;    // children's sibling indexes need renumbering
    bool childrenPrune_ = false;    // released children to drop at the end of the destroy pass
    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    bool layoutPosition_ = false;
    bool layoutScale_ = false;
    mutable bool worldValid_ = false;
    mutable Placement world_;
    static inline ChangedHook changedHook_ = nullptr;
};

}  // namespace Engine
