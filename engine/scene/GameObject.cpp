/*
 * Keeps the object tree consistent: component ownership, the tag index, parent and sibling lists,
 * and the cached active state. ancestorsActive_ lets activeInHierarchy() read flags instead of
 * walking up, so SetActive and SetParent refresh it through the subtree before they call
 * WorldLifecycle with the earlier state. Sibling order lives in the parent's children_ or the
 * scene's roots_; siblingIndex_ is a cached copy, renumbered on the next read once the list is
 * marked stale.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldInternal.h"

namespace Engine {

void detail::CastTable::Add(const std::type_info* type, std::ptrdiff_t offset) {
    // The table stays at most half full, so the probe loops here and in Find end at an empty slot.
    // With 16 slots the eighth type still fits (2 * 8 = 16); the ninth (18) doubles the table to
    // 32. Sizes stay powers of two, which the mask relies on.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
        // Each old entry is added again because its slot depends on the new mask, and those calls
        // count it again from zero.
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) Add(s.type, s.offset);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(type) & mask;
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask;
    if (!slots_[i].type) ++used_;
    slots_[i] = {type, offset};
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    // Set before Attach, which compares against it and so runs no attach step for the transform
    // itself.
    transform_ = t.get();
    Attach(std::move(t), RecordOf<Transform>());
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
}

// Templates are never found by a tag search, so only other objects enter the tag index.
GameObject::~GameObject() {
    if (!template_ && tag_ != kUntagged) World::UnindexTag(*this);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    if (template_) {
        tag_ = std::move(tag);
        return;
    }
    MainThread::Require("GameObject::SetTag");
    // Has to run before tag_ changes, since tagSlot_ is a position in the list of the old tag.
    if (tag_ != kUntagged) World::UnindexTag(*this);
    tag_ = std::move(tag);
    if (tag_ != kUntagged) World::IndexTag(*this);
}

GameObject& GameObject::Create(std::string name) { return World::Main().CreateObject(std::move(name)); }

bool GameObject::activeInHierarchy() const { return alive() && activeSelf_ && ancestorsActive_; }

void GameObject::RefreshDescendantsActive() {
    std::vector<Transform*> stack(transform_->children_.begin(), transform_->children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        // Released in the running destroy pass: parentless, and dropped from the list at its end.
        if (o.released_) continue;
        const GameObject& p = t->parent_->gameObject();
        // A parent is handled before its children are pushed, so its flags are already current. If
        // A is switched off above B and C, B gets false first and C then reads it from B.
        const bool inherited = p.activeSelf_ && p.ancestorsActive_;
        if (inherited == o.ancestorsActive_) continue;  // the subtree below already agrees
        o.ancestorsActive_ = inherited;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, so the lifecycle code can tell a real change from one hidden
    // by an inactive ancestor.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshDescendantsActive();
    if (!template_ && !building_ && alive()) WorldLifecycle::OnActiveChanged(*this, was);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const TypeRecord& record) {
    c->object_ = this;
    c->record_ = &record;
    attachCount_.fetch_add(1, std::memory_order_relaxed);
    Component& ref = *c;
    components_.push_back(std::move(c));
    // The component is fully linked and in the list by now, so lifecycle code started here can
    // already look it up.
    if (transform_ && &ref != transform_ && !template_ && !building_ && alive()) WorldLifecycle::OnComponentAttached(ref);
    return ref;
}

Component* GameObject::AddComponent(const TypeRecord& record) {
    // RecordOf sets no factory for abstract types or types without a default constructor.
    if (!record.createComponent) return nullptr;
    auto c = record.createComponent();
    return &Attach(std::move(c), record);
}

const Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (!c->alive()) continue;
        // Walking the base records lets a base name match a derived component: with Boss
        // registered on Enemy, "Enemy" finds a Boss. The first live match in attach order wins.
        for (const TypeRecord* r = &c->Record(); r; r = r->base)
            if (r->name == typeName) return c.get();
    }
    return nullptr;
}

Component* GameObject::GetComponentByName(std::string_view typeName) {
    return const_cast<Component*>(std::as_const(*this).GetComponentByName(typeName));
}

// ---- Transform ----
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Sibling indexes are kept in each transform and renumbered in one pass over a list after any
// change other than an append, so reading one costs O(1) amortised.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        if (parent_->childrenStale_) {
            int i = 0;
            for (Transform* c : parent_->children_) c->siblingIndex_ = i++;
            parent_->childrenStale_ = false;
        }
        return siblingIndex_;
    }
    if (Scene* s = gameObject().scene()) {
        if (s->rootsStale_) {
            int i = 0;
            for (GameObject* r : s->roots_) r->transform_->siblingIndex_ = i++;
            s->rootsStale_ = false;
        }
        return siblingIndex_;
    }
    // A root outside any scene, such as a template's, has no sibling list to be counted in.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item, bool& stale) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so index is the position in the final list. Moving A to 2 in
        // A B C D leaves B C D, then gives B C A D; the highest usable index there is 3.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
        stale = true;
    };
    if (parent_) {
        move(parent_->children_, this, parent_->childrenStale_);
    } else if (Scene* s = gameObject().scene()) {
        move(s->roots_, &gameObject(), s->rootsStale_);
    }
}

// Any index past the end works here, as the clamp turns it into an append.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view childName) const {
    // Looks at direct children only and passes over destroyed ones.
    for (Transform* c : children_)
        if (c->gameObject().alive() && c->gameObject().name() == childName) return c;
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool /*worldPositionStays*/) {
    if (parent == parent_ || parent == this) return;
    GameObject& self = gameObject();
    if (!self.isTemplate()) MainThread::Require("Transform::SetParent");
    // The message below reads parent only when this object is alive; the test can then have failed
    // only on a destroyed, non-null parent.
    if (!self.alive() || (parent && !parent->gameObject().alive())) {
        Log::Error("SetParent of '" + self.name() + "' refused: " +
                       (self.alive() ? "the new parent '" + parent->gameObject().name() + "' is destroyed."
                                     : std::string("the object is destroyed.")),
                   self.name());
        return;
    }
    // A transform without children cannot be above the new parent, so the walk up is skipped for
    // it.
    if (parent && !children_.empty() && parent->IsChildOf(*this)) return;  // would make a cycle
    // Taken before the unlinking, as the parent and the active flags change below.
    const bool was = self.activeInHierarchy();
    Scene* scene = self.scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_->childrenStale_ = true;
    } else if (scene) {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &self), roots.end());
        scene->rootsStale_ = true;
    }
    parent_ = parent;
    Moved();
    if (parent_) {
        // An append keeps the list's numbering valid: with three children the new one gets 3. If
        // the list is already stale, the next read renumbers it anyway.
        siblingIndex_ = static_cast<int>(parent_->children_.size());
        parent_->children_.push_back(this);
        const GameObject& p = parent_->gameObject();
        self.ancestorsActive_ = p.activeSelf_ && p.ancestorsActive_;
    } else {
        if (scene) {
            siblingIndex_ = static_cast<int>(scene->roots_.size());
            scene->roots_.push_back(&self);
        }
        // A root has no ancestors that could switch it off.
        self.ancestorsActive_ = true;
    }
    // Comes after this object's own flag is set, because the children derive theirs from it, and
    // before the lifecycle call, which must see the whole subtree settled.
    self.RefreshDescendantsActive();
    WorldLifecycle::OnParentChanged(self, was);
    if (changedHook_) changedHook_(*this, Change::Parent);
    Written(TransformWrite::Parent);
}

}  // namespace Engine
