#pragma once
// One scene load under way or prepared: its activation condition, the engine's operation once
// the load started, and the actions run at its start and end.
#include <functional>
#include <string>

#include "engine/scene/AsyncOperation.h"

namespace Vankit::SceneSystem {

struct SceneInfo {
    using Action = std::function<void()>;

    std::string sceneName;
    // The load may switch once its data is in.
    bool conditionActiveScene = false;
    // Empty until the load starts.
    Engine::AsyncOperation loadingOperation;
    Action callbackStartLoadScene;
    Action callbackEndLoadScene;
    // The transition screen covers this load: a load that cannot start or fails closes it.
    bool coveredByTransition = false;
};

}  // namespace Vankit::SceneSystem
