#pragma once
// A scene: a named set of objects in the build list, loaded single or additive.
// Objects are owned here; roots keep their order (the scene order is depth-first over them).
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // True for the set of objects kept across loads.
    bool isPersistentSet() const { return persistent_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // While the scene is being built (before activation): a new object, no lifecycle yet.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks an object of a scene being built to join the persistent set at activation.
    void KeepAcrossLoads(GameObject& object);

private:
    friend class World;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    int loadOrder_ = 0;
    bool loaded_ = false;
    bool building_ = false;
    bool persistent_ = false;
    bool doomed_ = false;        // being unloaded: objects made now go elsewhere
    bool tearingDown_ = false;   // inside its own teardown
    bool rootsStale_ = false;    // root sibling indexes need renumbering
    bool rootsPrune_ = false;    // released roots to drop at the end of the destroy pass
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> keep_;
};

}  // namespace Engine
