/*
 * Queues key and touch changes and applies them together, so the getters give the same answers
 * between two samplings. SetKey and FeedTouch only append; Sample then settles the key edges,
 * steps the axes from the held keys and applies the touches, raising pointer and finger events as
 * it goes. Install hooks Sample into the input phase of the frame. Stick values bypass the queues
 * and change at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

namespace {
// Both rates are per unit of delta time: a delta of 0.1 moves an axis by at most 0.3, towards the
// held side or back to 0.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Where a cancelled touch lifts its pointer: away from every control, so it never clicks.
const Vector2 kCancelPoint{-1.0e9f, -1.0e9f};

struct KeyFeed {
    KeyCode key;
    bool down;
};
struct TouchFeed {
    int finger;
    TouchPhase phase;
    Vector2 position;
};
struct Axis {
    float value = 0;
    float raw = 0;
};

// held is the standing state of each key, while down and up mark changes made by the latest
// sampling.
struct InputState {
    std::array<bool, kKeyCodeCount> held{}, down{}, up{};
    bool anyDown = false;
    std::vector<KeyFeed> keyFeed;
    std::vector<TouchFeed> touchFeed;
    std::vector<Touch> touches;  // in finger order
    Axis horizontal, vertical;
    std::map<std::string, Vector2, std::less<>> sticks;
    int enhancedCount = 0;
    bool installed = false;
    FrameHooks::HookId hook = 0;
};

// Finger events live apart from the state so that a reset can clear them in place (handlers
// hold no pointer to the state).
struct FingerEvents {
    Event<const Finger&> down, up;
};

InputState& S() {
    static InputState* s = [] {
        auto* state = new InputState();
        ProcessState::Register("Engine.Input", [state] {
            // The hook goes first because the wipe loses its id. Afterwards installed is false, so
            // Install can add the hook again.
            if (state->installed) FrameHooks::Main().RemoveHook(state->hook);
            *state = InputState{};
        });
        return state;
    }();
    return *s;
}

FingerEvents& Fingers() {
    static FingerEvents* f = [] {
        auto* events = new FingerEvents();
        ProcessState::Register("Engine.Input.Fingers", [events] {
            events->down.Clear();
            events->up.Clear();
        });
        return events;
    }();
    return *f;
}

// Key 0 is refused although the arrays have a slot for it. Sample indexes the arrays with queued
// keys directly and relies on SetKey having made this test.
bool ValidKey(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount;
}

// Two keys for the same side count once and opposite sides cancel: D with the right arrow gives 1,
// D with A gives 0.
float Pair(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    const auto& held = S().held;
    const bool plus = held[static_cast<int>(plusA)] || held[static_cast<int>(plusB)];
    const bool minus = held[static_cast<int>(minusA)] || held[static_cast<int>(minusB)];
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

void StepAxis(Axis& axis, float raw, float dt) {
    axis.raw = raw;
    if (raw != 0.0f) {
        // A change of direction drops the old value at once instead of easing through it: value
        // 0.6 with raw -1 and a delta of 0.1 becomes 0, then -0.3.
        if (axis.value != 0.0f && (axis.value > 0.0f) != (raw > 0.0f)) axis.value = 0.0f;
        axis.value = Mathf::MoveTowards(axis.value, raw, kAxisSensitivity * dt);
    } else {
        axis.value = Mathf::MoveTowards(axis.value, 0.0f, kAxisGravity * dt);
    }
}

const Axis* FindAxis(std::string_view name) {
    if (name == "Horizontal") return &S().horizontal;
    if (name == "Vertical") return &S().vertical;
    Log::Error("Input axis '" + std::string(name) + "' is not set up.");
    return nullptr;
}

// The pointer leads into the touches vector, so do not use it after an insert or erase. It is null
// for an unknown finger.
Touch* FindTouch(int finger) {
    for (Touch& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// An ended or cancelled touch stays in the list until the next sampling, so that its last phase
// can be read; this tells it from a finger still down.
bool Live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

void RaiseFinger(Event<const Finger&>& event, int finger, const Vector2& position) {
    // Subscriptions stay in place while enhanced touch is off; the events are simply not raised.
    if (S().enhancedCount <= 0) return;
    event.Raise(Finger{finger, position});
}

void ApplyTouch(const TouchFeed& f) {
    Touch* t = FindTouch(f.finger);
    const bool down = t && Live(*t);
    switch (f.phase) {
        case TouchPhase::Began:
            // A second Began for a finger that is still down counts as a move, so the pointer gets
            // no second press without a release.
            if (down) {
                ApplyTouch({f.finger, TouchPhase::Moved, f.position});
                return;
            }
            // A finger that lifted and came down again within one sampling reuses its slot, which
            // keeps each finger id unique in the list.
            if (t) *t = Touch{f.finger, f.position, {}, TouchPhase::Began};
            else {
                auto& all = S().touches;
                // Inserting before the first larger id keeps finger order: with 0 and 2 present, 1
                // goes between them.
                auto at = std::find_if(all.begin(), all.end(), [&](const Touch& x) { return x.fingerId > f.finger; });
                all.insert(at, Touch{f.finger, f.position, {}, TouchPhase::Began});
            }
            // The touch is stored before the events go out, so a handler reading the touches
            // already finds this finger.
            PointerEvents::Down(f.position, f.finger);
            RaiseFinger(Fingers().down, f.finger, f.position);
            return;
        default:
            break;
    }
    // Moved, stationary, ended, cancelled: only for a finger that is down.
    if (!down) {
        Log::Warning("Touch " + std::to_string(f.finger) + " " + EnumToString(f.phase) +
                     " ignored: that finger is not down.");
        return;
    }
    // Several moves in one sampling add up: from x 10, moves to 15 and 25 give a delta of 5 + 10 =
    // 15.
    t->deltaPosition = t->deltaPosition + (f.position - t->position);
    t->position = f.position;
    switch (f.phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A finger that began this sampling stays Began; one that moved stays Moved.
            if (t->phase != TouchPhase::Began && t->phase != TouchPhase::Moved) t->phase = f.phase;
            PointerEvents::Move(f.position, f.finger);
            return;
        default:
            t->phase = f.phase;
            // On a cancel the pointer is lifted at the far point, but finger listeners still
            // receive the position that was fed.
            PointerEvents::Up(f.phase == TouchPhase::Ended ? f.position : kCancelPoint, f.finger);
            RaiseFinger(Fingers().up, f.finger, f.position);
            return;
    }
}
}  // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().held[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().down[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().up[static_cast<int>(key)]; }
bool Input::anyKey() {
    const auto& held = S().held;
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}
// Stays true for the whole sampling even if the key was released again within it.
bool Input::anyKeyDown() { return S().anyDown; }

float Input::GetAxis(std::string_view axis) {
    const Axis* a = FindAxis(axis);
    return a ? a->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view axis) {
    const Axis* a = FindAxis(axis);
    return a ? a->raw : 0.0f;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& all = S().touches;
    if (index < 0 || index >= static_cast<int>(all.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touch count " +
                   std::to_string(all.size()) + ").");
        // A bad index is logged and yields a default touch, so loop up to touchCount.
        return {};
    }
    return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::SetKey(KeyCode key, bool down) {
    // A key outside the range is dropped without a log entry.
    if (!ValidKey(key)) return;
    S().keyFeed.push_back({key, down});
}

void Input::FeedTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    S().touchFeed.push_back({fingerId, phase, position});
}

// The value persists across samplings until it is set again or removed with ClearStick.
void Input::SetStick(std::string_view name, const Vector2& value) {
    auto& sticks = S().sticks;
    auto it = sticks.find(name);
    if (it == sticks.end()) sticks.emplace(std::string(name), value);
    else it->second = value;
}

void Input::ClearStick(std::string_view name) {
    auto& sticks = S().sticks;
    auto it = sticks.find(name);
    if (it != sticks.end()) sticks.erase(it);
}

std::optional<Vector2> Input::Stick(std::string_view name) {
    const auto& sticks = S().sticks;
    auto it = sticks.find(name);
    // An absent stick gives no value, which callers can tell apart from a stick resting at zero.
    if (it == sticks.end()) return std::nullopt;
    return it->second;
}

void Input::Sample() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    auto keys = std::move(s.keyFeed);
    s.keyFeed.clear();
    for (const KeyFeed& k : keys) {
        const auto i = static_cast<std::size_t>(k.key);
        // Edges are set only when the held state changes, so a repeated press counts once. A press
        // and release queued together set both down and up and leave held false.
        if (k.down && !s.held[i]) {
            s.held[i] = true;
            s.down[i] = true;
            s.anyDown = true;
        } else if (!k.down && s.held[i]) {
            s.held[i] = false;
            s.up[i] = true;
        }
    }
    // The axes step after the keys are settled, so a press from this sampling already counts. The
    // unscaled delta keeps them independent of time scaling.
    const float dt = static_cast<float>(Time::Mutable().unscaledDelta);
    StepAxis(s.horizontal, Pair(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow), dt);
    StepAxis(s.vertical, Pair(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow), dt);

    // Touches: last sampling's ended fingers go, the rest hold still until fed.
    std::erase_if(s.touches, [](const Touch& t) { return !Live(t); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // UI handlers and finger listeners may feed more; that waits for the next sampling.
    auto feed = std::move(s.touchFeed);
    s.touchFeed.clear();
    for (const TouchFeed& f : feed) ApplyTouch(f);
}

void Input::Install() {
    auto& s = S();
    // A second hook would sample twice a frame, and the second pass would clear the key edges set
    // by the first.
    if (s.installed) return;
    s.installed = true;
    s.hook = FrameHooks::Main().AddHook(FramePhase::Input, "Input", [] { Input::Sample(); });
}

bool Input::Installed() { return S().installed; }

// Calls are counted: after two Enable calls it takes two Disable calls to turn enhanced touch off.
void EnhancedTouch::Enable() { ++S().enhancedCount; }

void EnhancedTouch::Disable() {
    auto& s = S();
    if (s.enhancedCount <= 0) {
        Log::Warning("EnhancedTouch.Disable: enhanced touch is not enabled.");
        return;
    }
    --s.enhancedCount;
}

bool EnhancedTouch::enabled() { return S().enhancedCount > 0; }
int EnhancedTouch::enableCount() { return S().enhancedCount; }

// Leaves out fingers that ended in the latest sampling, although touches still lists them, and is
// empty while enhanced touch is off.
std::vector<Finger> EnhancedTouch::activeFingers() {
    std::vector<Finger> out;
    if (!enabled()) return out;
    for (const Touch& t : S().touches)
        if (Live(t)) out.push_back({t.fingerId, t.position});
    return out;
}

// A reset clears the listeners but keeps the event object, so this reference stays valid while the
// subscriptions are lost.
Event<const Finger&>& EnhancedTouch::onFingerDown() { return Fingers().down; }
Event<const Finger&>& EnhancedTouch::onFingerUp() { return Fingers().up; }

}  // namespace Engine
