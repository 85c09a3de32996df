#pragma once
// Plays an input script (InputScript.h) on the engine clock. Start() adds a hook to frame phase
// 1 (clocks); from the next frame on, each frame runs the steps in order until one has to wait:
//  - wait s: until s seconds of real (unscaled) engine time have passed since the step began;
//    frames n: until n frames later; both go on in the frame they end, so {"wait": 1} started in
//    frame 10 lets the next step run in frame 70;
//  - key, tap, stick, touch: fed to Input, so they show at this frame's input sampling
//    (phase 7); a tap releases its key at the next frame's start;
//  - app: queued on the frame loop, applied in this frame's phase 2;
//  - device: applied at once (the UI notices in phase 7);
//  - steer: from now on, each frame before the sampling, the stick points from the object named
//    "Player" (found again whenever the one held is gone, so a respawn does not end the steer)
//    to the point, through the main camera's yaw (input y along the camera's horizontal forward,
//    x along its right; a camera looking straight down keeps the last yaw). Length 1, or 0
//    when the player stands on the point or there is no player. A stick step on the steered
//    stick, or {"steer": null}, ends it;
//  - until near: until the player's world position is within the distance of the point;
//    until event: until the event is raised after the step began. At its time-out the step
//    logs a warning naming the file and the step, and the script goes on.
// Events come from outside the engine: whoever owns the event bus forwards every raised name to
// NotifyEvent (the app does so for the SDK bus). The script ends after its last step (inputs
// stay as they are); Finished() tells. Main thread only, except NotifyEvent.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/input/InputScript.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Adds the phase-1 hook (once). A process reset drops the hook; the player then stands still.
    void Start();
    // One frame of the script (the hook calls it).
    void Update();
    // A bus event was raised. Safe from any thread.
    void NotifyEvent(std::string_view name);

    bool Finished() const { return next_ >= script_.steps.size(); }
    // Index of the step running or next to run.
    std::size_t CurrentStep() const { return next_; }
    const InputScript& script() const { return script_; }

private:
    bool Begin(const InputStep& step);  // true when the step is done at once
    bool Waiting(const InputStep& step);  // true while the step still waits
    void Steer();
    GameObject* Player();

    InputScript script_;
    std::size_t next_ = 0;
    bool begun_ = false;
    double stepStart_ = 0;
    std::int64_t stepStartFrame_ = 0;
    std::vector<KeyCode> releaseNext_;
    bool steering_ = false;
    Vector3 steerPoint_;
    std::string steerStick_;
    Vector3 yawForward_{0, 0, 1};
    Ref<GameObject> player_;
    FrameHooks::HookId hook_ = 0;
    bool started_ = false;
    bool finishLogged_ = false;

    std::mutex eventLock_;
    std::string awaitedEvent_;  // guarded by eventLock_
    bool eventSeen_ = false;    // guarded by eventLock_
};

}  // namespace Engine
