/*
 * Runs the life of scenes, objects and components, from building through the frame's steps to
 * release. New components pass through RunBatch for OnCreate and OnActivated, wait in
 * pendingStarts_ until RunPendingStarts calls OnStart, and only then enter the step lists that
 * RunStep walks. Destroy marks things dead and stops them at once, while RunDeferredDestroys sends
 * the closing callbacks and FinishReleases frees the memory. Callbacks may create, destroy or
 * unload in the middle of a pass, so passes hold life tokens, swap queues out before walking them,
 * or null entries in place.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/WorldInternal.h"

namespace Engine {

namespace {
template <class F>
void Guarded(Component& c, F&& f) {
    Log::Guard(std::forward<F>(f), [&c] { return c.ObjectName(); });
}

// Set in a step slot when the rest of the number indexes the list's waiting adds, not its items:
// 0x80000002 is the third waiting add. Remove tests for kNoSlot before it looks at this bit.
constexpr std::uint32_t kAddedBit = 0x80000000u;
}  // namespace

// The world is never deleted. A process reset empties it in place, so references to it stay good.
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
    // A scene still being built skips the thread check. Its objects take over the building flag
    // below, which makes RunBatch pass over their components until ActivateScene clears it.
    if (!building_) MainThread::Require("Scene::CreateObject");
    auto o = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *o;
    ref.scene_ = this;
    ref.building_ = building_;
    World::PutIn(*this, std::move(o));
    if (parent) {
        Transform& p = parent->transform();
        ref.transform_->parent_ = &p;
        ref.transform_->siblingIndex_ = static_cast<int>(p.children_.size());
        p.children_.push_back(ref.transform_);
        ref.ancestorsActive_ = parent->activeSelf_ && parent->ancestorsActive_;
    } else {
        ref.transform_->siblingIndex_ = static_cast<int>(roots_.size());
        roots_.push_back(&ref);
    }
    return ref;
}

// Only noted here. ActivateScene moves the object to the persistent set, provided it is then still
// alive and a root.
void Scene::KeepAcrossLoads(GameObject& object) { keep_.push_back(&object); }

// Removes by moving the last object into the gap: taking B from A, B, C leaves A, C with C in slot
// 1. The order of objects_ therefore means nothing; scene order comes from roots_ and the child
// lists.
std::unique_ptr<GameObject> World::TakeOut(Scene& from, GameObject& o) {
    auto& list = from.objects_;
    const std::size_t i = o.sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(list[i]);
    // When the object is itself the last entry, list[i] is already null after the move, so the
    // slot update must be skipped.
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->sceneSlot_ = i;
    }
    list.pop_back();
    return owned;
}

void World::PutIn(Scene& to, std::unique_ptr<GameObject> o) {
    o->sceneSlot_ = to.objects_.size();
    to.objects_.push_back(std::move(o));
}

// Objects released in the current destroy pass are out of every scene's list already (their
// parent's child list still names them until the pass ends): they stay where they are.
void World::MoveSubtree(GameObject& root, Scene& from, Scene& to) {
    // Changes only ownership and scene_. Parent links and the roots_ lists are left to the caller.
    std::vector<GameObject*> moving;
    CollectDepthFirst(root, moving);
    for (GameObject* o : moving) {
        if (o->scene_ != &from || o->released_) continue;
        PutIn(to, TakeOut(from, *o));
        o->scene_ = &to;
    }
}

// The scene waits in pending_, where searches and walks do not look, until ActivateScene or
// DiscardScene takes it out.
Scene& World::BeginScene(std::string name, int buildIndex) {
    MainThread::Require("World::BeginScene");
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
    MainThread::Require("World::ActivateScene");
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &scene; });
    // Also the way out for a scene that was already activated or discarded.
    if (it == pending_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    pending_.erase(it);
    if (mode == LoadMode::Single) {
        // The replaced scenes are dead before the new scene's first OnCreate. Objects their
        // teardown makes join the new scene and start with its batch.
        std::vector<Scene*> old;
        // All old scenes are doomed before the first is unloaded, so an object made during the
        // teardown of one cannot land in another that is about to go. The separate list is needed
        // because UnloadScene erases from scenes_.
        for (auto& s : scenes_) {
            s->doomed_ = true;
            old.push_back(s.get());
        }
        // Saved and put back because teardown callbacks may activate another scene, which sets
        // incoming_ for itself.
        Scene* outer = incoming_;
        incoming_ = owned.get();
        for (Scene* s : old) UnloadScene(*s);
        incoming_ = outer;
    }
    owned->loadOrder_ = nextLoadOrder_++;
    owned->loaded_ = true;
    owned->building_ = false;
    Scene* scene_ = owned.get();
    scenes_.push_back(std::move(owned));
    // Set before any callback runs, so objects that OnCreate makes without a parent go to this
    // scene.
    if (mode == LoadMode::Single || !active_) active_ = scene_;
    // Taken before the kept objects move to the persistent set, so their components are still part
    // of this batch.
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
    MainThread::Require("World::DiscardScene");
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == pending_.end()) return;
    // No OnDeactivated or OnDestroyed is sent for a discarded scene; its objects are only marked
    // dead and stopped.
    for (auto& o : (*it)->objects_) Kill(*o);
    PurgeQueues(scene);
    // DefaultScene must not hand out the scene once it is freed.
    if (incoming_ == &scene) incoming_ = nullptr;
    std::unique_ptr<Scene> dead = std::move(*it);
    pending_.erase(it);
}

// Runs before a scene's memory goes, so that no queue keeps a pointer into it.
void World::PurgeQueues(const Scene& scene) {
    auto inScene = [&](Object* o) {
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->scene_ == &scene;
        // The queue is filled by the two Destroy overloads alone, so what is not a GameObject is a
        // Component.
        return static_cast<Component*>(o)->object_->scene_ == &scene;
    };
    std::erase_if(destroyQueue_, inScene);
    // Entries of running passes are nulled, not erased, because RunDeferredDestroys is iterating
    // over those vectors.
    for (std::vector<Object*>* q : inFlight_)
        for (Object*& o : *q)
            if (o && inScene(o)) o = nullptr;
    std::erase_if(pendingStarts_, [&](Component* c) { return c->object_->scene_ == &scene; });
    std::erase_if(pruneChildren_, [&](Transform* t) { return t->gameObject().scene_ == &scene; });
    std::erase(pruneRoots_, &scene);
}

void World::UnloadScene(Scene& scene) {
    MainThread::Require("World::UnloadScene");
    if (scene.tearingDown_) return;  // asked again from its own teardown
    auto found = [&] { return std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; }); };
    if (found() == scenes_.end()) return;
    scene.doomed_ = true;
    scene.tearingDown_ = true;
    // While this is above zero, DefaultScene neither builds nor activates a fresh scene for
    // objects that callbacks create.
    ++teardown_;
    TearDown(SceneOrder(scene));
    --teardown_;
    scene.loaded_ = false;
    if (active_ == &scene) active_ = nullptr;
    // Objects destroyed earlier but not yet released belong to this scene: released with it.
    PurgeQueues(scene);
    // Searched again because the callbacks in TearDown may have loaded or unloaded scenes, which
    // moves the entries.
    auto it = found();
    std::unique_ptr<Scene> dead = std::move(*it);
    scenes_.erase(it);
    // Unloaded from user code inside a destroy pass: objects of this scene may be mid-teardown
    // there, so the memory goes when the pass ends.
    if (!inFlight_.empty()) deadScenes_.push_back(std::move(dead));
    // The first loaded scene that is not doomed takes over as active.
    if (!active_)
        for (auto& s : scenes_)
            if (!s->doomed_) {
                active_ = s.get();
                break;
            }
    // With only doomed scenes left, the first of them stands in as the active one. DefaultScene
    // still refuses to put new objects there.
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    // Nested unloads leave the orphans alone; the outermost teardown drops them.
    if (teardown_ == 0) DropOrphans();
}

bool World::SetActiveScene(Scene& scene) {
    MainThread::Require("World::SetActiveScene");
    // The persistent set and scenes on their way out cannot become active.
    if (!scene.loaded_ || scene.persistent_ || scene.doomed_) return false;
    active_ = &scene;
    return true;
}

Scene& World::PersistentSet() {
    // Made at first use and kept outside scenes_, so single loads and LoadedScenes pass it by.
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
    if (active_ && !active_->doomed_) return *active_;
    // Reached during a teardown or when the active scene is doomed. A surviving scene comes first,
    // then the one being loaded. In a single load replacing A and B, an object made in A's
    // OnDestroyed finds both doomed and goes to the incoming scene.
    if (teardown_ > 0 || active_) {
        for (auto& s : scenes_)
            if (!s->doomed_) return *s;
        if (incoming_) return *incoming_;
        // No scene survives: the object is built inert and dropped when the teardown ends.
        if (!orphans_) orphans_ = &BeginScene("Untitled");
        return *orphans_;
    }
    Scene& s = BeginScene("Untitled");
    // Nothing is active at this point, so even an additive activation makes the new scene the
    // active one.
    ActivateScene(s, LoadMode::Additive);
    return *active_;
}

void World::DropOrphans() {
    if (!orphans_) return;
    Scene* o = orphans_;
    // Cleared before the discard, so DefaultScene cannot return the scene while it is being
    // dropped.
    orphans_ = nullptr;
    DiscardScene(*o);
}

// ---- objects ----
GameObject& World::CreateObject(std::string name) {
    MainThread::Require("World::CreateObject");
    Scene& s = DefaultScene();
    return s.CreateObject(std::move(name));
}

// A template is owned by a holding scene that is in neither scenes_ nor pending_, and it is not
// listed among that scene's roots, so world walks do not meet it. The template flag also keeps
// RunBatch from sending it callbacks.
GameObject& World::CreateTemplate(std::string name) {
    if (!templates_) {
        templates_ = std::make_unique<Scene>();
        templates_->name_ = "Templates";
    }
    auto o = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    o->template_ = true;
    GameObject& ref = *o;
    PutIn(*templates_, std::move(o));
    return ref;
}

GameObject& World::CreateObjectDeferred(std::string name, GameObject* parent) {
    MainThread::Require("World::CreateObjectDeferred");
    Scene& s = parent && parent->scene_ ? *parent->scene_ : DefaultScene();
    GameObject& o = s.CreateObject(std::move(name), parent);
    // Holds back all callbacks until RunCreationBatch, so a whole tree can be put together before
    // any of its code runs.
    o.building_ = true;
    return o;
}

void World::RunCreationBatch(const std::vector<GameObject*>& objects) {
    MainThread::Require("World::RunCreationBatch");
    std::vector<Component*> batch;
    for (GameObject* o : objects) {
        // An object placed in a scene that is still being built keeps its flag; ActivateScene
        // starts it with the rest.
        if (o->scene_ && o->scene_->building_) continue;
        o->building_ = false;
        for (auto& c : o->components_) batch.push_back(c.get());
    }
    // Runs after the loop, so every object of the batch has its building flag cleared before the
    // first callback.
    RunBatch(std::move(batch));
}

void World::DontDestroyOnLoad(GameObject& object) {
    MainThread::Require("World::DontDestroyOnLoad");
    if (object.template_ || !object.alive()) return;
    // Works on the whole tree: passing a child moves its root and everything below it.
    GameObject* root = &object.transform().root()->gameObject();
    Scene* from = root->scene_;
    Scene& to = PersistentSet();
    if (from == &to || !from) return;
    MoveSubtree(*root, *from, to);
    std::erase(from->roots_, root);
    // Removing a root shifts those after it, so their stored sibling indexes must be renumbered
    // before use.
    from->rootsStale_ = true;
    root->transform_->siblingIndex_ = static_cast<int>(to.roots_.size());
    to.roots_.push_back(root);
}

// Marks the object and its components dead, takes them out of the step lists and stops their
// routines. It sends no callbacks and frees nothing; those come with TearDown and FinishReleases.
void World::Kill(GameObject& o) {
    o.MarkDead();
    for (auto& c : o.components_) {
        c->MarkDead();
        RemoveFromSteps(*c);
        RoutineScheduler::Main().StopAll(*c);
    }
}

void World::MarkDead(GameObject& object) {
    std::vector<GameObject*> all;
    CollectDepthFirst(object, all);
    for (GameObject* o : all) Kill(*o);
}

void World::Destroy(GameObject& object) {
    // A second Destroy of the same object ends here, so it is queued once.
    if (!object.alive()) return;
    // Templates are only marked: they are in no step list and get no closing callbacks. This comes
    // before the thread check because templates may be built on other threads.
    if (object.template_) {
        object.MarkDead();
        return;
    }
    MainThread::Require("World::Destroy");
    MarkDead(object);
    // The callbacks and the release wait for RunDeferredDestroys; until then the pointer stays
    // readable but reports dead.
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& c) {
    if (!c.alive()) return;
    // The hierarchy and every walk go through the Transform, so an object cannot lose it alone.
    if (&c == &c.gameObject().transform()) {
        Log::Error("Can't destroy Transform component of '" + c.ObjectName() + "'; destroy the object instead.",
                   c.ObjectName());
        return;
    }
    c.MarkDead();
    if (c.gameObject().template_) return;
    MainThread::Require("World::Destroy");
    RemoveFromSteps(c);
    RoutineScheduler::Main().StopAll(c);
    destroyQueue_.push_back(&c);
}

// Iterative, so deep chains cost no stack.
void World::CollectDepthFirst(GameObject& o, std::vector<GameObject*>& out) const {
    std::vector<Transform*> stack{o.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(&t->gameObject());
        // Pushed in reverse so that the first child is popped first: A with children B and C, and
        // D under B, comes out as A, B, D, C.
        stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
    }
}

std::vector<GameObject*> World::SceneOrder(const Scene& scene) const {
    std::vector<GameObject*> out;
    out.reserve(scene.objects_.size());
    for (GameObject* r : scene.roots_) CollectDepthFirst(*r, out);
    return out;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    // Walks a snapshot; objects that die while it runs are skipped.
    std::vector<std::pair<GameObject*, std::shared_ptr<ObjectLife>>> all;
    auto collect = [&](const Scene& s) {
        for (GameObject* o : SceneOrder(s)) all.emplace_back(o, o->Life());
    };
    if (persistent_) collect(*persistent_);
    for (auto& s : scenes_) collect(*s);
    for (auto& [o, life] : all) {
        // The life token is read first, since the object's memory may be gone after an earlier
        // callback.
        if (!life->alive.load()) continue;
        // Activity is tested at the visit, not at the snapshot, so an object switched off by an
        // earlier callback is skipped.
        if (!includeInactive && !o->activeInHierarchy()) continue;
        fn(*o);
    }
}

// The stack holds bare pointers, so accept must not change the hierarchy. A caller can visit every
// object by refusing each one, as FindTagged does.
GameObject* World::FindFirstObject(const std::function<bool(GameObject&)>& accept, bool includeInactive) const {
    // ForEachObject's order (persistent set, then scenes; roots in order, each depth-first) from one
    // stack, without the snapshot or per-root buffers.
    std::vector<Transform*> stack;
    auto scan = [&](const Scene& s) -> GameObject* {
        for (auto r = s.roots_.rbegin(); r != s.roots_.rend(); ++r) stack.push_back((*r)->transform_);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
            GameObject& o = t->gameObject();
            if (!o.alive() || (!includeInactive && !o.activeInHierarchy())) continue;
            if (accept(o)) return &o;
        }
        return nullptr;
    };
    if (persistent_)
        if (GameObject* o = scan(*persistent_)) return o;
    for (const auto& s : scenes_)
        if (GameObject* o = scan(*s)) return o;
    return nullptr;
}

// ---- tag index ----
namespace {
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TagLists = std::unordered_map<std::string, std::vector<GameObject*>, TextHash, std::equal_to<>>;
// Never destroyed: objects may outlive static destruction order.
TagLists& Tagged() {
    static TagLists* lists = new TagLists;
    return *lists;
}
// Above this many holders of one tag, a search walks the world instead of ordering them.
constexpr std::size_t kMostOrdered = 32;
}  // namespace

// The object remembers its slot, so removal needs no search. A tag change must unindex under the
// old tag first, because UnindexTag finds the list through tag_.
void World::IndexTag(GameObject& object) {
    std::vector<GameObject*>& list = Tagged()[object.tag_];
    object.tagSlot_ = list.size();
    list.push_back(&object);
}

void World::UnindexTag(GameObject& object) {
    auto it = Tagged().find(object.tag_);
    if (it == Tagged().end()) return;
    std::vector<GameObject*>& list = it->second;
    const std::size_t slot = object.tagSlot_;
    // An object that is not in the list at its remembered slot leaves the index untouched.
    if (slot >= list.size() || list[slot] != &object) return;
    // The last holder fills the gap. An emptied list stays in the map, and a later search of it
    // simply finds nothing.
    list[slot] = list.back();
    list[slot]->tagSlot_ = slot;
    list.pop_back();
}

// Builds a sort key from the leaf up, then reverses it: scene rank, root index, then a sibling
// index per level. The second child of the third root in the first loaded scene gets {1, 2, 1};
// rank 0 is the persistent set. A parent's key {1, 2} is a prefix of its children's and so sorts
// before them. False means the object is outside the walked scenes.
bool World::WalkPosition(const GameObject& object, std::vector<std::size_t>& out) const {
    out.clear();
    const Transform* t = object.transform_;
    for (; t->parent_; t = t->parent_) out.push_back(t->GetSiblingIndex());
    const GameObject& root = t->gameObject();
    const Scene* scene = root.scene_;
    if (!scene) return false;
    std::size_t rank = 0;
    if (scene != persistent_.get()) {
        auto s = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& x) { return x.get() == scene; });
        if (s == scenes_.end()) return false;
        rank = 1 + static_cast<std::size_t>(s - scenes_.begin());
    }
    auto r = std::find(scene->roots_.begin(), scene->roots_.end(), &root);
    if (r == scene->roots_.end()) return false;
    out.push_back(static_cast<std::size_t>(r - scene->roots_.begin()));
    out.push_back(rank);
    std::reverse(out.begin(), out.end());
    return true;
}

GameObject* World::FindTagged(std::string_view tag, std::vector<GameObject*>* all) const {
    if (all) all->clear();
    // "Untagged" always takes the walk below and never the index.
    auto it = tag == "Untagged" ? Tagged().end() : Tagged().find(tag);
    if (it == Tagged().end() || it->second.size() > kMostOrdered) {
        // No list exists for this tag, so there is nothing to walk for.
        if (tag != "Untagged" && it == Tagged().end()) return nullptr;
        return FindFirstObject([&](GameObject& o) {
            if (!o.CompareTag(tag)) return false;
            // Without a list the first match ends the walk. With one, each match is stored and
            // refused, so the walk goes on to the end.
            if (!all) return true;
            all->push_back(&o);
            return false;
        });
    }
    // Scratch reused between searches (main thread only): a search allocates nothing once warm.
    struct Found {
        GameObject* object = nullptr;
        std::vector<std::size_t> at;
    };
    static std::vector<Found> found;
    // Counts the entries in use now. Those past n are left from earlier searches and keep their
    // key buffers for reuse, so the sort and the copy stop at n.
    std::size_t n = 0;
    for (GameObject* o : it->second) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        if (n == found.size()) found.emplace_back();
        // On failure n does not advance, and the next object reuses the entry.
        if (!WalkPosition(*o, found[n].at)) continue;
        found[n++].object = o;
    }
    if (n == 0) return nullptr;
    std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Found& a, const Found& b) { return a.at < b.at; });
    if (all)
        for (std::size_t i = 0; i < n; ++i) all->push_back(found[i].object);
    return found.front().object;
}

GameObject* World::FindObject(std::string_view name) {
    return FindFirstObject([name](GameObject& o) { return o.name() == name; });
}

const GameObject* World::FindObject(std::string_view name) const { return const_cast<World&>(*this).FindObject(name); }

// ---- lifecycle ----
// Depth-first positions come from one walk over the part of the hierarchy the batch touches:
// the batch's objects and their ancestors, children in sibling order.
void World::SortBySceneOrder(std::vector<Component*>& comps) const {
    if (comps.size() < 2) return;
    struct Node {
        std::vector<const GameObject*> kids;
        int position = 0;
    };
    std::unordered_map<const GameObject*, Node> nodes;
    nodes.reserve(comps.size() * 2);
    std::vector<const GameObject*> tops;
    for (Component* c : comps) {
        const GameObject* o = c->object_;
        // An object seen before is already linked all the way up to its root.
        if (nodes.count(o)) continue;
        nodes.emplace(o, Node{});
        for (;;) {
            const Transform* p = o->transform_->parent_;
            if (!p) {
                tops.push_back(o);
                break;
            }
            const GameObject* up = &p->gameObject();
            auto [it, added] = nodes.try_emplace(up);
            it->second.kids.push_back(o);
            // A known ancestor was linked upward when it was added, so climbing further would list
            // its links twice.
            if (!added) break;
            o = up;
        }
    }
    auto bySibling = [](const GameObject* a, const GameObject* b) {
        return a->transform_->GetSiblingIndex() < b->transform_->GetSiblingIndex();
    };
    std::sort(tops.begin(), tops.end(), [&](const GameObject* a, const GameObject* b) {
        // Roots are ordered by their scene's load order, then sibling index. The scene address
        // only separates scenes with equal load order, so that their roots do not mix.
        const int la = a->scene_ ? a->scene_->loadOrder_ : 0, lb = b->scene_ ? b->scene_->loadOrder_ : 0;
        if (la != lb) return la < lb;
        if (a->scene_ != b->scene_) return std::less<const Scene*>()(a->scene_, b->scene_);
        return bySibling(a, b);
    });
    int next = 0;
    std::vector<const GameObject*> stack(tops.rbegin(), tops.rend());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        Node& n = nodes[o];
        n.position = next++;
        std::sort(n.kids.begin(), n.kids.end(), bySibling);
        stack.insert(stack.end(), n.kids.rbegin(), n.kids.rend());
    }
    struct Keyed {
        Component* c;
        int order;
        int position;
        int index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(comps.size());
    for (Component* c : comps) {
        const GameObject& o = *c->object_;
        int idx = 0;
        for (auto& p : o.components_) {
            if (p.get() == c) break;
            ++idx;
        }
        keyed.push_back({c, c->Record().executionOrder, nodes[&o].position, idx});
    }
    // Execution order outranks the hierarchy: a component with order -5 on the last object comes
    // before one with order 0 on the first. Ties go by depth-first position, then by place in the
    // object's component list.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.position != b.position) return a.position < b.position;
        return a.index < b.index;
    });
    for (std::size_t i = 0; i < comps.size(); ++i) comps[i] = keyed[i].c;
}

// Takes each component through OnCreate and OnActivated before turning to the next, so the second
// component's OnCreate runs after the first one's OnActivated. Components already created or
// active skip those steps, so overlapping batches do no harm.
void World::RunBatch(std::vector<Component*> batch, bool inSceneOrder) {
    if (inSceneOrder) {
        // Collected depth-first already: only the execution order remains to sort by.
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            return a->Record().executionOrder < b->Record().executionOrder;
        });
    } else {
        SortBySceneOrder(batch);
    }
    // Taken before any callback, because one component's code may destroy another later in the
    // batch; the token can be read even when the component cannot.
    std::vector<std::shared_ptr<ObjectLife>> lives;
    lives.reserve(batch.size());
    for (Component* c : batch) lives.push_back(c->Life());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!lives[i]->alive.load()) continue;
        Component& c = *batch[i];
        GameObject& o = c.gameObject();
        // Skipped components keep created_ as it was, so a later batch picks them up when their
        // object is ready.
        if (o.template_ || o.building_ || !o.activeInHierarchy()) continue;
        if (&c == &o.transform()) continue;
        if (!c.created_) {
            // Set before the call, so a nested batch started from OnCreate does not create the
            // component again.
            c.created_ = true;
            Guarded(c, [&] { c.OnCreate(); });
            if (!lives[i]->alive.load()) continue;  // destroyed during its own OnCreate
        }
        // Activity is read again because OnCreate may have switched the object or the component
        // off.
        if (c.enabled_ && !c.active_ && o.activeInHierarchy()) {
            c.active_ = true;
            Guarded(c, [&] { c.OnActivated(); });
            if (!lives[i]->alive.load()) continue;
            if (!c.started_) {
                // A component switched off and on before its start is still in the queue and must
                // not enter twice.
                if (!c.startQueued_) {
                    c.startQueued_ = true;
                    pendingStarts_.push_back(&c);
                }
            } else if (c.active_) {
                // A component that has started goes straight back to its steps. Others enter only
                // after OnStart, so no Tick comes before it.
                AddToSteps(c);
            }
        }
    }
}

void World::OnComponentAttached(Component& c) {
    MainThread::Require("GameObject::AddComponent");
    GameObject& o = c.gameObject();
    // On an inactive object nothing runs yet; the component gets its OnCreate when the object
    // becomes active.
    if (o.activeInHierarchy()) RunBatch({&c});
}

std::vector<World::LiveComponent> World::Snapshot(const std::vector<GameObject*>& objects) const {
    std::vector<LiveComponent> out;
    for (GameObject* o : objects)
        for (auto& c : o->components_) out.push_back({c.get(), c->Life()});
    return out;
}

std::vector<World::LiveComponent> World::SnapshotAll(bool includeInactive) const {
    std::vector<GameObject*> objects;
    ForEachObject([&](GameObject& o) { objects.push_back(&o); }, includeInactive);
    return Snapshot(objects);
}

void World::DeactivatePass(GameObject& object) {
    std::vector<GameObject*> sub;
    CollectDepthFirst(object, sub);
    // Makes OnActiveChanged put off changes that OnDeactivated handlers ask for until this pass is
    // over.
    ++deactivating_;
    for (const LiveComponent& lc : Snapshot(sub)) {
        if (!lc.life->alive.load()) continue;
        Deactivate(*lc.c);
        // Stopped after the callback, so routines started inside OnDeactivated end too.
        if (lc.life->alive.load()) RoutineScheduler::Main().StopAll(*lc.c);
    }
    --deactivating_;
}

// Brings the subtree's components in line with the object's activity now (both passes skip the
// components already in that state).
void World::Sync(GameObject& object) {
    if (object.activeInHierarchy()) {
        std::vector<GameObject*> sub;
        CollectDepthFirst(object, sub);
        std::vector<Component*> batch;
        for (GameObject* o : sub)
            for (auto& c : o->components_) batch.push_back(c.get());
        RunBatch(std::move(batch), true);
    } else {
        DeactivatePass(object);
    }
}

void World::OnActiveChanged(GameObject& object, bool was) {
    MainThread::Require("GameObject::SetActive");
    if (deactivating_ > 0) {
        // Inside a deactivation pass: the pass finishes first, then this change applies.
        deferredActive_.emplace_back(&object, object.Life());
        return;
    }
    const bool now = object.activeInHierarchy();
    // The object's own flag can change without effect, as when it is switched on under an inactive
    // parent.
    if (was == now) return;
    if (!now) {
        DeactivatePass(object);
        // Applying a deferred change can run another deactivation pass that defers more, hence the
        // loop. Sync uses the activity at that time, so an object switched off and on again within
        // the pass just ends up active.
        while (!deferredActive_.empty()) {
            auto deferred = std::move(deferredActive_);
            deferredActive_.clear();
            for (auto& [o, life] : deferred)
                if (life->alive.load()) Sync(*o);
        }
    } else {
        Sync(object);
    }
}

void World::OnParentChanged(GameObject& object, bool was) {
    Transform* parent = object.transform().parent_;
    // Moving to the root leaves the object in its present scene; only a parent in another scene
    // takes the subtree along.
    Scene* to = parent ? parent->gameObject().scene_ : nullptr;
    if (to && object.scene_ && to != object.scene_) MoveSubtree(object, *object.scene_, *to);
    if (!object.template_ && !object.building_ && object.alive()) OnActiveChanged(object, was);
}

void World::OnEnabledChanged(Component& c) {
    MainThread::Require("Component::SetEnabled");
    if (c.enabled_) {
        if (c.gameObject().activeInHierarchy()) RunBatch({&c});
    } else {
        // Disabling one component leaves its routines running, unlike deactivating its object.
        Deactivate(c);
    }
}

void World::Deactivate(Component& c) {
    // Out of the step lists before OnDeactivated, so a handler that enables the component again is
    // not undone by a later removal.
    RemoveFromSteps(c);
    SendDeactivated(c);
}

void World::SendDeactivated(Component& c) {
    if (!c.active_) return;
    // Cleared before the call, so a nested request does not send OnDeactivated twice.
    c.active_ = false;
    Guarded(c, [&] { c.OnDeactivated(); });
}

void World::SendDestroyed(Component& c) {
    // OnDestroyed goes only to components that had OnCreate. The flag records that it was sent.
    if (!c.created_ || c.destroyQueued_) return;
    c.destroyQueued_ = true;
    Guarded(c, [&] { c.OnDestroyed(); });
}

void World::RunPendingStarts() {
    MainThread::Require("World::RunPendingStarts");
    // OnStart may create more components; their starts run in this same call, in a further round.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        std::vector<Component*> live;
        for (Component* c : batch) {
            // Cleared even if the start is skipped below, so a component that is inactive now can
            // queue again when it is next activated.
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
            // OnStart may have destroyed or disabled the component, in which case it gets no
            // steps.
            if (lives[i]->alive.load() && c.active_) AddToSteps(c);
        }
    }
}

void World::Add(StepList& list, Component& c) {
    std::uint32_t& slot = c.stepSlots_[list.kind];
    // During a pass the items must not shift, so the component waits in adds and takes its first
    // step in a later pass.
    if (list.iterating) {
        slot = kAddedBit | static_cast<std::uint32_t>(list.adds.size());
        list.adds.push_back(&c);
        return;
    }
    const int order = c.Record().executionOrder;
    // Goes behind entries of equal order, so equals step in the order they were added: a new 0
    // among 0, 0, 10 lands at index 2. Emptied entries keep their order value, so the list stays
    // sorted for this search.
    auto it = std::upper_bound(list.items.begin(), list.items.end(), order,
                               [](int o, const StepEntry& e) { return o < e.order; });
    const std::size_t at = static_cast<std::size_t>(it - list.items.begin());
    list.items.insert(it, StepEntry{&c, order});
    for (std::size_t i = at; i < list.items.size(); ++i)
        if (Component* x = list.items[i].c) x->stepSlots_[list.kind] = static_cast<std::uint32_t>(i);
}

void World::Remove(StepList& list, Component& c) {
    std::uint32_t& slot = c.stepSlots_[list.kind];
    if (slot == Component::kNoSlot) return;
    if (slot & kAddedBit) {
        list.adds[slot & ~kAddedBit] = nullptr;
    } else {
        // Nulled in place, which keeps the other slots valid and lets a running pass skip the
        // entry.
        list.items[slot].c = nullptr;
        ++list.holes;
    }
    slot = Component::kNoSlot;
    // Compacting renumbers every slot, so it waits for more than 64 holes that fill over half the
    // list: 65 holes among 120 items qualify, 65 among 200 do not.
    if (!list.iterating && list.holes > 64 && list.holes * 2 > list.items.size()) Compact(list);
}

void World::Compact(StepList& list) {
    std::erase_if(list.items, [](const StepEntry& e) { return e.c == nullptr; });
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i].c->stepSlots_[list.kind] = static_cast<std::uint32_t>(i);
    list.holes = 0;
}

void World::AddToSteps(Component& c) {
    // One flag covers all five lists, so a component is in all the lists its record names or in
    // none.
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
    MainThread::Require("World::RunStep");
    list.iterating = true;
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read at its turn, since an earlier component's step may have removed this one.
        Component* c = list.items[i].c;
        if (!c) continue;
        Log::Guard([&] { (c->*step)(); }, [c] { return c->alive() ? c->ObjectName() : std::string(); });
    }
    // Turned off before the adds are merged, or Add would only put them back in the waiting list.
    list.iterating = false;
    if (list.holes > 0) Compact(list);
    if (!list.adds.empty()) {
        auto adds = std::move(list.adds);
        list.adds.clear();
        for (Component* c : adds)
            if (c) Add(list, *c);
    }
}

void World::RunTicks() { RunStep(ticks_, &Component::Tick); }
void World::RunFixedTicks() { RunStep(fixedTicks_, &Component::FixedTick); }
void World::RunLateTicks() { RunStep(lateTicks_, &Component::LateTick); }
void World::RunGui() { RunStep(guis_, &Component::Gui); }
void World::RunRectSizeChanged() { RunStep(rects_, &Component::OnRectSizeChanged); }

void World::TearDown(const std::vector<GameObject*>& order) {
    // Everything in the set is dead first; then OnDeactivated, then OnDestroyed, in reverse scene
    // order, an object's components last to first. The per-component flags keep each step to one
    // call per component. User code may add components meanwhile: each walk covers the
    // components there at its start.
    for (GameObject* o : order) Kill(*o);
    for (void (*step)(Component&) : {&World::SendDeactivated, &World::SendDestroyed}) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto& comps = (*it)->components_;
            // Walks by index because a callback may add components and so move the vector's
            // storage.
            for (std::size_t i = comps.size(); i-- > 0;) step(*comps[i]);
        }
    }
}

void World::Release(GameObject& object) {
    Scene* s = object.scene_;
    Transform& t = object.transform();
    if (t.parent_) {
        // The flag queues a parent once, however many of its children are released in the pass.
        if (!t.parent_->childrenPrune_) {
            t.parent_->childrenPrune_ = true;
            pruneChildren_.push_back(t.parent_);
        }
        t.parent_ = nullptr;
        // The world placement was composed through the old parent, so it has to go stale.
        t.Moved();
    } else if (s && !s->rootsPrune_) {
        s->rootsPrune_ = true;
        pruneRoots_.push_back(s);
    }
    std::vector<GameObject*> all;
    CollectDepthFirst(object, all);
    for (GameObject* o : all) {
        // FinishReleases recognises the entries to prune from the sibling lists by this mark.
        o->released_ = true;
        if (s && o->scene_ == s) graveyard_.push_back(TakeOut(*s, *o));
    }
}

void World::FinishReleases() {
    if (!inFlight_.empty()) return;  // a nested pass: the outermost one finishes
    // The lists are pruned before anything is freed, because the tests read released_ from the
    // objects themselves. The same holds for the alive test on the pending starts.
    for (Transform* p : pruneChildren_) {
        std::erase_if(p->children_, [](Transform* c) { return c->gameObject().released_; });
        p->childrenPrune_ = false;
        p->childrenStale_ = true;
    }
    pruneChildren_.clear();
    for (Scene* s : pruneRoots_) {
        std::erase_if(s->roots_, [](GameObject* r) { return r->released_; });
        s->rootsPrune_ = false;
        s->rootsStale_ = true;
    }
    pruneRoots_.clear();
    if (graveyard_.empty() && deadScenes_.empty()) return;
    std::erase_if(pendingStarts_, [](Component* c) { return !c->alive(); });
    // Emptied through a local, so graveyard_ is already clear while the destructors run.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    dead.clear();
    deadScenes_.clear();
}

void World::RunDeferredDestroys() {
    MainThread::Require("World::RunDeferredDestroys");
    // One pass: every queued object is torn down and taken out of its scene; the sibling lists
    // and the pending starts are purged once, then the memory is freed.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> queue;
        queue.swap(destroyQueue_);
        // Registered so that PurgeQueues can null entries of a scene unloaded by a callback.
        inFlight_.push_back(&queue);
        for (Object* item : queue) {
            if (!item) continue;  // its scene was unloaded meanwhile
            if (auto* g = dynamic_cast<GameObject*>(item)) {
                // Already torn down as part of an ancestor earlier in the queue.
                if (g->destroyQueued_) continue;
                std::vector<GameObject*> all;
                CollectDepthFirst(*g, all);
                // The whole subtree is marked first, so later queue entries for its children or
                // their components are skipped.
                for (GameObject* o : all) o->destroyQueued_ = true;
                TearDown(all);
                Release(*g);
            } else {
                auto* c = static_cast<Component*>(item);
                GameObject& o = c->gameObject();
                if (o.destroyQueued_) continue;
                SendDeactivated(*c);
                SendDestroyed(*c);
                // Set here as well for a component that was never created, since SendDestroyed
                // returns early for it.
                c->destroyQueued_ = true;
                auto& list = o.components_;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) {
                    // Moved to the graveyard, not freed, because an outer pass may still hold a
                    // pointer to it.
                    graveyard_.push_back(std::move(*it));
                    list.erase(it);
                }
            }
        }
        inFlight_.pop_back();
    }
    FinishReleases();
}

void World::SendAppFocus(bool focused) {
    MainThread::Require("World::SendAppFocus");
    // Works on a snapshot, so components that a handler creates do not get this message, and those
    // it kills are passed over.
    for (const LiveComponent& lc : SnapshotAll(false))
        if (lc.life->alive.load() && lc.c->active_) Guarded(*lc.c, [&] { lc.c->OnAppFocus(focused); });
}

void World::SendAppPause(bool paused) {
    MainThread::Require("World::SendAppPause");
    for (const LiveComponent& lc : SnapshotAll(false))
        if (lc.life->alive.load() && lc.c->active_) Guarded(*lc.c, [&] { lc.c->OnAppPause(paused); });
}

void World::Quit() {
    MainThread::Require("World::Quit");
    if (quitting_) return;
    quitting_ = true;
    Application::BeginQuit();
    // Inactive objects are included: each component that had OnCreate hears OnAppQuit, while all
    // scenes are still loaded.
    for (const LiveComponent& lc : SnapshotAll(true))
        if (lc.life->alive.load() && lc.c->created_) Guarded(*lc.c, [&] { lc.c->OnAppQuit(); });
    Application::RunQuitHandlers();
    // Held over all the unloads, so callbacks cannot bring up a new scene and the orphans last
    // until the end.
    ++teardown_;
    std::vector<Scene*> all;
    // Newest scene first, with the persistent set torn down after all of them.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        (*it)->doomed_ = true;
        all.push_back(it->get());
    }
    for (Scene* s : all) UnloadScene(*s);
    if (persistent_) {
        persistent_->doomed_ = true;
        TearDown(SceneOrder(*persistent_));
    }
    --teardown_;
    DropOrphans();
    // Handles what the callbacks above destroyed; the persistent set's own memory stays until
    // Clear.
    RunDeferredDestroys();
}

// Empties the world without sending OnDeactivated or OnDestroyed. The handle and load order
// counters keep running, so a handle from before the reset is not given out again.
void World::Clear() {
    RoutineScheduler::Main().Clear();
    // The kind must survive, as it selects the list's entry in each component's stepSlots_.
    for (StepList* l : {&ticks_, &fixedTicks_, &lateTicks_, &guis_, &rects_}) *l = StepList(l->kind);
    pendingStarts_.clear();
    destroyQueue_.clear();
    pruneChildren_.clear();
    pruneRoots_.clear();
    deferredActive_.clear();
    deactivating_ = 0;
    incoming_ = nullptr;
    orphans_ = nullptr;
    auto markDead = [](const Scene* s) {
        if (s)
            for (auto& o : s->objects_) o->MarkDead();
    };
    // Everything is marked dead before the first scene is freed, so life tokens held elsewhere
    // already read as dead while the destructors run.
    for (auto& s : scenes_) markDead(s.get());
    for (auto& s : pending_) markDead(s.get());
    markDead(persistent_.get());
    markDead(templates_.get());
    graveyard_.clear();
    deadScenes_.clear();
    inFlight_.clear();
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
