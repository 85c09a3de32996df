#pragma once
// The running asynchronous load or unload of a scene (SceneManager::LoadSceneAsync and
// UnloadSceneAsync). A shared handle: copies see one operation. An empty handle (a name or index
// not in the build list) tests false.
//
// Loads: progress 0 when made; 0.5 after the first phase 4; the scene is built on the second
// phase 4 (progress 0.9, ready); the first phase 4 that finds it ready with allowSceneActivation
// set activates it (progress 1, isDone). While allowSceneActivation is false it holds at 0.9.
// A build failure completes the operation at once with failed() set and the error logged.
// Unloads: 0.5 after the first phase 4, unloaded on the second (progress 1, isDone).
// `completed()` is raised once when the operation is done; a handler added afterwards is not
// called. Awaitable from routines: `co_await op;` resumes once isDone (a null handle resumes at
// once).
#include <memory>
#include <string>

#include "engine/object/Event.h"
#include "engine/routine/Wait.h"

namespace Engine {

class AsyncOperation {
public:
    struct State;

    AsyncOperation() = default;
    AsyncOperation(std::nullptr_t) {}
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(std::nullptr_t) const { return !state_; }
    bool operator==(const AsyncOperation& o) const { return state_ == o.state_; }

    float progress() const;
    bool isDone() const;
    bool allowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
    // A build failure completed the operation; error() holds the reason.
    bool failed() const;
    const std::string& error() const;
    // The scene the operation loads or unloads.
    const std::string& sceneName() const;
    Event<AsyncOperation>& completed() const;

    std::shared_ptr<Wait> MakeWait() const;

    // Used by SceneManager.
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

struct AsyncOperation::State {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string sceneName;
    int mode = 0;            // LoadMode
    int step = 0;            // phase-4 passes taken
    float progress = 0;
    bool allowSceneActivation = true;
    bool ready = false;      // loads: built, waiting for activation
    bool done = false;
    bool failed = false;
    std::string error;
    int sceneHandle = 0;     // unloads: the scene to unload; loads: the built scene
    Event<AsyncOperation> completed;
};

}  // namespace Engine
