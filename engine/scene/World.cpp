#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace Engine {

namespace {
template <class F>
void Guarded(Component& c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, c.ObjectName());
    } catch (...) {
        Log::Exception(std::current_exception(), c.ObjectName());
    }
}

// Depth-first position of an object: scene load order, then sibling indices from the root.
std::vector<int> OrderKey(const GameObject& o, int sceneOrder) {
    std::vector<int> path;
    for (const Transform* t = &o.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    path.push_back(sceneOrder);
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

World& World::Main() {
    static World* w = [] {
        auto* world = new World();
        ProcessState::Register("Engine.World", [world] { world->Clear(); });
        return world;
    }();
    return *w;
}

// ---- scenes ----
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto o = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *o;
    ref.scene_ = this;
    ref.building_ = building_;
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform_->parent_ = &parent->transform();
        parent->transform().children_.push_back(ref.transform_);
    } else {
        roots_.push_back(&ref);
    }
    return ref;
}

void Scene::KeepAcrossLoads(GameObject& object) { keep_.push_back(&object); }

Scene& World::BeginScene(std::string name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name_ = std::move(name);
    s->buildIndex_ = buildIndex;
    s->handle_ = nextHandle_++;
    s->building_ = true;
    Scene& ref = *s;
    pending_.push_back(std::move(s));
    return ref;
}

void World::ActivateScene(Scene& scene, LoadMode mode) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == pending_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    pending_.erase(it);
    if (mode == LoadMode::Single) {
        // The replaced scenes are dead before the new scene's first OnCreate.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) UnloadScene(*s);
    }
    owned->loadOrder_ = nextLoadOrder_++;
    owned->loaded_ = true;
    owned->building_ = false;
    Scene* scene_ = owned.get();
    scenes_.push_back(std::move(owned));
    if (mode == LoadMode::Single || !active_) active_ = scene_;
    std::vector<GameObject*> order = SceneOrder(*scene_);
    for (GameObject* o : order) o->building_ = false;
    for (GameObject* o : scene_->keep_)
        if (o->alive() && !o->transform().parent()) DontDestroyOnLoad(*o);
    scene_->keep_.clear();
    std::vector<Component*> batch;
    for (GameObject* o : order)
        for (auto& c : o->components_) batch.push_back(c.get());
    RunBatch(std::move(batch), true);
}

void World::DiscardScene(Scene& scene) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == pending_.end()) return;
    for (auto& o : (*it)->objects_) o->MarkDead();
    pending_.erase(it);
}

void World::UnloadScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    ++teardown_;
    TearDown(SceneOrder(scene));
    --teardown_;
    scene.loaded_ = false;
    if (active_ == &scene) active_ = nullptr;
    std::unique_ptr<Scene> dead = std::move(*it);
    scenes_.erase(it);
    // Objects destroyed earlier but not yet released belong to this scene: release them now.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](Object* o) {
                                           if (auto* g = dynamic_cast<GameObject*>(o)) return g->scene_ == dead.get();
                                           auto* c = static_cast<Component*>(o);
                                           return c->object_->scene_ == dead.get();
                                       }),
                        destroyQueue_.end());
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.persistent_) return false;
    active_ = &scene;
    return true;
}

Scene& World::PersistentSet() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>();
        persistent_->name_ = "DontDestroyOnLoad";
        persistent_->handle_ = nextHandle_++;
        persistent_->loaded_ = true;
        persistent_->persistent_ = true;
        persistent_->loadOrder_ = 0;
    }
    return *persistent_;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene& World::DefaultScene() {
    if (active_) return *active_;
    Scene& s = BeginScene("Untitled");
    ActivateScene(s, LoadMode::Additive);
    return *active_;
}

// ---- objects ----
GameObject& World::CreateObject(std::string name) {
    Scene& s = DefaultScene();
    return s.CreateObject(std::move(name));
}

GameObject& World::CreateTemplate(std::string name) {
    if (!templates_) {
        templates_ = std::make_unique<Scene>();
        templates_->name_ = "Templates";
    }
    auto o = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    o->template_ = true;
    GameObject& ref = *o;
    templates_->objects_.push_back(std::move(o));
    return ref;
}

GameObject& World::CreateObjectDeferred(std::string name, GameObject* parent) {
    Scene& s = parent && parent->scene_ ? *parent->scene_ : DefaultScene();
    GameObject& o = s.CreateObject(std::move(name), parent);
    o.building_ = true;
    return o;
}

