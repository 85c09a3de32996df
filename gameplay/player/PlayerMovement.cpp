/*
 * Turns keyboard and joystick input into the velocity and facing of the player's rigid body, with
 * its own gravity in place of the engine's. ReadInput stores a direction and remembers a jump
 * press; a physics step then runs ApplyMovement or ApplyGravityOnly, which probe the ground,
 * update the timers, add gravity and write the velocity. TryJump just changes the stored vertical
 * velocity, which the next such step hands to the body. Speed and gravity modifiers are kept per
 * key and multiplied together; PlayerSpeedZone uses them to change the speed of a player inside
 * it.
 */
#include "gameplay/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Player {

using Engine::Vector3;

const PlayerData* PlayerMovement::Tuning() const {
    // The component's own asset wins over the controller's. With neither, the result is null and
    // the values held in the fields stay in use.
    if (const PlayerData* own = _data.get()) return own;
    if (auto* p = _player.get()) return p->Data();
    return nullptr;
}

void PlayerMovement::OnCreate() {
    _player = GetRef<PlayerController>();
    _rb = GetRef<Engine::Rigidbody>();
    _bodyCollider = GetRef<Engine::Collider>();
    if (!_bodyCollider.get())
        Engine::Log::Warning("[" + name() + "] Không có Collider trên Player. Ground check có thể không chính xác.");
    if (auto* rb = _rb.get()) {
        // Physics may not turn the body, because ApplyMovement sets its facing. Engine gravity is
        // off because StepGravity adds its own; with both, the player would fall too fast.
        rb->SetConstraints(rb->constraints() | Engine::RigidbodyConstraints::FreezeRotation);
        rb->SetAngularVelocity(Vector3::zero);
        rb->SetUseGravity(false);
    }
    // Must come before the jump count is filled, since the asset may change the maximum.
    ApplyDataIfPresent();
    _jumpsRemaining = MaxJumpCount();
}

void PlayerMovement::ApplyDataIfPresent() {
    const PlayerData* d = Tuning();
    if (!d) return;
    _moveSpeed = d->moveSpeed;
    _rotationSpeed = d->rotationSpeed;
    _jumpForce = d->jumpForce;
    _gravity = d->gravity;
    _groundCheckDistance = d->groundCheckDistance;
    _groundCheckRadius = d->groundCheckRadius;
    _groundLayer = d->groundLayer;
    // The lower limits keep the asset usable: at least one jump, no reversed gravity from the
    // scale, and multipliers that cannot weaken gravity.
    _maxJumpCount = std::max(1, d->maxJumpCount);
    _gravityScale = std::max(0.0f, d->gravityScale);
    _fallGravityMultiplier = std::max(1.0f, d->fallGravityMultiplier);
    _lowJumpMultiplier = std::max(1.0f, d->lowJumpMultiplier);
}

void PlayerMovement::ReadInput() {
    using Engine::Input;
    _keyJumpDownThisFrame = false;
    // A locked player keeps no stale keys or direction, and returning here means a press made
    // during the lock is not buffered.
    if (_isMovementLocked) {
        _inputDirection = _keyboardInputRaw = _joystickInputRaw = Vector3::zero;
        _keyUpPressed = _keyDownPressed = _keyLeftPressed = _keyRightPressed = _keyJumpPressed = false;
        return;
    }
    Vector3 keyboard;
    if (_enableKeyboardInput) {
        _keyLeftPressed = Input::GetKey(_keyLeft);
        _keyRightPressed = Input::GetKey(_keyRight);
        _keyDownPressed = Input::GetKey(_keyDown);
        _keyUpPressed = Input::GetKey(_keyUp);
        _keyJumpPressed = Input::GetKey(_keyJump);
        float x = (_keyRightPressed ? 1.0f : 0.0f) - (_keyLeftPressed ? 1.0f : 0.0f);
        float z = (_keyUpPressed ? 1.0f : 0.0f) - (_keyDownPressed ? 1.0f : 0.0f);
        // Keeps diagonals from being longer than straight input: right plus up gives (1, 1), which
        // becomes about (0.71, 0.71).
        if (x * x + z * z > 1) {
            const float l = std::sqrt(x * x + z * z);
            x /= l;
            z /= l;
        }
        keyboard = {x, 0, z};
        _keyJumpDownThisFrame = Input::GetKeyDown(_keyJump);
    } else {
        _keyUpPressed = _keyDownPressed = _keyLeftPressed = _keyRightPressed = _keyJumpPressed = false;
    }
    _keyboardInputRaw = keyboard;
    Vector3 stick;
    if (!_joystickName.empty())
        if (auto* joystick = Engine::Joystick::Find(_joystickName)) {
            const float h = joystick->Horizontal(), v = joystick->Vertical();
            if (h != 0 || v != 0) {
                stick = {h, 0, v};
                // Shorter pushes keep their length for now, so the comparison with the keyboard
                // sees how far the stick is moved.
                if (h * h + v * v > 1) stick = stick.normalized();
            }
        }
    _joystickInputRaw = stick;
    // The longer input wins; a tie, including no input at all, goes to the keyboard.
    const bool useStick = stick.sqrMagnitude() > keyboard.sqrMagnitude();
    _activeInputSource = useStick ? InputSource::Joystick : InputSource::Keyboard;
    const Vector3 chosen = useStick ? stick : keyboard;
    Vector3 direction;
    // Beyond the dead zone the direction gets length 1, so a half push moves at full speed: (0.3,
    // 0, 0.4) has length 0.5 and becomes (0.6, 0, 0.8).
    if (chosen.sqrMagnitude() > _moveInputDeadZone * _moveInputDeadZone && chosen.magnitude() > 1e-5f)
        direction = chosen * (1.0f / chosen.magnitude());
    if (_moveRelativeToCamera && direction.sqrMagnitude() > 0) direction = TransformInputByCameraYaw(direction);
    // The press stays valid for _jumpBufferTime, so one made shortly before landing can still be
    // used.
    if (_enableKeyboardInput && _keyJumpDownThisFrame) _jumpBufferTimer = _jumpBufferTime;
    _inputDirection = direction;
}

