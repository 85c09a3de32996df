/*
 * Declares three separate components that share no state with one another. PlayerAnimator turns
 * named states into hashes and remembers the last one requested; PlayerRagdoll gathers its bones
 * at creation and flips between two modes; PlayerFootsteps works out the surface underfoot and
 * caches it per collider. Their public fields are set up from outside, and OnCreate turns them
 * into the private hashes, lists and caches that the other methods read.
 */
#pragma once
// How the player looks and sounds: the animator front (states and parameters), the ragdoll
// (bones switched to loose bodies on death, back to the start pose on revive) and the footsteps
// (a step sound by ground surface and a dust puff at the foot, from the run animation's events).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateUser.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Palewick::GamePlay::Effects {
class UnitEffects;
}

namespace Palewick::GamePlay::Player {

class PlayerController;

class PlayerAnimator : public Engine::Component, public Engine::IAnimatorStateUser {
public:
    static constexpr const char* kTypeName = "PlayerAnimator";
    static const int ANIM_SPEED;
    static const int ANIM_VERTICAL_VELOCITY;

    Engine::Ref<Engine::Animator> _animator;
    // Must match the state names in the animator; OnCreate hashes them, and the Play calls use
    // only the hashes.
    std::string _idleState = "Idle", _runState = "Run", _jumpState = "Jump", _dieState = "Die";
    float _crossFadeTime = 0.1f;

    Engine::Animator* AnimatorComponent() const { return _animator.get(); }
    // Idle and run can be requested every frame, as a repeat does nothing. Jump and die pass true,
    // so a second jump in the air starts its animation again.
    void PlayIdle() { PlayState(_idleHash, false); }
    void PlayRun() { PlayState(_runHash, false); }
    void PlayJump() { PlayState(_jumpHash, true); }
    void PlayDie() { PlayState(_dieHash, true); }
    void PlayState(int stateHash, bool forceRestart);
    void SetSpeed(float value);
    void SetVerticalVelocity(float value);
    int CurrentStateHash() const { return _currentStateHash; }

    // Returns the names as they are set now, not the hashes, so it gives a useful answer before
    // OnCreate.
    std::vector<std::string> AnimatorStatesUsed() const override { return {_idleState, _runState, _jumpState, _dieState}; }
    const Engine::Animator* StatesAnimator() const override;

    void OnCreate() override;
    static void DeclareFields(Engine::Serial::TableBuilder<PlayerAnimator>& t);

private:
    int _idleHash = 0, _runHash = 0, _jumpHash = 0, _dieHash = 0;
    // 0 until the first state is requested, so that first request normally goes through.
    int _currentStateHash = 0;
};

class PlayerRagdoll : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerRagdoll";

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody> _mainRigidbody;
    Engine::Ref<Engine::Collider> _mainCollider;
    // When false, the bones stay where they fell as the ragdoll is switched off, until something
    // else moves them.
    bool _resetBonePoseOnDisable = true;
    // Layer given to the objects of the bone colliders in OnCreate. It stays on them after the
    // ragdoll is switched off; empty leaves the layers alone.
    std::string _ragdollLayer = "Ragdoll";
    // Negative means keep each bone's own damping; 0 or more replaces it while the ragdoll is
    // active.
    float _linearDamping = -1;
    float _angularDamping = -1;
    bool _logDetectedBodies = false;

    float GravityScale() const { return _gravityScale; }
    // Negative values become 0, which leaves the bones weightless. FixedTick reads the scale each
    // step, so a change acts on a ragdoll already falling.
    void SetGravityScale(float value) { _gravityScale = value < 0 ? 0 : value; }
    bool IsActive() const { return _isActive; }
    int RagdollBodyCount() const { return static_cast<int>(_ragdollBodies.size()); }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& Bodies() const { return _ragdollBodies; }

    void EnableRagdoll();
    void EnableRagdoll(const Engine::Vector3& impulse);
    void DisableRagdoll();

    void OnCreate() override;
    void FixedTick() override;
    static void DeclareFields(Engine::Serial::TableBuilder<PlayerRagdoll>& t);

private:
    void SetRagdollActive(bool active, const Engine::Vector3* impulse);

    float _gravityScale = 1;
    // Holds every body in the children except the main one. The snapshot lists below share its
    // indices, so adding, removing or reordering a bone has to be done in all of them.
    std::vector<Engine::Ref<Engine::Rigidbody>> _ragdollBodies;
    std::vector<Engine::Ref<Engine::Collider>> _ragdollColliders;
    std::vector<Engine::Vector3> _boneInitialLocalPositions;
    std::vector<Engine::Quaternion> _boneInitialLocalRotations;
    std::vector<bool> _boneUseGravityInitial;
    std::vector<float> _boneLinearDampingInitial, _boneAngularDampingInitial;
    bool _isActive = false;
};

enum class SurfaceType { Grass = 0, Stone = 1 };

class PlayerFootsteps : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerFootsteps";
    static constexpr const char* GrassTag = "Grass";
    static constexpr const char* StoneTag = "Stone";

    Engine::Ref<Effects::UnitEffects> _effects;
    Engine::Ref<Engine::Transform> leftFootAnchor, rightFootAnchor;
    Engine::Ref<PlayerController> _player;
    float _volume = 1;
    bool _requireGrounded = true;
    SurfaceType _defaultSurface = SurfaceType::Grass;

    // A step differs between the feet only in the anchor handed to the smoke effect; sound and
    // surface are worked out the same way.
    void PlayFootstepLeft() { PlayFootstep(leftFootAnchor.get()); }
    void PlayFootstepRight() { PlayFootstep(rightFootAnchor.get()); }
    SurfaceType CachedSurface() const { return _cachedSurface; }

    void OnCreate() override;
    static void DeclareFields(Engine::Serial::TableBuilder<PlayerFootsteps>& t);
    static void RegisterOperations();

private:
    void PlayFootstep(Engine::Transform* anchor);
    // 0 stands for no ground seen yet. It is updated together with _cachedSurface, which is valid
    // for this collider alone.
    std::uint64_t _cachedGroundCollider = 0;  // instance id of the last ground collider
    SurfaceType _cachedSurface = SurfaceType::Grass;
};

}  // namespace Palewick::GamePlay::Player

// Placed outside the namespace, hence the full names. A new surface needs its entry here as well
// as in the enum.
ENGINE_ENUM_NAMES(Palewick::GamePlay::Player::SurfaceType, "SurfaceType",
                  {Palewick::GamePlay::Player::SurfaceType::Grass, "Grass"},
                  {Palewick::GamePlay::Player::SurfaceType::Stone, "Stone"})