void World::RunCreationBatch(const std::vector<GameObject*>& objects) {
    std::vector<Component*> batch;
    for (GameObject* o : objects) {
        if (o->scene_ && o->scene_->building_) continue;
        o->building_ = false;
        for (auto& c : o->components_) batch.push_back(c.get());
    }
    RunBatch(std::move(batch));
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.template_ || !object.alive()) return;
    GameObject* root = &object.transform().root()->gameObject();
    Scene* from = root->scene_;
    Scene& to = PersistentSet();
    if (from == &to || !from) return;
    std::vector<GameObject*> moving;
    CollectDepthFirst(*root, moving);
    for (GameObject* o : moving) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [&](auto& p) { return p.get() == o; });
        if (it == from->objects_.end()) continue;
        to.objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        o->scene_ = &to;
    }
    from->roots_.erase(std::remove(from->roots_.begin(), from->roots_.end(), root), from->roots_.end());
    to.roots_.push_back(root);
}

void World::MarkDead(GameObject& object) {
    std::vector<GameObject*> all;
    CollectDepthFirst(object, all);
    for (GameObject* o : all) {
        o->MarkDead();
        for (auto& c : o->components_) {
            c->MarkDead();
            RemoveFromSteps(*c);
            RoutineScheduler::Main().StopAll(*c);
        }
    }
}

void World::Destroy(GameObject& object) {
    if (!object.alive()) return;
    if (object.template_) {
        object.MarkDead();
        return;
    }
    MarkDead(object);
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& c) {
    if (!c.alive()) return;
    if (&c == &c.gameObject().transform()) {
        Log::Error("Can't destroy Transform component of '" + c.ObjectName() + "'; destroy the object instead.",
                   c.ObjectName());
        return;
    }
    c.MarkDead();
    if (c.gameObject().template_) return;
    RemoveFromSteps(c);
    RoutineScheduler::Main().StopAll(c);
    destroyQueue_.push_back(&c);
}

void World::CollectDepthFirst(GameObject& o, std::vector<GameObject*>& out) const {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) CollectDepthFirst(c->gameObject(), out);
}

std::vector<GameObject*> World::SceneOrder(const Scene& scene) const {
    std::vector<GameObject*> out;
    for (GameObject* r : scene.roots_) CollectDepthFirst(*r, out);
    return out;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    auto visit = [&](const Scene& s) {
        for (GameObject* o : SceneOrder(s)) {
            if (!o->alive()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            fn(*o);
        }
    };
    if (persistent_) visit(*persistent_);
    for (auto& s : scenes_) visit(*s);
}

GameObject* World::FindObject(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// ---- lifecycle ----
void World::SortBySceneOrder(std::vector<Component*>& comps) const {
    struct Keyed {
        Component* c;
        int order;
        std::vector<int> path;
        int index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(comps.size());
    for (Component* c : comps) {
        GameObject& o = c->gameObject();
        int idx = 0;
        for (auto& p : o.components_) {
            if (p.get() == c) break;
            ++idx;
        }
        keyed.push_back({c, c->Record().executionOrder, OrderKey(o, o.scene_ ? o.scene_->loadOrder_ : 0), idx});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.path != b.path) return a.path < b.path;
        return a.index < b.index;
    });
    for (std::size_t i = 0; i < comps.size(); ++i) comps[i] = keyed[i].c;
}

void World::RunBatch(std::vector<Component*> batch, bool inSceneOrder) {
    if (inSceneOrder) {
        // Collected depth-first already: only the execution order remains to sort by.
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            return a->Record().executionOrder < b->Record().executionOrder;
        });
    } else {
        SortBySceneOrder(batch);
    }
    std::vector<std::shared_ptr<ObjectLife>> lives;
    lives.reserve(batch.size());
    for (Component* c : batch) lives.push_back(c->Life());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!lives[i]->alive.load()) continue;
        Component& c = *batch[i];
        GameObject& o = c.gameObject();
        if (o.template_ || o.building_ || !o.activeInHierarchy()) continue;
        if (&c == &o.transform()) continue;
        if (!c.created_) {
            c.created_ = true;
            Guarded(c, [&] { c.OnCreate(); });
            if (!lives[i]->alive.load()) continue;  // destroyed during its own OnCreate
        }
        if (c.enabled_ && !c.active_ && o.activeInHierarchy()) {
            c.active_ = true;
            Guarded(c, [&] { c.OnActivated(); });
            if (!lives[i]->alive.load()) continue;
            if (!c.started_) {
                if (!c.startQueued_) {
                    c.startQueued_ = true;
                    pendingStarts_.push_back(&c);
                }
            } else if (c.active_) {
                AddToSteps(c);
            }
        }
    }
}

void World::OnComponentAttached(Component& c) {
    GameObject& o = c.gameObject();
    if (o.activeInHierarchy()) RunBatch({&c});
}