Vector3 PlayerMovement::TransformInputByCameraYaw(const Vector3& input) {
    Engine::Transform* cam = _cameraTransform.get();
    if (!cam) {
        if (auto* main = Engine::Camera::main()) cam = &main->transform();
    }
    if (!cam) return input;
    const Vector3 f = cam->forward();
    // Only the horizontal heading counts. A camera looking almost straight up or down has none
    // worth using, so the last good yaw is kept and the controls do not spin.
    if (f.x * f.x + f.z * f.z > 1e-4f) _cameraYawCache = Engine::Quaternion::LookRotation(Vector3(f.x, 0, f.z).normalized());
    return _cameraYawCache * input;
}

void PlayerMovement::CheckGroundFixed() {
    Engine::Rigidbody* rb = _rb.get();
    const Vector3 position = rb ? rb->position() : transform().position();
    float r = _groundCheckRadius;
    const float d = _groundCheckDistance;
    Vector3 origin;
    Engine::Collider* body = _bodyCollider.get();
    if (body) {
        const Engine::Bounds b = body->bounds();
        // The probe is kept narrower than the body so that it does not catch walls beside it: with
        // horizontal extents of 0.15 the limit is 0.135, which replaces a radius of 0.2. The limit
        // itself is at least 0.05.
        const float e = std::max(0.05f, 0.9f * std::min(b.extents.x, b.extents.z));
        // Starts the sphere slightly above the base of the collider, so that it does not begin
        // inside the ground.
        origin = {b.center.x, b.min().y + _groundCheckRadius + 0.02f, b.center.z};
        r = std::min(_groundCheckRadius, e);
    } else {
        // Without a collider, the body position is taken as the height of the feet.
        origin = position + Vector3::up * (r + 0.05f);
    }
    const int count = Engine::Physics::SphereCastNonAlloc(origin, r, Vector3::down, _groundHits, d, _groundLayer.value,
                                                          Engine::QueryTriggerInteraction::Ignore);
    const Engine::RaycastHit* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& hit = _groundHits[static_cast<std::size_t>(i)];
        // The cast may report the player's own collider, which must not count as ground.
        if (!hit.collider || hit.collider == body) continue;
        if (!best || hit.distance < best->distance) best = &hit;
    }
    // Walking off an edge clears the small downward speed that StepGravity holds on the ground, so
    // the fall starts from zero.
    if (_isGrounded && !best && _velocity.y <= 0) _velocity.y = 0;
    _isGrounded = best != nullptr;
    // An empty hit in the air keeps an old slope normal from being used.
    _groundHit = best ? *best : Engine::RaycastHit{};
    if (_isGrounded) _jumpsRemaining = MaxJumpCount();
}

void PlayerMovement::UpdateJumpTimers(float dt) {
    if (_jumpBufferTimer > 0) _jumpBufferTimer -= dt;
    // Refilled on the ground and run down in the air, which leaves a short time to jump after an
    // edge. It needs this step's ground result, so CheckGroundFixed runs first.
    if (_isGrounded) _coyoteTimer = _coyoteTime;
    else if (_coyoteTimer > 0) _coyoteTimer -= dt;
}

