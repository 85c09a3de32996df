/*
 * Splits player motion between a frame side and a physics side that meet in private fields. Tick
 * samples input through ReadInput, while RequestJump merely arms a timer for the jump code. The
 * accessors hand out what is already stored, a few with a small clamp or product, so animation and
 * footstep code can query them without starting a probe or a step. The zone class sends trigger
 * and collision contacts through one Enter and Exit pair and holds a reference to one
 * PlayerMovement.
 */
#pragma once
// Moves the player: keyboard and on-screen joystick read each frame and turned by the camera's
// heading; in each physics step a ground probe, its own gravity (rising, falling, short-jump
// factors), slope following, turning toward the movement and jumps with coyote time, a jump
// buffer and optional air jumps. Drives the rigid body by setting its velocity (engine gravity
// off). Speed and gravity scale by keyed modifiers; PlayerSpeedZone adds one while the player is
// inside it.
#include <array>
#include <map>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Layers.h"
#include "gameplay/player/PlayerData.h"

namespace Palewick::GamePlay::Player {

class PlayerController;

enum class InputSource { Keyboard = 0, Joystick = 1 };

class PlayerMovement : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerMovement";

    Engine::Asset<PlayerData> _data;
    float _moveSpeed = 6;
    float _rotationSpeed = 720;
    float _moveInputDeadZone = 0.12f;
    bool _moveRelativeToCamera = true;
    Engine::Ref<Engine::Transform> _cameraTransform;
    float _jumpForce = 8;
    // Negative pulls down, since vertical speed is the y component of _velocity.
    float _gravity = -20;
    float _gravityScale = 1;
    float _fallGravityMultiplier = 1.5f;
    float _lowJumpMultiplier = 2;
    float _groundCheckDistance = 0.3f;
    float _groundCheckRadius = 0.2f;
    // -1 has every bit set, so by default the mask takes in all layers.
    Engine::LayerMask _groundLayer{-1};
    std::int32_t _maxJumpCount = 1;
    float _coyoteTime = 0.1f;
    float _jumpBufferTime = 0.1f;
    bool _enableKeyboardInput = true;
    Engine::KeyCode _keyUp = Engine::KeyCode::W, _keyDown = Engine::KeyCode::S, _keyLeft = Engine::KeyCode::A,
                    _keyRight = Engine::KeyCode::D, _keyJump = Engine::KeyCode::Space;
    std::string _joystickName = "PlayerMove";

    // Hands out a reference to the live member: a caller that keeps it sees later changes, so copy
    // the vector to hold on to one frame's value.
    const Engine::Vector3& InputDirection() const { return _inputDirection; }
    bool IsGrounded() const { return _isGrounded; }
    // Gives null in the air, even if _groundHit still holds an older hit. PlayerFootsteps relies
    // on that null to fall back to its default surface.
    Engine::Collider* GroundCollider() const { return _isGrounded ? _groundHit.collider : nullptr; }
    float MoveSpeed() const { return _moveSpeed; }
    float InputMagnitude() const { return _inputDirection.magnitude(); }
    // Reads the stored _velocity, not the rigid body.
    float VerticalVelocity() const { return _velocity.y; }
    InputSource ActiveInputSource() const { return _activeInputSource; }
    const Engine::Vector3& KeyboardInputRaw() const { return _keyboardInputRaw; }
    const Engine::Vector3& JoystickInputRaw() const { return _joystickInputRaw; }
    bool KeyJumpPressed() const { return _keyJumpPressed; }
    bool KeyJumpDownThisFrame() const { return _keyJumpDownThisFrame; }
    // Settings below 1 count as 1, so 0 or -3 still means one jump. Read the limit here rather
    // than from the raw field.
    int MaxJumpCount() const { return _maxJumpCount < 1 ? 1 : _maxJumpCount; }
    int JumpsRemaining() const { return _jumpsRemaining; }
    bool IsMovementLocked() const { return _isMovementLocked; }
    float SpeedMultiplier() const { return _effectiveSpeedMultiplier; }
    // With the default speed of 6, a combined multiplier of 1.5 gives 9.
    float CurrentMoveSpeed() const { return _moveSpeed * _effectiveSpeedMultiplier; }
    float Gravity() const { return _gravity; }
    float GravityScale() const { return _gravityScale; }
    float EffectiveGravity() const { return _effectiveGravityThisStep; }