void World::OnActiveChanged(GameObject& object, bool was) {
    const bool now = object.activeInHierarchy();
    if (was == now) return;
    std::vector<GameObject*> sub;
    CollectDepthFirst(object, sub);
    if (!now) {
        for (GameObject* o : sub) {
            for (auto& c : o->components_) {
                if (!c->alive()) continue;
                Deactivate(*c);
                RoutineScheduler::Main().StopAll(*c);
            }
        }
    } else {
        std::vector<Component*> batch;
        for (GameObject* o : sub)
            for (auto& c : o->components_) batch.push_back(c.get());
        RunBatch(std::move(batch), true);
    }
}

void World::OnParentChanged(GameObject& object, bool was) {
    GameObject* root = &object.transform().root()->gameObject();
    if (root != &object && root->scene_ && root->scene_ != object.scene_ && object.scene_) {
        Scene* from = object.scene_;
        Scene* to = root->scene_;
        std::vector<GameObject*> moving;
        CollectDepthFirst(object, moving);
        for (GameObject* o : moving) {
            auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [&](auto& p) { return p.get() == o; });
            if (it == from->objects_.end()) continue;
            to->objects_.push_back(std::move(*it));
            from->objects_.erase(it);
            o->scene_ = to;
        }
    }
    if (!object.template_ && !object.building_ && object.alive()) OnActiveChanged(object, was);
}

void World::OnEnabledChanged(Component& c) {
    if (c.enabled_) {
        if (c.gameObject().activeInHierarchy()) RunBatch({&c});
    } else {
        Deactivate(c);
    }
}

void World::Deactivate(Component& c) {
    RemoveFromSteps(c);
    if (!c.active_) return;
    c.active_ = false;
    Guarded(c, [&] { c.OnDeactivated(); });
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        std::vector<Component*> live;
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->alive()) live.push_back(c);
        }
        SortBySceneOrder(live);
        std::vector<std::shared_ptr<ObjectLife>> lives;
        for (Component* c : live) lives.push_back(c->Life());
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (!lives[i]->alive.load()) continue;
            Component& c = *live[i];
            if (c.started_ || !c.active_) continue;
            c.started_ = true;
            Guarded(c, [&] { c.OnStart(); });
            if (lives[i]->alive.load() && c.active_) AddToSteps(c);
        }
    }
}

void World::Add(StepList& list, Component& c) {
    if (list.iterating) {
        list.adds.push_back(&c);
        return;
    }
    const int order = c.Record().executionOrder;
    auto it = std::upper_bound(list.items.begin(), list.items.end(), order, [](int o, Component* x) {
        return x && o < x->Record().executionOrder;
    });
    list.items.insert(it, &c);
}

void World::Remove(StepList& list, Component& c) {
    auto it = std::find(list.items.begin(), list.items.end(), &c);
    if (it != list.items.end()) {
        *it = nullptr;
        list.dirty = true;
    }
    list.adds.erase(std::remove(list.adds.begin(), list.adds.end(), &c), list.adds.end());
}

void World::AddToSteps(Component& c) {
    if (c.inTickLists_) return;
    c.inTickLists_ = true;
    const auto steps = c.Record().steps;
    if (steps & kStepTick) Add(ticks_, c);
    if (steps & kStepFixedTick) Add(fixedTicks_, c);
    if (steps & kStepLateTick) Add(lateTicks_, c);
    if (steps & kStepGui) Add(guis_, c);
    if (steps & kStepRectSizeChanged) Add(rects_, c);
}

void World::RemoveFromSteps(Component& c) {
    if (!c.inTickLists_) return;
    c.inTickLists_ = false;
    const auto steps = c.Record().steps;
    if (steps & kStepTick) Remove(ticks_, c);
    if (steps & kStepFixedTick) Remove(fixedTicks_, c);
    if (steps & kStepLateTick) Remove(lateTicks_, c);
    if (steps & kStepGui) Remove(guis_, c);
    if (steps & kStepRectSizeChanged) Remove(rects_, c);
}

void World::RunStep(StepList& list, void (Component::*step)()) {
    list.iterating = true;
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        try {
            (c->*step)();
        } catch (const std::exception& e) {
            Log::Exception(e, c->alive() ? c->ObjectName() : std::string());
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    list.iterating = false;
    if (list.dirty) {
        list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
        list.dirty = false;
    }
    if (!list.adds.empty()) {
        auto adds = std::move(list.adds);
        list.adds.clear();
        for (Component* c : adds) Add(list, *c);
    }
}

void World::RunTicks() { RunStep(ticks_, &Component::Tick); }
void World::RunFixedTicks() { RunStep(fixedTicks_, &Component::FixedTick); }
void World::RunLateTicks() { RunStep(lateTicks_, &Component::LateTick); }
void World::RunGui() { RunStep(guis_, &Component::Gui); }
void World::RunRectSizeChanged() { RunStep(rects_, &Component::OnRectSizeChanged); }

void World::ForgetPendingStarts(const GameObject& object) {
    if (pendingStarts_.empty()) return;
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [&](Component* c) { return &c->gameObject() == &object; }),
                         pendingStarts_.end());
}

