#pragma once
// Input scripts: a JSON timeline of input, app events and device changes, played on the engine
// clock by InputScriptPlayer. The app plays one from --input FILE; tests and benchmarks load
// them the same way.
//
//   {"steps": [
//     {"wait": 1.5},                                   seconds of engine (real) time
//     {"frames": 3},                                   whole frames
//     {"key": "W", "down": true},                      hold or release a key
//     {"tap": "Space"},                                down this frame, up the next
//     {"stick": "PlayerMove", "x": 0.0, "y": 1.0},     hold a named stick (each axis in [-1, 1])
//     {"steer": [4, 0, 12]},                           each frame point the stick from "Player"
//     {"steer": [4, 0, 12], "stick": "Other"},         ... through the main camera's yaw;
//     {"steer": null},                                 stop steering (the stick goes to 0)
//     {"until": {"near": [4, 0, 12], "within": 0.5}, "timeout": 10},
//     {"until": {"event": "Revive"}, "timeout": 5},    a bus event (see InputScriptPlayer)
//     {"touch": {"finger": 0, "phase": "began", "x": 540, "y": 300}},
//     {"app": "pause", "value": true},                 also "focus"; {"app": "quit"}
//     {"device": {"reachability": "none", "orientation": "LandscapeLeft",
//                 "screenWidth": 2400, "screenHeight": 1080}}
//   ]}
//
// Reading is strict: a text that is not JSON, a member other than "steps", a step that is not an
// object, an unknown step or member, or a value of the wrong type or range is an error naming
// the file and the step: "<file>: steps[3] (key): member 'down': expected true or false".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class InputStepKind { Wait, Frames, Key, Tap, Stick, Steer, Until, Touch, App, Device };

struct InputStep {
    InputStepKind kind = InputStepKind::Wait;
    double seconds = 0;          // wait
    std::int64_t frames = 0;     // frames
    KeyCode key = KeyCode::None; // key, tap
    bool down = false;           // key
    std::string name;            // stick and steer: the stick; until: the event
    Vector2 value;               // stick
    std::optional<Vector3> point;  // steer (none: stop), until near
    float within = 0;            // until near
    double timeout = 0;          // until
    int finger = 0;              // touch
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;            // touch, screen pixels
    AppEventKind app = AppEventKind::Focus;
    bool appValue = true;
    // device: each change is optional
    std::optional<std::string> reachability;  // "none", "carrier" or "wifi"
    std::optional<std::string> orientation;
    std::optional<int> screenWidth, screenHeight;

    // "steps[3] (key)", as errors and logs name it.
    std::string Describe(std::size_t index) const;
};

struct InputScript {
    std::string file;  // as given, for messages
    std::vector<InputStep> steps;

    // Reads a script; on failure the error names the file, the step and the member.
    static Result<InputScript> Parse(std::string_view text, const std::string& file);
    static Result<InputScript> Load(const std::string& path);
};

std::string_view InputStepKindName(InputStepKind kind);

}  // namespace Engine
