#pragma once
// Keyboard, axes, touches and named sticks, sampled once per frame in phase 7 (input and pointer
// events). Tests and input scripts feed it; what they feed between two samplings shows at the
// next one, in the order given.
//
// Keys: GetKey is true while held; GetKeyDown / GetKeyUp are true for the frame whose sampling
// saw the key go down / up (a press and a release fed before one sampling count as both).
// Axes "Horizontal" (D or RightArrow minus A or LeftArrow) and "Vertical" (W or UpArrow minus S
// or DownArrow): GetAxisRaw is -1, 0 or 1; GetAxis moves toward it at 3 units per second of
// real time and falls back to 0 at 3 per second, snapping to 0 first when the direction flips.
// Any other axis name logs "Input axis '<name>' is not set up." and reads 0.
//
// Touches (Input::touchCount, GetTouch): a finger that began in a sampling has phase Began, a
// moved one Moved (deltaPosition since the previous sampling), one with nothing new Stationary;
// an ended or cancelled finger shows once more with that phase and is gone at the next sampling.
// Each touch also drives the UI pointer of the same id (PointerEvents: began is Down, moved is
// Move, ended is Up; cancelled is an Up away from every control, so it never clicks).
// A began for a finger already down counts as a move; a move, end or cancel for a finger that is
// not down is ignored with a warning.
//
// Enhanced touch (EnhancedTouch) is switched on by a count: each Enable adds one, each Disable
// takes one; while the count is 0 activeFingers() is empty and the finger events do not fire.
//
// Sticks: Input::SetStick(name, value) holds a value for the joystick registered under that name
// (Joystick.h) until changed; it outlives the joystick object, so a scripted stick survives a
// respawn or a scene load. Main thread only.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/object/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 deltaPosition;  // since the previous sampling
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    static int touchCount();
    // The touch at `index` (in finger order); an index out of range logs an error and gives a
    // default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // ---- feeding (tests, input scripts) ----
    static void SetKey(KeyCode key, bool down);
    static void FeedTouch(int fingerId, TouchPhase phase, const Vector2& position);
    static void SetStick(std::string_view name, const Vector2& value);
    static void ClearStick(std::string_view name);
    static std::optional<Vector2> Stick(std::string_view name);

    // One sampling (the phase-7 hook calls it; tests without a frame loop may too).
    static void Sample();
    // Adds the phase-7 hook (idempotent; a process reset removes it and clears every input).
    static void Install();
    static bool Installed();
};

struct Finger {
    int index = 0;
    Vector2 screenPosition;
};

class EnhancedTouch {
public:
    static void Enable();
    // A Disable without a matching Enable logs a warning and keeps the count at 0.
    static void Disable();
    static bool enabled();
    static int enableCount();
    // Fingers down, in index order (empty while disabled).
    static std::vector<Finger> activeFingers();
    // Raised during the sampling, in the order the touches were fed, while enabled.
    static Event<const Finger&>& onFingerDown();
    static Event<const Finger&>& onFingerUp();
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::TouchPhase, "TouchPhase", {Engine::TouchPhase::Began, "Began"},
                  {Engine::TouchPhase::Moved, "Moved"}, {Engine::TouchPhase::Stationary, "Stationary"},
                  {Engine::TouchPhase::Ended, "Ended"}, {Engine::TouchPhase::Canceled, "Canceled"})