float PlayerMovement::StepGravity(float dt) {
    float g = 0;
    if (_isGrounded && _velocity.y <= 0) {
        // A small constant downward speed keeps the player in contact with the ground instead of
        // letting gravity build up.
        _velocity.y = -2;
    } else {
        g = _gravity * _gravityScale * _effectiveGravityScaleMultiplier;
        // With the default asset and no modifiers, gravity is -30 when falling, -40 when rising
        // with the jump key released and -20 when it is held. Letting go early therefore makes a
        // lower jump.
        if (_velocity.y < 0) g *= _fallGravityMultiplier;
        else if (_velocity.y > 0 && !_keyJumpPressed) g *= _lowJumpMultiplier;
        _velocity.y += g * dt;
    }
    _effectiveGravityThisStep = g;
    // The limit is negative, so the larger value is the slower fall: -30.4 with a limit of -30
    // becomes -30.
    if (const PlayerData* data = Tuning(); data && data->maxFallSpeed < 0) _velocity.y = std::max(_velocity.y, data->maxFallSpeed);
    return g;
}

// The airborne formula of StepGravity without changing any state. It does not look at the ground,
// and the two must be changed together.
float PlayerMovement::ComputeEffectiveGravity() const {
    float g = _gravity * _gravityScale * _effectiveGravityScaleMultiplier;
    if (_velocity.y < 0) g *= _fallGravityMultiplier;
    else if (_velocity.y > 0 && !_keyJumpPressed) g *= _lowJumpMultiplier;
    return g;
}

void PlayerMovement::ApplyMovement() {
    Engine::Rigidbody* rb = _rb.get();
    if (!rb) return;
    if (_isMovementLocked) {
        _velocity = Vector3::zero;
        return;
    }
    const float dt = Engine::Time::fixedDelta();
    CheckGroundFixed();
    UpdateJumpTimers(dt);
    // Standing still stops the body entirely and skips gravity, so it does not creep down a slope.
    if (_isGrounded && _inputDirection.sqrMagnitude() <= 1e-4f && _velocity.y <= 0) {
        _velocity = Vector3::zero;
        rb->SetVelocity(Vector3::zero);
        return;
    }
    Vector3 v = _inputDirection * (_moveSpeed * _effectiveSpeedMultiplier);
    bool onSlope = false;
    if (_isGrounded && _inputDirection.sqrMagnitude() > 1e-4f && _velocity.y <= 0) {
        const Vector3 n = _groundHit.normal;
        if (n.sqrMagnitude() > 1e-4f) {
            const float s = v.magnitude();
            // Removes the part of the movement that points along the normal, then restores the
            // speed so that slopes do not slow the player. For v (6, 0, 0) and normal (-0.6, 0.8,
            // 0), p is (3.84, 2.88, 0) with length 4.8, scaled back to (4.8, 3.6, 0).
            const Vector3 p = v - n * (Vector3::Dot(v, n) / n.sqrMagnitude());
            if (p.sqrMagnitude() > 1e-4f) {
                v = p.normalized() * s;
                onSlope = true;
            }
        }
    }
    StepGravity(dt);
    // On the ground, height follows the surface; otherwise it follows the jump and gravity
    // velocity.
    rb->SetVelocity({v.x, onSlope ? v.y : _velocity.y, v.z});
    if (_inputDirection.sqrMagnitude() > 0.01f) {
        const Engine::Quaternion target = Engine::Quaternion::LookRotation(_inputDirection, Vector3::up);
        const Engine::Quaternion current = rb->rotation();
        // A quaternion and its negative mean the same rotation, hence the absolute value. The cap
        // at 1 keeps rounding from pushing acos out of its range.
        const float c = std::min(std::fabs(Engine::Quaternion::Dot(current, target)), 1.0f);
        Engine::Quaternion next = target;
        if (c <= 0.999999f) {
            const float angle = 2.0f * std::acos(c) * Engine::Mathf::Rad2Deg;
            // The fraction gives a steady turn rate: 720 degrees per second over a 0.02 s step is
            // 14.4 degrees, so a 90 degree turn uses 0.16. Closer than one step, it lands on the
            // target.
            if (angle != 0) next = Engine::Quaternion::Slerp(current, target, std::min(1.0f, _rotationSpeed * dt / angle));
        }
        rb->MoveRotation(next);
    }
}

