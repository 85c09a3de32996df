#pragma once
// The world: loaded scenes, the persistent set, the lifecycle batches, the per-step lists
// the frame loop runs, and deferred destroys. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

enum class LoadMode { Single, Additive };

class World {
public:
    static World& Main();

    // ---- scenes ----
    // A new scene in building state; fill it with Scene::CreateObject, then Activate it.
    Scene& BeginScene(std::string name, int buildIndex = -1);
    // Single mode tears down the replaced scenes first (objects kept across loads stay).
    void ActivateScene(Scene& scene, LoadMode mode);
    // Drops a scene that is still being built (its objects never ran a step).
    void DiscardScene(Scene& scene);
    // Tears the scene down (reverse scene order: OnDeactivated, then OnDestroyed) and drops it.
    void UnloadScene(Scene& scene);
    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene& scene);
    Scene& PersistentSet();
    // Loaded scenes in load order (not the persistent set).
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(std::string_view name) const;

    // ---- objects ----
    // Run-time creation into the active scene (or a default one); lifecycle runs at once.
    GameObject& CreateObject(std::string name);
    // An inert template object (in no scene, no lifecycle).
    GameObject& CreateTemplate(std::string name);
    // Run-time creation of a whole tree in one batch (Instantiate): the object joins the parent's
    // scene, else the active one, and gets no lifecycle step until RunCreationBatch.
    GameObject& CreateObjectDeferred(std::string name, GameObject* parent = nullptr);
    // One batch of OnCreate/OnActivated for objects made by CreateObjectDeferred, sorted as any
    // batch. Objects of a scene still being built wait for its activation instead.
    void RunCreationBatch(const std::vector<GameObject*>& objects);
    void DontDestroyOnLoad(GameObject& object);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Objects of a loaded scene or the persistent set, depth-first, persistent set first.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false) const;
    // The first object, in ForEachObject's order, that `accept` takes; it stops there. No snapshot
    // is made, so `accept` only looks: it must not create, destroy, move or activate objects.
    GameObject* FindFirstObject(const std::function<bool(GameObject&)>& accept, bool includeInactive = false) const;
    GameObject* FindObject(std::string_view name);
    const GameObject* FindObject(std::string_view name) const;
    // Live objects active in the hierarchy with this tag, in ForEachObject's order, from the tag
    // index (a walk for "Untagged" or when very many carry the tag): into `all` when given (cleared
    // first), else only the first is looked for. Answers the first or null.
    GameObject* FindTagged(std::string_view tag, std::vector<GameObject*>* all) const;
    // The scene's objects depth-first (dead ones too), without recursion.
    std::vector<GameObject*> SceneOrder(const Scene& scene) const;
    // A const World hands out what it finds as const.
    template <class T> T* FindFirstOfType(bool includeInactive = false);
    template <class T> const T* FindFirstOfType(bool includeInactive = false) const {
        return const_cast<World&>(*this).FindFirstOfType<T>(includeInactive);
    }
    template <class T> std::vector<T*> FindAllOfType(bool includeInactive = false);
    template <class T> std::vector<const T*> FindAllOfType(bool includeInactive = false) const {
        std::vector<T*> found = const_cast<World&>(*this).FindAllOfType<T>(includeInactive);
        return {found.begin(), found.end()};
    }

    // ---- lifecycle ----
    // The steps objects and the frame loop call are behind engine/scene/WorldInternal.h.
    // The quit sequence, the one place the app and tests use: Application::isQuitting() turns
    // true, OnAppQuit goes to every created live component, the quit handlers run (preferences
    // are saved there), then every scene (last loaded first) and the persistent set are torn down.
    void Quit();

    bool IsQuitting() const { return quitting_; }
    bool InTeardown() const { return teardown_ > 0; }
    // Drops everything without lifecycle steps (process reset for tests).
    void Clear();
    std::size_t PendingStartCount() const { return pendingStarts_.size(); }