    bool TryJump();
    bool CanTryJump() const;
    bool ConsumeJumpRequest();
    void ApplyMovement();
    // Does no jump itself. A repeated request sets the timer back to the full _jumpBufferTime; the
    // times don't add up.
    void RequestJump() { _jumpBufferTimer = _jumpBufferTime; }
    // Clears the input direction and leaves _velocity alone, so the stored vertical speed is kept.
    // InputMagnitude then reads 0 until a new direction is stored.
    void StopHorizontalMovement() { _inputDirection = Engine::Vector3::zero; }
    void ResetMovementState();
    void SetMovementLocked(bool locked);
    // The key is a plain address used for identity, so the same pointer must be passed to
    // RemoveSpeedModifier to name this entry.
    void AddSpeedModifier(const void* key, float multiplier);
    void RemoveSpeedModifier(const void* key);
    void ClearSpeedModifiers();
    void AddGravityScaleModifier(const void* key, float multiplier);
    void RemoveGravityScaleModifier(const void* key);
    void ClearGravityScaleModifiers();
    // Replaces the base scale and turns negatives into 0, so that a scale can't flip gravity
    // upward. Factors in _gravityScaleModifiers are kept apart and not touched.
    void SetGravityScale(float scale) { _gravityScale = scale < 0 ? 0 : scale; }
    void ApplyGravityOnly();
    // Const, so it can't store its result; the value kept for the current step is the one
    // EffectiveGravity returns.
    float ComputeEffectiveGravity() const;
    void ApplyDataIfPresent();

    void OnCreate() override;
    void Tick() override { ReadInput(); }

    static void DeclareFields(Engine::Serial::TableBuilder<PlayerMovement>& t);

private:
    void ReadInput();
    Engine::Vector3 TransformInputByCameraYaw(const Engine::Vector3& input);
    void CheckGroundFixed();
    void UpdateJumpTimers(float dt);
    // Step 6 of the physics step: the gravity of this step (0 on the ground) and the new vertical speed.
    float StepGravity(float dt);
    static float Product(const std::map<const void*, float>& modifiers);
    const PlayerData* Tuning() const;

    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<PlayerController> _player;
    Engine::Ref<Engine::Collider> _bodyCollider;
    Engine::Vector3 _velocity;
    Engine::Vector3 _inputDirection;
    bool _isGrounded = false;
    Engine::RaycastHit _groundHit;
    float _coyoteTimer = 0;
    float _jumpBufferTimer = 0;
    int _jumpsRemaining = 1;
    // Six slots held inside the object: whatever fills them can record no more than six hits at a
    // time.
    std::array<Engine::RaycastHit, 6> _groundHits{};
    bool _isMovementLocked = false;
    bool _isKinematicBeforeLock = false;
    // One factor per key: owners with different addresses hold entries side by side, while a
    // single address can't hold two.
    std::map<const void*, float> _speedModifiers;
    // Starts at 1, the neutral factor, so CurrentMoveSpeed equals _moveSpeed until a modifier
    // changes it.
    float _effectiveSpeedMultiplier = 1;
    std::map<const void*, float> _gravityScaleModifiers;
    float _effectiveGravityScaleMultiplier = 1;
    float _effectiveGravityThisStep = 0;
    Engine::Vector3 _keyboardInputRaw, _joystickInputRaw;
    InputSource _activeInputSource = InputSource::Keyboard;
    bool _keyUpPressed = false, _keyDownPressed = false, _keyLeftPressed = false, _keyRightPressed = false;
    bool _keyJumpPressed = false, _keyJumpDownThisFrame = false;
    Engine::Quaternion _cameraYawCache = Engine::Quaternion::identity;
};

class PlayerSpeedZone : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerSpeedZone";

    std::string _playerTag = "Player";
    Engine::Ref<Engine::ParticleSystem> _vfxWhileInside;

    float SpeedMultiplier() const { return _speedMultiplier; }
    void SetSpeedMultiplier(float value);
    PlayerMovement* Tracked() const { return _tracked.get(); }

    void OnCreate() override;
    void OnDeactivated() override;
    void OnTriggerEnter(Engine::Collider& other) override { Enter(other); }
    void OnTriggerExit(Engine::Collider& other) override { Exit(other); }
    // Solid contact is handled like a trigger overlap, so the zone's collider may be of either
    // kind. The pointer is tested first because Enter takes a reference.
    void OnCollisionEnter(const Engine::Collision& c) override {
        if (c.collider) Enter(*c.collider);
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        if (c.collider) Exit(*c.collider);
    }

    static void DeclareFields(Engine::Serial::TableBuilder<PlayerSpeedZone>& t);

private:
    void Enter(Engine::Collider& other);
    void Exit(Engine::Collider& other);
    // An empty tag accepts any collider; otherwise the collider itself must carry the tag.
    bool Matches(const Engine::Collider& other) const { return _playerTag.empty() || other.CompareTag(_playerTag); }
    float _speedMultiplier = 1.5f;
    Engine::Ref<PlayerMovement> _tracked;
    Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Palewick::GamePlay::Player
