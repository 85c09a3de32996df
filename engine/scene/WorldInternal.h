#pragma once
// The world's lifecycle entry points: what objects and components report to it, and the steps
// the frame loop runs. Engine code only (engine/scene, engine/runtime, engine/ui); game and SDK
// code never includes this header.
#include "engine/scene/World.h"

namespace Engine {

class WorldLifecycle {
public:
    // ---- from objects and components ----
    static void OnComponentAttached(Component& c) { World::Main().OnComponentAttached(c); }
    static void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
        World::Main().OnActiveChanged(object, wasActiveInHierarchy);
    }
    static void OnEnabledChanged(Component& c) { World::Main().OnEnabledChanged(c); }
    // A transform's parent changed: the object joins its parent's scene; activity follows.
    static void OnParentChanged(GameObject& object, bool wasActiveInHierarchy) {
        World::Main().OnParentChanged(object, wasActiveInHierarchy);
    }

    // ---- frame-loop steps ----
    static void RunPendingStarts() { World::Main().RunPendingStarts(); }
    static void RunTicks() { World::Main().RunTicks(); }
    static void RunFixedTicks() { World::Main().RunFixedTicks(); }
    static void RunLateTicks() { World::Main().RunLateTicks(); }
    static void RunGui() { World::Main().RunGui(); }
    static void RunRectSizeChanged() { World::Main().RunRectSizeChanged(); }
    static void RunDeferredDestroys() { World::Main().RunDeferredDestroys(); }
    static void SendAppFocus(bool focused) { World::Main().SendAppFocus(focused); }
    static void SendAppPause(bool paused) { World::Main().SendAppPause(paused); }
};

}  // namespace Engine