void PlayerMovement::ApplyGravityOnly() {
    Engine::Rigidbody* rb = _rb.get();
    if (!rb || _isMovementLocked) return;
    const float dt = Engine::Time::fixedDelta();
    CheckGroundFixed();
    UpdateJumpTimers(dt);
    StepGravity(dt);
    // The sideways velocity is taken from the body, so a push it already has is kept and the input
    // direction is ignored.
    const Vector3 current = rb->velocity();
    rb->SetVelocity({current.x, _velocity.y, current.z});
}

bool PlayerMovement::CanTryJump() const {
    if (_jumpsRemaining <= 0) return false;
    if (_isGrounded || _coyoteTimer > 0) return true;
    // In the air, after the grace time, a jump needs an earlier one. With a maximum of 2, walking
    // off an edge leaves 2 and gives false; after one jump 1 is left and a second is allowed.
    return _jumpsRemaining < MaxJumpCount();
}

bool PlayerMovement::TryJump() {
    if (!CanTryJump()) return false;
    --_jumpsRemaining;
    _coyoteTimer = 0;
    // Ending the buffer here keeps one press from causing two jumps.
    _jumpBufferTimer = 0;
    _velocity.y = _jumpForce;
    _isGrounded = false;
    return true;
}

bool PlayerMovement::ConsumeJumpRequest() {
    if (_jumpBufferTimer <= 0) return false;
    // Asking uses the press up, so a caller that then fails to jump has lost it.
    _jumpBufferTimer = 0;
    return true;
}

float PlayerMovement::Product(const std::map<const void*, float>& modifiers) {
    // No modifiers give 1. Entries of 0.5 and 1.5 give 0.75, and a single 0 stops the effect
    // completely.
    float p = 1;
    for (const auto& [key, m] : modifiers) p *= m;
    return std::max(0.0f, p);
}

void PlayerMovement::AddSpeedModifier(const void* key, float multiplier) {
    if (!key) return;
    // One entry per key: adding again replaces the old value. The key is compared but not
    // followed. The product is rebuilt from the map, so removing a 0 later works without a
    // division.
    _speedModifiers[key] = std::max(0.0f, multiplier);
    _effectiveSpeedMultiplier = Product(_speedModifiers);
}

void PlayerMovement::RemoveSpeedModifier(const void* key) {
    if (_speedModifiers.erase(key)) _effectiveSpeedMultiplier = Product(_speedModifiers);
}

void PlayerMovement::ClearSpeedModifiers() {
    if (_speedModifiers.empty()) return;
    _speedModifiers.clear();
    _effectiveSpeedMultiplier = 1;
}

void PlayerMovement::AddGravityScaleModifier(const void* key, float multiplier) {
    if (!key) return;
    // Follows the same key rules as the speed modifiers, in a map of its own, so one object can
    // use the same key in both.
    _gravityScaleModifiers[key] = std::max(0.0f, multiplier);
    _effectiveGravityScaleMultiplier = Product(_gravityScaleModifiers);
}

void PlayerMovement::RemoveGravityScaleModifier(const void* key) {
    if (_gravityScaleModifiers.erase(key)) _effectiveGravityScaleMultiplier = Product(_gravityScaleModifiers);
}

void PlayerMovement::ClearGravityScaleModifiers() {
    if (_gravityScaleModifiers.empty()) return;
    _gravityScaleModifiers.clear();
    _effectiveGravityScaleMultiplier = 1;
}

