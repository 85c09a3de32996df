#pragma once
// Instantiate: a copy of a template or a live object's tree. The source is written through the
// field tables (scene profile; before-write hooks run) and a new tree is read from that (after-read
// hooks run). References inside the copied tree point to the copy; references outside it are kept.
// The copy joins the parent's scene, else the active one, and its lifecycle runs as one batch
// (OnCreate/OnActivated sorted as any batch; OnStart before the next Tick). Under a template
// parent the copy is a template too. The root of the copy is named "<name>(Clone)".
// Returns null (with an error logged) when the source is dead or cannot be copied.
#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"

namespace Engine {

GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
inline GameObject* Instantiate(const Asset<GameObject>& source, Transform* parent = nullptr) {
    return source ? Instantiate(*source, parent) : nullptr;
}
// The copy placed at a world position and rotation (under `parent` when given) before its
// lifecycle batch runs, so its OnCreate already sees the pose.
GameObject* Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const Asset<GameObject>& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return source ? Instantiate(*source, position, rotation, parent) : nullptr;
}

namespace detail {
// The copy's component at the position of `component` in its tree.
Component* InstantiateComponent(const Component& component, Transform* parent);
}

// Copies the component's object (and its children) and returns the copy's T.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>);
    return dynamic_cast<T*>(detail::InstantiateComponent(component, parent));
}
template <class T>
T* Instantiate(const Asset<T>& source, Transform* parent = nullptr) {
    return source ? Instantiate<T>(*source, parent) : nullptr;
}

}  // namespace Engine