private:
    friend class Scene;
    friend class WorldLifecycle;
    // Entry points for objects and the frame loop (WorldLifecycle).
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnEnabledChanged(Component& c);
    // A transform's parent changed: the object joins its parent's scene; activity follows.
    void OnParentChanged(GameObject& object, bool wasActiveInHierarchy);
    void RunPendingStarts();
    void RunTicks();
    void RunFixedTicks();
    void RunLateTicks();
    void RunGui();
    void RunRectSizeChanged();
    void RunDeferredDestroys();
    void SendAppFocus(bool focused);
    void SendAppPause(bool paused);

    // Entries keep their execution order when removed (a null component), so the list stays
    // sorted with holes in it; each component keeps its slot, so removal is O(1).
    struct StepEntry {
        Component* c;
        int order;
    };
    struct StepList {
        explicit StepList(int k) : kind(k) {}
        int kind;  // index into Component::stepSlots_
        std::vector<StepEntry> items;
        std::vector<Component*> adds;  // made while the list is walked; slot | kAddedBit
        std::size_t holes = 0;
        bool iterating = false;
    };
    struct LiveComponent {
        Component* c;
        std::shared_ptr<ObjectLife> life;
    };
    // `inSceneOrder`: the batch was collected depth-first (components in object order).
    void RunBatch(std::vector<Component*> batch, bool inSceneOrder = false);
    void Deactivate(Component& c);
    // The teardown steps, each at most once per component: OnDeactivated when it ran
    // OnActivated, OnDestroyed when it ran OnCreate.
    static void SendDeactivated(Component& c);
    static void SendDestroyed(Component& c);
    void AddToSteps(Component& c);
    void RemoveFromSteps(Component& c);
    void RunStep(StepList& list, void (Component::*step)());
    static void Add(StepList& list, Component& c);
    static void Remove(StepList& list, Component& c);
    static void Compact(StepList& list);
    // Object lists: swap-removal by slot (the order of a scene's object list carries nothing).
    static std::unique_ptr<GameObject> TakeOut(Scene& from, GameObject& o);
    static void PutIn(Scene& to, std::unique_ptr<GameObject> o);
    // Moves the objects of `root`'s subtree that are in `from` into `to`.
    void MoveSubtree(GameObject& root, Scene& from, Scene& to);
    // Dead at once: the object and its components, out of the step lists, routines stopped.
    void Kill(GameObject& object);
    void MarkDead(GameObject& object);
    void TearDown(const std::vector<GameObject*>& objectsInSceneOrder);
    // Takes the subtree out of its scene into graveyard_ (freed at the end of the destroy pass).
    void Release(GameObject& object);
    // Drops released entries from the sibling lists, purges the pending starts of dead
    // components and frees the graveyard.
    void FinishReleases();
    // Drops every queued entry that points into `scene` (before the scene is freed).
    void PurgeQueues(const Scene& scene);
    // Where run-time objects go: the active scene, or during a teardown a scene that survives.
    Scene& DefaultScene();
    void DropOrphans();
    void CollectDepthFirst(GameObject& o, std::vector<GameObject*>& out) const;
    void SortBySceneOrder(std::vector<Component*>& comps) const;
    std::vector<LiveComponent> Snapshot(const std::vector<GameObject*>& objects) const;
    std::vector<LiveComponent> SnapshotAll(bool includeInactive) const;
    void DeactivatePass(GameObject& object);
    void Sync(GameObject& object);
    // The tag index (every object with a tag other than "Untagged", alive or not, in any world):
    // kept by SetTag and the object's destructor.
    friend class GameObject;
    static void IndexTag(GameObject& object);
    static void UnindexTag(GameObject& object);
    // Where ForEachObject meets the object: its scene's rank, its root's index and each sibling
    // index down to it. False when the walk does not reach it.
    bool WalkPosition(const GameObject& object, std::vector<std::size_t>& out) const;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> pending_;  // scenes being built
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    int nextLoadOrder_ = 1;
    StepList ticks_{0}, fixedTicks_{1}, lateTicks_{2}, guis_{3}, rects_{4};
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::vector<Object*>*> inFlight_;  // queues being released (purged as the queue)
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;  // unloaded during a destroy pass
    std::vector<Transform*> pruneChildren_;
    std::vector<Scene*> pruneRoots_;
    Scene* incoming_ = nullptr;  // the scene a single load activates, while it replaces the others
    Scene* orphans_ = nullptr;   // objects made during a teardown that no scene survives
    // SetActive calls made during a deactivation pass, applied when the pass ends.
    int deactivating_ = 0;
    std::vector<std::pair<GameObject*, std::shared_ptr<ObjectLife>>> deferredActive_;
    bool quitting_ = false;
    int teardown_ = 0;
};

template <class T> T* World::FindFirstOfType(bool includeInactive) {
    T* found = nullptr;
    FindFirstObject([&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; }, includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindAllOfType(bool includeInactive) {
    std::vector<T*> out;
    FindFirstObject(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return false;
        },
        includeInactive);
    return out;
}

// Shorthands over World::Main().
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace Engine