void PlayerMovement::SetMovementLocked(bool locked) {
    // A repeated lock must stop here, or the kinematic flag set by the first one would be saved as
    // the state to restore.
    if (locked == _isMovementLocked) return;
    _isMovementLocked = locked;
    Engine::Rigidbody* rb = _rb.get();
    if (!rb) return;
    if (!locked) {
        rb->SetIsKinematic(_isKinematicBeforeLock);
        return;
    }
    _isKinematicBeforeLock = rb->isKinematic();
    // Motion is cleared before the body turns kinematic, so none is left over when it is unlocked.
    if (!rb->isKinematic()) {
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
    rb->SetIsKinematic(true);
    _inputDirection = Vector3::zero;
    _jumpBufferTimer = 0;
    _velocity = Vector3::zero;
}

void PlayerMovement::ResetMovementState() {
    // Unlocking first gives the body back its earlier kinematic state, which decides below whether
    // its velocities are cleared.
    SetMovementLocked(false);
    ClearSpeedModifiers();
    ClearGravityScaleModifiers();
    _velocity = Vector3::zero;
    _coyoteTimer = _jumpBufferTimer = 0;
    _effectiveGravityThisStep = 0;
    _inputDirection = Vector3::zero;
    // Puts the asset's values back over changes made at run time, and comes before the jump refill
    // that depends on them.
    ApplyDataIfPresent();
    _jumpsRemaining = MaxJumpCount();
    if (auto* rb = _rb.get(); rb && !rb->isKinematic()) {
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
}

void PlayerMovement::DeclareFields(Engine::Serial::TableBuilder<PlayerMovement>& t) {
    t.Field("_data", &PlayerMovement::_data)
        .Field("_moveSpeed", &PlayerMovement::_moveSpeed)
        .Field("_rotationSpeed", &PlayerMovement::_rotationSpeed)
        .Field("_moveInputDeadZone", &PlayerMovement::_moveInputDeadZone)
        .Field("_moveRelativeToCamera", &PlayerMovement::_moveRelativeToCamera)
        .Field("_cameraTransform", &PlayerMovement::_cameraTransform)
        .Field("_jumpForce", &PlayerMovement::_jumpForce)
        .Field("_gravity", &PlayerMovement::_gravity)
        .Field("_gravityScale", &PlayerMovement::_gravityScale)
        .Field("_fallGravityMultiplier", &PlayerMovement::_fallGravityMultiplier)
        .Field("_lowJumpMultiplier", &PlayerMovement::_lowJumpMultiplier)
        .Field("_groundCheckDistance", &PlayerMovement::_groundCheckDistance)
        .Field("_groundCheckRadius", &PlayerMovement::_groundCheckRadius)
        .Field("_groundLayer", &PlayerMovement::_groundLayer)
        .Field("_maxJumpCount", &PlayerMovement::_maxJumpCount)
        .Field("_coyoteTime", &PlayerMovement::_coyoteTime)
        .Field("_jumpBufferTime", &PlayerMovement::_jumpBufferTime)
        .Field("_enableKeyboardInput", &PlayerMovement::_enableKeyboardInput)
        .Field("_joystickName", &PlayerMovement::_joystickName);
}

// ---- PlayerSpeedZone ----

void PlayerSpeedZone::OnCreate() { _collider = GetRef<Engine::Collider>(); }

void PlayerSpeedZone::SetSpeedMultiplier(float value) {
    _speedMultiplier = std::max(0.0f, value);
    // The zone is the key, so a player already inside gets the new value at once in place of the
    // old one.
    if (auto* tracked = _tracked.get()) tracked->AddSpeedModifier(this, _speedMultiplier);
}

void PlayerSpeedZone::Enter(Engine::Collider& other) {
    // The zone follows one player at a time; further entries are ignored while one is tracked.
    if (_tracked.get() || !Matches(other)) return;
    auto* movement = other.gameObject().GetComponentInParent<PlayerMovement>();
    if (!movement) return;
    movement->AddSpeedModifier(this, _speedMultiplier);
    _tracked = Engine::Ref<PlayerMovement>(movement);
    if (auto* vfx = _vfxWhileInside.get(); vfx && !vfx->isPlaying()) vfx->Play(true);
}

void PlayerSpeedZone::Exit(Engine::Collider& other) {
    PlayerMovement* tracked = _tracked.get();
    if (!tracked || !Matches(other)) return;
    // The collider may sit on a child object, so its parent movement is compared. Another player
    // leaving does not end the effect for the tracked one.
    if (other.gameObject().GetComponentInParent<PlayerMovement>() != tracked) return;
    tracked->RemoveSpeedModifier(this);
    _tracked = {};
    if (auto* vfx = _vfxWhileInside.get(); vfx && vfx->isPlaying()) vfx->Stop(true);
}

void PlayerSpeedZone::OnDeactivated() {
    // Takes the modifier back when the zone is switched off with a player inside, without relying
    // on an exit call. Otherwise the player would keep the changed speed.
    if (auto* tracked = _tracked.get()) tracked->RemoveSpeedModifier(this);
    _tracked = {};
    if (auto* vfx = _vfxWhileInside.get(); vfx && vfx->isPlaying()) vfx->Stop(true);
}

void PlayerSpeedZone::DeclareFields(Engine::Serial::TableBuilder<PlayerSpeedZone>& t) {
    t.Field("_speedMultiplier", &PlayerSpeedZone::_speedMultiplier)
        .Field("_playerTag", &PlayerSpeedZone::_playerTag)
        .Field("_vfxWhileInside", &PlayerSpeedZone::_vfxWhileInside);
}

}  // namespace Palewick::GamePlay::Player
