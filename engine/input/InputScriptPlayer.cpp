/*
 * Plays a parsed script from a hook in the Clocks phase of the frame. Each Update first releases
 * the keys tapped in the previous one, then runs steps until one has to wait, and last points the
 * steered stick. Steps that need no wait therefore all take effect in the same frame. Begin starts
 * a step once and Waiting is asked again on later frames, with begun_ telling the two apart.
 * NotifyEvent shares the awaited event with the update under eventLock_.
 */
#include "engine/input/InputScriptPlayer.h"

#include <cmath>

#include "engine/device/DeviceProfile.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/World.h"
#include "engine/serial/Json.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
constexpr const char* kPlayerName = "Player";

double Now() { return Time::Mutable().unscaledTime; }
}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

// The hook captures this, so it must be gone before the object is.
InputScriptPlayer::~InputScriptPlayer() {
    if (started_) FrameHooks::Main().RemoveHook(hook_);
}

void InputScriptPlayer::Start() {
    if (started_) return;
    started_ = true;
    hook_ = FrameHooks::Main().AddHook(FramePhase::Clocks, "InputScript", [this] { Update(); });
    Log::Info("Input script " + script_.file + ": " + std::to_string(script_.steps.size()) + " steps");
}

// Names that are not awaited are dropped, so an event raised before its until step began does not
// count. A match is latched until the next Update looks at it.
void InputScriptPlayer::NotifyEvent(std::string_view name) {
    std::lock_guard lock(eventLock_);
    if (!awaitedEvent_.empty() && awaitedEvent_ == name) eventSeen_ = true;
}

// The cached object is used while it is active and still has the name; otherwise the world is
// searched again, so steering picks up a replacement. May return null.
GameObject* InputScriptPlayer::Player() {
    GameObject* p = player_.get();
    if (p && p->activeInHierarchy() && p->name() == kPlayerName) return p;
    p = World::Main().FindObject(kPlayerName);
    player_ = Ref<GameObject>(p);
    return p;
}

// Writes the stick on each call, and writes zero when there is no player or the target is within a
// millimetre on the ground plane.
void InputScriptPlayer::Steer() {
    Vector2 stick;
    GameObject* player = Player();
    if (player) {
        if (Camera* cam = Camera::main()) {
            Vector3 f = WorldForward(cam->transform());
            f.y = 0;
            // A camera looking almost straight up or down has no usable yaw, so the last good
            // direction is kept.
            if (f.x * f.x + f.z * f.z > 1e-4f) yawForward_ = f.normalized();
        }
        Vector3 d = steerPoint_ - WorldPosition(player->transform());
        d.y = 0;
        if (d.sqrMagnitude() > 1e-6f) {
            // With yaw forward (0, 0, 1), right is (1, 0, 0); a target offset of (3, 0, 4) then
            // gives the stick (0.6, 0.8).
            const Vector3 right{yawForward_.z, 0, -yawForward_.x};
            stick = Vector2(Vector3::Dot(d, right), Vector3::Dot(d, yawForward_)).normalized();
        }
    }
    Input::SetStick(steerStick_, stick);
}

// Returns true when the step is complete at once, and false when Waiting must decide. The start
// time and frame are taken first because Waiting measures from them.
bool InputScriptPlayer::Begin(const InputStep& step) {
    stepStart_ = Now();
    stepStartFrame_ = Time::Mutable().frameCount;
    switch (step.kind) {
        case InputStepKind::Wait:
        case InputStepKind::Frames:
            return false;
        case InputStepKind::Key:
            Input::SetKey(step.key, step.down);
            return true;
        case InputStepKind::Tap:
            Input::SetKey(step.key, true);
            // The release waits for the next Update, so that a sampling in between can see the key
            // down.
            releaseNext_.push_back(step.key);
            return true;
        case InputStepKind::Stick:
            // Without this, Steer at the end of the same Update would overwrite the value set
            // here.
            if (steering_ && steerStick_ == step.name) steering_ = false;
            Input::SetStick(step.name, step.value);
            return true;
        case InputStepKind::Steer:
            if (step.point) {
                // Changing sticks zeroes the old one, which would otherwise hold its last
                // direction.
                if (steering_ && steerStick_ != step.name) Input::SetStick(steerStick_, {});
                steering_ = true;
                steerPoint_ = *step.point;
                steerStick_ = step.name;
            } else {
                if (steering_) Input::SetStick(steerStick_, {});
                steering_ = false;
            }
            return true;
        case InputStepKind::Until:
            if (!step.point) {
                std::lock_guard lock(eventLock_);
                awaitedEvent_ = step.name;
                // Cleared so that a match from an earlier until step cannot satisfy this one.
                eventSeen_ = false;
            }
            return false;
        case InputStepKind::Touch:
            Input::FeedTouch(step.finger, step.phase, step.position);
            return true;
        case InputStepKind::App:
            FrameHooks::Main().QueueAppEvent({step.app, step.app == AppEventKind::Quit ? true : step.appValue});
            return true;
        case InputStepKind::Device:
            if (step.reachability) Device::SetReachability(*step.reachability);
            if (step.orientation) Device::SetOrientation(*step.orientation);
            if (step.screenWidth || step.screenHeight)
                Device::SetScreenSize(step.screenWidth.value_or(Device::Profile().screenWidth),
                                      step.screenHeight.value_or(Device::Profile().screenHeight));
            return true;
    }
    return true;
}

bool InputScriptPlayer::Waiting(const InputStep& step) {
    const double elapsed = Now() - stepStart_;
    switch (step.kind) {
        case InputStepKind::Wait:
            return elapsed + kTimeTolerance < step.seconds;
        case InputStepKind::Frames:
            // Begun at frame 10 with 3 frames, this waits through frame 12 and ends at 13; 0
            // frames ends at once.
            return Time::Mutable().frameCount - stepStartFrame_ < step.frames;
        case InputStepKind::Until: {
            bool reached = false;
            if (step.point) {
                GameObject* player = Player();
                reached = player && Vector3::Distance(WorldPosition(player->transform()), *step.point) <= step.within;
            } else {
                std::lock_guard lock(eventLock_);
                reached = eventSeen_;
            }
            // Success is tested before the timeout, so a target reached on the last frame logs no
            // warning. A timeout does not stop the script.
            if (reached) return false;
            if (elapsed + kTimeTolerance >= step.timeout) {
                Log::Warning("Input script " + script_.file + ": " + step.Describe(next_) + " timed out after " +
                             Serial::DumpCompact(Serial::FloatToJson(static_cast<float>(step.timeout))) +
                             " s; going on.");
                return false;
            }
            return true;
        }
        default:
            return false;
    }
}

void InputScriptPlayer::Update() {
    for (KeyCode k : releaseNext_) Input::SetKey(k, false);
    releaseNext_.clear();
    while (next_ < script_.steps.size()) {
        const InputStep& step = script_.steps[next_];
        if (!begun_) {
            begun_ = true;
            if (!Begin(step) && Waiting(step)) break;
        } else if (Waiting(step)) {
            break;
        }
        // Stops listening once the wait is over, whether by event or timeout.
        if (step.kind == InputStepKind::Until && !step.point) {
            std::lock_guard lock(eventLock_);
            awaitedEvent_.clear();
        }
        begun_ = false;
        ++next_;
    }
    // Runs after the steps, so a new target takes effect in the same frame, and goes on through
    // later waits and past the last step until a step stops it.
    if (steering_) Steer();
    if (Finished() && !finishLogged_) {
        finishLogged_ = true;
        Log::Info("Input script " + script_.file + ": done");
    }
}

}  // namespace Engine
