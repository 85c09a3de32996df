/*
 * Drives an animator by hashed state names, swaps a character between animated and ragdoll form,
 * and turns footstep events into sound and smoke. Each component's OnCreate fills the references
 * that were left unset and prepares the caches the later calls depend on, so it has to run first.
 * The ragdoll keeps the main body and collider on one side and the bones on the other, and
 * SetRagdollActive flips both sides together. Footsteps read the ground from PlayerMovement and
 * the audio controller from PlayerController, and stay silent when either is missing.
 */
#include "gameplay/player/PlayerPresentation.h"

#include <fmt/format.h>

#include "core/audio/AudioObjectController.h"
#include "core/audio/eAudio.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/serial/Layers.h"
#include "engine/scene/SceneCodecs.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"

namespace Palewick::GamePlay::Player {

using Engine::Vector3;

// ---- PlayerAnimator ----

const int PlayerAnimator::ANIM_SPEED = Engine::Animator::StringToHash("Speed");
const int PlayerAnimator::ANIM_VERTICAL_VELOCITY = Engine::Animator::StringToHash("VerticalVelocity");

// Looks the component up when the reference is unset, so it also answers before OnCreate has run.
// Being const, it doesn't store what it finds.
const Engine::Animator* PlayerAnimator::StatesAnimator() const {
    if (auto* a = _animator.get()) return a;
    return GetComponent<Engine::Animator>();
}

void PlayerAnimator::OnCreate() {
    if (!_animator.get()) _animator = GetRef<Engine::Animator>();
    if (!_animator.get())
        Engine::Log::Warning("[" + name() + "] Không tìm thấy Animator — animation sẽ bị tắt.");
    // The names are hashed once here, so changing _idleState or its siblings later has no effect
    // on the Play calls until OnCreate runs again.
    _idleHash = Engine::Animator::StringToHash(_idleState);
    _runHash = Engine::Animator::StringToHash(_runState);
    _jumpHash = Engine::Animator::StringToHash(_jumpState);
    _dieHash = Engine::Animator::StringToHash(_dieState);
}

// Calling PlayRun every frame starts one cross-fade, because the second call finds its hash
// already current; a forced state such as the jump restarts each time. _currentStateHash holds the
// last state requested here, not the one the animator reports, so a state started elsewhere isn't
// noticed. Without an animator nothing is recorded.
void PlayerAnimator::PlayState(int stateHash, bool forceRestart) {
    Engine::Animator* a = _animator.get();
    if (!a || (!forceRestart && stateHash == _currentStateHash)) return;
    a->CrossFade(stateHash, _crossFadeTime, 0, 0.0f);
    _currentStateHash = stateHash;
}

void PlayerAnimator::SetSpeed(float value) {
    if (auto* a = _animator.get()) a->SetFloat("Speed", value);
}

void PlayerAnimator::SetVerticalVelocity(float value) {
    if (auto* a = _animator.get()) a->SetFloat("VerticalVelocity", value);
}

void PlayerAnimator::DeclareFields(Engine::Serial::TableBuilder<PlayerAnimator>& t) {
    t.Field("_animator", &PlayerAnimator::_animator)
        .Field("_idleState", &PlayerAnimator::_idleState)
        .Field("_runState", &PlayerAnimator::_runState)
        .Field("_jumpState", &PlayerAnimator::_jumpState)
        .Field("_dieState", &PlayerAnimator::_dieState)
        .Field("_crossFadeTime", &PlayerAnimator::_crossFadeTime);
}

// ---- PlayerRagdoll ----

void PlayerRagdoll::OnCreate() {
    if (!_animator.get()) _animator = Engine::Ref<Engine::Animator>(GetComponentInChildren<Engine::Animator>(true));
    // The main body and collider must be known before the scans below, which use them to tell the
    // character's own parts from the bones.
    if (!_mainRigidbody.get()) _mainRigidbody = GetRef<Engine::Rigidbody>();
    if (!_mainCollider.get()) _mainCollider = GetRef<Engine::Collider>();
    _ragdollBodies.clear();
    _ragdollColliders.clear();
    for (Engine::Rigidbody* body : gameObject().GetComponentsInChildren<Engine::Rigidbody>(true))
        if (body != _mainRigidbody.get()) _ragdollBodies.emplace_back(body);
    for (Engine::Collider* c : gameObject().GetComponentsInChildren<Engine::Collider>(true)) {
        if (c == _mainCollider.get()) continue;
        // Takes a collider only if its body is one of the bones. Child colliders attached to the
        // main body, or to none, are left out and so are never switched by the ragdoll.
        Engine::Rigidbody* attached = c->attachedRigidbody();
        for (const auto& body : _ragdollBodies)
            if (body.get() == attached) {
                _ragdollColliders.emplace_back(c);
                break;
            }
    }
    if (!_ragdollLayer.empty()) {
        const int layer = Engine::Layers::NameToLayer(_ragdollLayer);
        // A negative index means the name is unknown: the warning is logged and the bones keep
        // their layers. An empty name skips the step silently.
        if (layer < 0)
            Engine::Log::Warning("[" + name() + "] Ragdoll Layer '" + _ragdollLayer + "' không tồn tại.");
        else
            for (const auto& c : _ragdollColliders) c->gameObject().SetLayer(layer);
    }
    // These five lists run parallel to _ragdollBodies: entry i belongs to bone i. They are cleared
    // together so that a repeated OnCreate doesn't shift the indices.
    _boneInitialLocalPositions.clear();
    _boneInitialLocalRotations.clear();
    _boneUseGravityInitial.clear();
    _boneLinearDampingInitial.clear();
    _boneAngularDampingInitial.clear();
    for (const auto& body : _ragdollBodies) {
        _boneInitialLocalPositions.push_back(body->transform().localPosition());
        _boneInitialLocalRotations.push_back(body->transform().localRotation());
        _boneUseGravityInitial.push_back(body->useGravity());
        _boneLinearDampingInitial.push_back(body->drag());
        _boneAngularDampingInitial.push_back(body->angularDrag());
    }
    if (_logDetectedBodies)
        Engine::Log::Info(fmt::format("[{0}] PlayerRagdoll: {1} bodies, {2} colliders.", name(), _ragdollBodies.size(),
                                      _ragdollColliders.size()));
    _isActive = true;  // so that the switch below runs
    // Must follow the snapshots, since the inactive branch indexes them for each bone. It leaves
    // the bones kinematic with their colliders off, and the animator, main collider and main body
    // in charge.
    SetRagdollActive(false, nullptr);
}

void PlayerRagdoll::EnableRagdoll() {
    if (!_isActive) SetRagdollActive(true, nullptr);
}

// Ignored while the ragdoll is already active, so a second call's impulse is dropped rather than
// added.
void PlayerRagdoll::EnableRagdoll(const Vector3& impulse) {
    if (!_isActive) SetRagdollActive(true, &impulse);
}

void PlayerRagdoll::DisableRagdoll() {
    if (_isActive) SetRagdollActive(false, nullptr);
}

// Does the whole switch without checking the current state; the public methods do that check. A
// null impulse means the bones just fall.
void PlayerRagdoll::SetRagdollActive(bool active, const Vector3* impulse) {
    _isActive = active;
    if (auto* a = _animator.get()) a->SetEnabled(!active);
    if (auto* main = _mainRigidbody.get()) {
        // Motion is cleared while the body is still dynamic, then it is frozen. A body that is
        // already kinematic gets no velocity writes.
        if (active && !main->isKinematic()) {
            main->SetVelocity(Vector3::zero);
            main->SetAngularVelocity(Vector3::zero);
        }
        // On the way back the main body becomes dynamic whatever it was before, as its earlier
        // kinematic flag isn't saved.
        main->SetIsKinematic(active);
    }
    if (auto* c = _mainCollider.get()) c->SetEnabled(!active);
    for (std::size_t i = 0; i < _ragdollBodies.size(); ++i) {
        Engine::Rigidbody* bone = _ragdollBodies[i].get();
        if (!bone) continue;
        // Puts the bone back to its pose from OnCreate, in local space, so the character may have
        // moved in the meantime.
        if (!active && _resetBonePoseOnDisable) {
            bone->transform().SetLocalPosition(_boneInitialLocalPositions[i]);
            bone->transform().SetLocalRotation(_boneInitialLocalRotations[i]);
        }
        if (active) {
            // Comes first so that the velocities and the impulse below act on a dynamic body.
            bone->SetIsKinematic(false);
            bone->SetVelocity(Vector3::zero);
            bone->SetAngularVelocity(Vector3::zero);
            // FixedTick applies the scaled gravity itself; with engine gravity left on, the bone
            // would be pulled twice.
            bone->SetUseGravity(false);
            // A negative setting keeps the bone's own damping, while 0 is a real value that
            // removes it.
            if (_linearDamping >= 0) bone->SetDrag(_linearDamping);
            if (_angularDamping >= 0) bone->SetAngularDrag(_angularDamping);
            // Each bone gets the full impulse, not a share: with 10 bones, an impulse of 5 adds up
            // to 50 over the body. It comes after the velocity reset, which would otherwise wipe
            // it out.
            if (impulse && impulse->sqrMagnitude() > 0) bone->AddForce(*impulse, Engine::ForceMode::Impulse);
        } else {
            if (!bone->isKinematic()) {
                bone->SetVelocity(Vector3::zero);
                bone->SetAngularVelocity(Vector3::zero);
            }
            bone->SetIsKinematic(true);
            // Undoes the gravity and damping changes of the active branch from bone i's snapshot.
            bone->SetUseGravity(_boneUseGravityInitial[i]);
            bone->SetDrag(_boneLinearDampingInitial[i]);
            bone->SetAngularDrag(_boneAngularDampingInitial[i]);
        }
    }
    // Bone colliders are on exactly when the main collider is off, so the two sets don't push
    // against each other.
    for (const auto& c : _ragdollColliders)
        if (c.get()) c->SetEnabled(active);
}

// Acceleration mode ignores mass, so light and heavy bones fall alike. A scale of 0.5 gives half
// the world gravity, and 0 leaves the bones floating.
void PlayerRagdoll::FixedTick() {
    if (!_isActive) return;
    const Vector3 g = Engine::Physics::gravity() * _gravityScale;
    for (const auto& bone : _ragdollBodies)
        if (bone.get() && !bone->isKinematic()) bone->AddForce(g, Engine::ForceMode::Acceleration);
}

void PlayerRagdoll::DeclareFields(Engine::Serial::TableBuilder<PlayerRagdoll>& t) {
    t.Field("_animator", &PlayerRagdoll::_animator)
        .Field("_mainRigidbody", &PlayerRagdoll::_mainRigidbody)
        .Field("_mainCollider", &PlayerRagdoll::_mainCollider)
        .Field("_resetBonePoseOnDisable", &PlayerRagdoll::_resetBonePoseOnDisable)
        .Field("_ragdollLayer", &PlayerRagdoll::_ragdollLayer)
        .Field("_gravityScale", &PlayerRagdoll::_gravityScale)
        .Field("_linearDamping", &PlayerRagdoll::_linearDamping)
        .Field("_angularDamping", &PlayerRagdoll::_angularDamping)
        .Field("_logDetectedBodies", &PlayerRagdoll::_logDetectedBodies);
}

// ---- PlayerFootsteps ----

void PlayerFootsteps::OnCreate() {
    if (!_player.get()) _player = Engine::Ref<PlayerController>(GetComponentInParent<PlayerController>());
    if (!_player.get())
        Engine::Log::Warning("[" + name() + "] Không tìm thấy PlayerController ở parent — footstep sẽ không phát.");
    _cachedSurface = _defaultSurface;
}

void PlayerFootsteps::PlayFootstep(Engine::Transform* anchor) {
    PlayerController* player = _player.get();
    PlayerMovement* movement = player ? player->Movement() : nullptr;
    // Also drops steps whose animation event fires in the air, unless _requireGrounded is off.
    if (!movement || (_requireGrounded && !movement->IsGrounded())) return;
    auto* audio = player->AudioObjectController();
    if (!audio) return;
    const Engine::Collider* ground = movement->GroundCollider();
    SurfaceType surface = _defaultSurface;
    // Tags are compared only when the ground collider changes. A tag altered on the same collider
    // goes unnoticed until the player has stepped on another one.
    if (ground && ground->InstanceId() == _cachedGroundCollider) {
        surface = _cachedSurface;
    } else if (ground) {
        _cachedGroundCollider = ground->InstanceId();
        // Any tag other than the two known ones gives _defaultSurface, and that result is cached
        // as well. With no ground collider the default is used and the cache stays as it was.
        surface = ground->CompareTag(StoneTag) ? SurfaceType::Stone
                  : ground->CompareTag(GrassTag) ? SurfaceType::Grass
                                                 : _defaultSurface;
        _cachedSurface = surface;
    }
    audio->SetVolume(_volume);
    using Vankit::Audio::eAudio;
    // Everything except Stone plays the grass sound, so a new SurfaceType needs its own branch
    // here.
    audio->ShotAudioClipNoAddAudioSource(
        Vankit::Audio::AudioId(surface == SurfaceType::Stone ? eAudio::sfx_footstepStone : eAudio::sfx_footstepGrass), -1);
    if (auto* effects = _effects.get()) effects->Play(Effects::UnitEffectType::CharacterRunSmoke, anchor);
}

void PlayerFootsteps::DeclareFields(Engine::Serial::TableBuilder<PlayerFootsteps>& t) {
    t.Field("_effects", &PlayerFootsteps::_effects)
        .Field("leftFootAnchor", &PlayerFootsteps::leftFootAnchor)
        .Field("rightFootAnchor", &PlayerFootsteps::rightFootAnchor)
        .Field("_player", &PlayerFootsteps::_player)
        .Field("_volume", &PlayerFootsteps::_volume)
        .Field("_requireGrounded", &PlayerFootsteps::_requireGrounded)
        .Field("_defaultSurface", &PlayerFootsteps::_defaultSurface);
}

// The keys are the names by which these steps are invoked, so they must match the callers' text
// exactly. The cast is valid because the table belongs to the PlayerFootsteps record; the argument
// is ignored.
void PlayerFootsteps::RegisterOperations() {
    auto& ops = Engine::RecordOf<PlayerFootsteps>().operations;
    ops["PlayFootstepLeft"] = {Engine::OperationArgKind::None, [](Engine::Component& c, const Engine::OperationArg&) {
                                   static_cast<PlayerFootsteps&>(c).PlayFootstepLeft();
                               }};
    ops["PlayFootstepRight"] = {Engine::OperationArgKind::None, [](Engine::Component& c, const Engine::OperationArg&) {
                                    static_cast<PlayerFootsteps&>(c).PlayFootstepRight();
                                }};
}

}  // namespace Palewick::GamePlay::Player
