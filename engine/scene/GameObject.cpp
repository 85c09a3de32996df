#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    Attach(std::move(t), RecordOf<Transform>());
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return World::Main().CreateObject(std::move(name)); }

bool GameObject::activeInHierarchy() const {
    if (!alive()) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (!template_ && !building_ && alive()) World::Main().OnActiveChanged(*this, was);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const TypeRecord& record) {
    c->object_ = this;
    c->record_ = &record;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (transform_ && &ref != transform_ && !template_ && !building_ && alive()) World::Main().OnComponentAttached(ref);
    return ref;
}

Component* GameObject::AddComponent(const TypeRecord& record) {
    if (!record.createComponent) return nullptr;
    auto c = record.createComponent();
    return &Attach(std::move(c), record);
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (!c->alive()) continue;
        for (const TypeRecord* r = &c->Record(); r; r = r->base)
            if (r->name == typeName) return c.get();
    }
    return nullptr;
}

// ---- Transform ----
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject().scene()) {
        auto& roots = s->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = gameObject().scene()) {
        move(s->roots_, &gameObject());
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().alive() && c->gameObject().name() == childName) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool /*worldPositionStays*/) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    GameObject& self = gameObject();
    const bool was = self.activeInHierarchy();
    Scene* scene = self.scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene) {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &self), roots.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->roots_.push_back(&self);
    }
    World::Main().OnParentChanged(self, was);
    Written(TransformWrite::Parent);
}

}  // namespace Engine
