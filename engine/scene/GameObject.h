#pragma once
// Game objects: name, tag, layer, active flag, a Transform and components. Objects are owned by
// their scene (or the persistent set); code holds Refs, never owning pointers. The header to
// include for code that uses objects, transforms and components together: it brings
// Transform.h, which brings Component.h.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Component;
class Transform;
class Scene;
struct TypeRecord;

class GameObject : public Object {
public:
    // A new object in the active scene (run-time creation: its lifecycle runs at once).
    static GameObject& Create(std::string name = "GameObject");
    // Counts components attached anywhere: a cache of what an object holds is good while it stays.
    static std::uint64_t AttachCount() { return attachCount_.load(std::memory_order_relaxed); }
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) layerChanges_.fetch_add(1, std::memory_order_relaxed);
        layer_ = layer;
    }
    // Counts layer changes anywhere: a list of objects by layer is good while it stays.
    static std::uint64_t LayerChanges() { return layerChanges_.load(std::memory_order_relaxed); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Synchronous: deactivation runs OnDeactivated and stops routines before it returns;
    // activation runs the batch of OnCreate/OnActivated at once.
    void SetActive(bool active);

    // A const object hands out its transform and components as const.
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // Template objects (prefabs, resources) are in no scene and get no lifecycle step.
    bool isTemplate() const { return template_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds a component made by a type record's factory; null when the record has none.
    Component* AddComponent(const TypeRecord& record);

    template <class T> T* GetComponent() { return FirstOf<T>(*this); }
    template <class T> const T* GetComponent() const { return FirstOf<const T>(*this); }
    template <class T> std::vector<T*> GetComponents() { return AllOf<T>(*this); }
    template <class T> std::vector<const T*> GetComponents() const { return AllOf<const T>(*this); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        return FirstInChildren<T>(*this, includeInactive);
    }
    template <class T> const T* GetComponentInChildren(bool includeInactive = false) const {
        return FirstInChildren<const T>(*this, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        return AllInChildren<T>(*this, includeInactive);
    }
    template <class T> std::vector<const T*> GetComponentsInChildren(bool includeInactive = false) const {
        return AllInChildren<const T>(*this, includeInactive);
    }
    template <class T> T* GetComponentInParent() { return FirstInParent<T>(*this); }
    template <class T> const T* GetComponentInParent() const { return FirstInParent<const T>(*this); }
    Component* GetComponentByName(std::string_view typeName);
    const Component* GetComponentByName(std::string_view typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    std::string ObjectName() const override { return name_; }
    std::string TypeNameOf() const override { return "GameObject"; }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> c, const TypeRecord& record);
    // One body for the const and non-const lookups: T is const-qualified when Self is.
    template <class T, class Self> static T* FirstOf(Self& self);
    template <class T, class Self> static std::vector<T*> AllOf(Self& self);
    template <class T, class Self> static T* FirstInChildren(Self& self, bool includeInactive);
    template <class T, class Self> static std::vector<T*> AllInChildren(Self& self, bool includeInactive);
    template <class T, class Self> static T* FirstInParent(Self& self);
    // Recomputes ancestorsActive_ below this object (after an activity or parent change).
    void RefreshDescendantsActive();

    // Counted from any thread: templates are built off the main thread too.
    static inline std::atomic<std::uint64_t> attachCount_{0};
    static inline std::atomic<std::uint64_t> layerChanges_{0};
    std::string name_;
    std::string tag_ = "Untagged";
    std::size_t tagSlot_ = 0;  // index in the tag index's list for tag_ (not kept for "Untagged")
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool building_ = false;  // part of a scene being built: no lifecycle until activation
    bool destroyQueued_ = false;
    bool released_ = false;          // out of its scene, freed at the end of the destroy pass
    bool ancestorsActive_ = true;    // every ancestor is active itself
    std::size_t sceneSlot_ = 0;      // index in the owning scene's object list
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine

namespace Engine {


template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), RecordOf<T>());
    return ref;
}

namespace detail {
// What dynamic_cast from Component to one type gave, per most-derived type (that type alone decides
// whether a component is one and where that part lies): an open-addressed table that grows.
class CastTable {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // not that type
    // The remembered offset, or null when `type` was never cast.
    const std::ptrdiff_t* Find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            if (slots_[i].type == type) return &slots_[i].offset;
            if (!slots_[i].type) return nullptr;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static std::size_t Hash(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// dynamic_cast<T*>(c) through the table of T (one per thread: templates are built off the main
// thread too).
template <class T>
T* CastComponent(Component* c) {
    thread_local CastTable table;
    const std::type_info* type = &typeid(*c);
    if (const std::ptrdiff_t* offset = table.Find(type))
        return *offset == CastTable::kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + *offset);
    T* t = dynamic_cast<T*>(c);
    table.Add(type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : CastTable::kNone);
    return t;
}
}  // namespace detail

template <class T, class Self> T* GameObject::FirstOf(Self& self) {
    for (auto& c : self.components_)
        if (c->alive())
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T, class Self> std::vector<T*> GameObject::AllOf(Self& self) {
    std::vector<T*> out;
    for (auto& c : self.components_)
        if (c->alive())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class Self> T* GameObject::FirstInChildren(Self& self, bool includeInactive) {
    if (!includeInactive && !self.activeInHierarchy()) return nullptr;
    if (auto* t = FirstOf<T>(self)) return t;
    for (Transform* child : self.transform_->children()) {
        Self& o = child->gameObject();
        if (auto* t = FirstInChildren<T>(o, includeInactive)) return t;
    }
    return nullptr;
}

template <class T, class Self> std::vector<T*> GameObject::AllInChildren(Self& self, bool includeInactive) {
    std::vector<T*> out;
    if (!includeInactive && !self.activeInHierarchy()) return out;
    for (T* t : AllOf<T>(self)) out.push_back(t);
    for (Transform* child : self.transform_->children()) {
        Self& o = child->gameObject();
        for (T* t : AllInChildren<T>(o, includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T, class Self> T* GameObject::FirstInParent(Self& self) {
    for (Transform* t = self.transform_; t; t = t->parent()) {
        Self& o = t->gameObject();
        if (auto* c = FirstOf<T>(o)) return c;
    }
    return nullptr;
}

}  // namespace Engine