void World::TearDown(const std::vector<GameObject*>& order) {
    // Everything in the set is dead first; then OnDeactivated, then OnDestroyed, in reverse order.
    // The per-component flags keep each step to one call per component.
    const std::vector<GameObject*>& victims = order;
    for (GameObject* o : victims) ForgetPendingStarts(*o);
    for (GameObject* o : victims) {
        o->MarkDead();
        for (auto& c : o->components_) {
            c->MarkDead();
            RemoveFromSteps(*c);
            RoutineScheduler::Main().StopAll(*c);
        }
    }
    for (auto it = victims.rbegin(); it != victims.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->active_) {
                c->active_ = false;
                Guarded(*c, [&] { c->OnDeactivated(); });
            }
    for (auto it = victims.rbegin(); it != victims.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->created_ && !c->destroyQueued_) {
                c->destroyQueued_ = true;
                Guarded(*c, [&] { c->OnDestroyed(); });
            }
}

void World::Release(GameObject& object) {
    Scene* s = object.scene_;
    Transform& t = object.transform();
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
    } else if (s) {
        s->roots_.erase(std::remove(s->roots_.begin(), s->roots_.end(), &object), s->roots_.end());
    }
    std::vector<GameObject*> all;
    CollectDepthFirst(object, all);
    if (!s) return;
    for (GameObject* o : all) {
        auto it = std::find_if(s->objects_.begin(), s->objects_.end(), [&](auto& p) { return p.get() == o; });
        if (it != s->objects_.end()) s->objects_.erase(it);
    }
}

void World::RunDeferredDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<Object*> queue;
        queue.swap(destroyQueue_);
        for (Object* item : queue) {
            if (auto* g = dynamic_cast<GameObject*>(item)) {
                if (g->destroyQueued_) continue;
                std::vector<GameObject*> all;
                CollectDepthFirst(*g, all);
                for (GameObject* o : all) o->destroyQueued_ = true;
                TearDown(all);
                Release(*g);
            } else {
                auto* c = static_cast<Component*>(item);
                GameObject& o = c->gameObject();
                if (o.destroyQueued_) continue;
                if (c->active_) {
                    c->active_ = false;
                    Guarded(*c, [&] { c->OnDeactivated(); });
                }
                if (c->created_ && !c->destroyQueued_) {
                    c->destroyQueued_ = true;
                    Guarded(*c, [&] { c->OnDestroyed(); });
                }
                pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c),
                                     pendingStarts_.end());
                auto& list = o.components_;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
}

void World::SendAppFocus(bool focused) {
    ForEachObject([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->alive() && c->active_) Guarded(*c, [&] { c->OnAppFocus(focused); });
    });
}

void World::SendAppPause(bool paused) {
    ForEachObject([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->alive() && c->active_) Guarded(*c, [&] { c->OnAppPause(paused); });
    });
}

void World::Quit() {
    if (quitting_) return;
    quitting_ = true;
    ForEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components_)
                if (c->alive() && c->created_) Guarded(*c, [&] { c->OnAppQuit(); });
        },
        true);
    ++teardown_;
    std::vector<Scene*> all;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) all.push_back(it->get());
    for (Scene* s : all) UnloadScene(*s);
    if (persistent_) TearDown(SceneOrder(*persistent_));
    --teardown_;
    RunDeferredDestroys();
}

void World::Clear() {
    RoutineScheduler::Main().Clear();
    ticks_ = {};
    fixedTicks_ = {};
    lateTicks_ = {};
    guis_ = {};
    rects_ = {};
    pendingStarts_.clear();
    destroyQueue_.clear();
    for (auto& s : scenes_)
        for (auto& o : s->objects_) o->MarkDead();
    for (Scene* s : {persistent_.get(), templates_.get()})
        if (s)
            for (auto& o : s->objects_) o->MarkDead();
    scenes_.clear();
    pending_.clear();
    persistent_.reset();
    templates_.reset();
    active_ = nullptr;
    quitting_ = false;
    teardown_ = 0;
}

void Destroy(GameObject& object) { World::Main().Destroy(object); }
void Destroy(Component& component) { World::Main().Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { World::Main().DontDestroyOnLoad(object); }

}  // namespace Engine
