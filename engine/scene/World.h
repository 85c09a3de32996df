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
    GameObject* FindObject(std::string_view name) const;
    template <class T> T* FindFirstOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindAllOfType(bool includeInactive = false) const;

    // ---- lifecycle (called by objects and the frame loop) ----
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
    // OnAppQuit to every live component, then every scene and the persistent set torn down.
    void Quit();

    bool IsQuitting() const { return quitting_; }
    bool InTeardown() const { return teardown_ > 0; }
    // Drops everything without lifecycle steps (process reset for tests).
    void Clear();
    std::size_t PendingStartCount() const { return pendingStarts_.size(); }

private:
    struct StepList {
        std::vector<Component*> items;
        std::vector<Component*> adds;
        bool iterating = false;
        bool dirty = false;
    };
    // `inSceneOrder`: the batch was collected depth-first (components in object order).
    void RunBatch(std::vector<Component*> batch, bool inSceneOrder = false);
    void Deactivate(Component& c);
    void AddToSteps(Component& c);
    void RemoveFromSteps(Component& c);
    void RunStep(StepList& list, void (Component::*step)());
    static void Add(StepList& list, Component& c);
    static void Remove(StepList& list, Component& c);
    void MarkDead(GameObject& object);
    void TearDown(const std::vector<GameObject*>& objectsInSceneOrder);
    // Drops the object's components from the pending starts (before it is released).
    void ForgetPendingStarts(const GameObject& object);
    void Release(GameObject& object);
    Scene& DefaultScene();
    void CollectDepthFirst(GameObject& o, std::vector<GameObject*>& out) const;
    std::vector<GameObject*> SceneOrder(const Scene& scene) const;
    void SortBySceneOrder(std::vector<Component*>& comps) const;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> pending_;  // scenes being built
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    int nextLoadOrder_ = 1;
    StepList ticks_, fixedTicks_, lateTicks_, guis_, rects_;
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> destroyQueue_;
    bool quitting_ = false;
    int teardown_ = 0;
};

template <class T> T* World::FindFirstOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindAllOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

// Shorthands over World::Main().
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace Engine
