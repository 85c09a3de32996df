/*
 * Runs a tree that fires one shot per sighting, split between a state that marks the shot as
 * running and coroutines that time it. A player entering a volume hands the state a target and
 * switches to it; its Enter starts ShotRoutine, which bends the branch if configured, awaits
 * RecoilRoutine for the gun's dip, bullet and kick, then returns to idle. The rest positions saved
 * in OnStart are shared by the routines and by RestPose, so they must be measured before the first
 * shot moves anything.
 */
#include "gameplay/enemy/ShootingTree.h"

#include <algorithm>

#include "core/audio/AudioObjectController.h"
#include "core/audio/eAudio.h"
#include "core/pooling/PoolServer.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;
using Vankit::Pooling::PoolServer;

namespace {
// A tree without an audio controller stays silent and the shot goes on.
void TreeSound(EnemyBase& tree, Vankit::Audio::eAudio id) {
    if (auto* a = tree._audioObjectController.get()) a->ShotAudioClipNoAddAudioSource(Vankit::Audio::AudioId(id), -1);
}
}  // namespace

// ---- state ----

void ShootingState::Enter() {
    // The flag stays set until Exit, so a repeated Enter cannot start a second routine that would
    // fight the first over the same gun and branch.
    if (_isShootProcessing) return;
    _isShootProcessing = true;
    _tree.StopMovement();
    if (auto* a = _tree.Animator()) a->SetAlert(true);
    _tree.StartShootingState();
}

// Clearing the flag here is what lets the next Enter fire; a shot that ended without leaving the
// state would block later ones.
void ShootingState::Exit() {
    if (auto* a = _tree.Animator()) a->SetAlert(false);
    _isShootProcessing = false;
}

void ShootingState::SetTarget(Player::PlayerController* target) { _target = Engine::Ref<Player::PlayerController>(target); }
Player::PlayerController* ShootingState::Target() const { return _target.get(); }

// Called by RecoilRoutine at the moment of the kick. The animation trigger comes first and does
// not depend on a bullet being spawned.
void ShootingState::Shoot() {
    if (auto* a = _tree.Animator()) a->TriggerShoot();
    SpawnProjectile();
}

void ShootingState::SpawnProjectile() {
    const ShootConfig* cfg = _tree.Config();
    // A speed of zero or less means no projectile: no flash, sound or event follows either.
    if (!cfg || cfg->projectileSpeed <= 0) return;
    if (!PoolServer::IsInstanceValid()) {
        Engine::Log::Error("[" + _tree.name() + "] PoolServer không có — không spawn đạn.", _tree.name());
        return;
    }
    Engine::Transform& fire = _tree.FirePoint();
    // The flash plays at the fire point before the bullet is fetched, so it does not depend on the
    // pool lookup below.
    if (auto* fx = _tree.Effects())
        fx->Play(Effects::UnitEffectType::GunFlash, &fire, fire.position(), Engine::Quaternion::identity);
    const std::string key = Vankit::Pooling::PoolKeyOf(cfg->projectilePool);
    auto* bullet = PoolServer::I()->Pool<EnemyProjectile>(key, -1);
    if (!bullet) {
        Engine::Log::Error("[" + _tree.name() + "] Không lấy được pool '" + key +
                               "'. Kiểm tra PoolSO + prefab EnemyProjectile.",
                           _tree.name());
        return;
    }
    const float damage = _tree.Data() ? _tree.Data()->attackDamage : 10.0f;
    // The start point comes from the fire point but the direction from the tree's own forward, so
    // turning the fire point alone does not change the flight.
    bullet->Launch(&_tree, damage, cfg->projectileSpeed, _tree.transform().forward(), fire.position());
    TreeSound(_tree, Vankit::Audio::eAudio::sfx_gun_shoot);
    // Raised after Launch, so observers receive a bullet that is already launched.
    _tree.OnShot.Raise(bullet);
}

// ---- tree ----

ShootingTree::ShootingTree() = default;
ShootingTree::~ShootingTree() = default;

// Falls back to the tree's own transform, so callers get a usable reference even with no fire
// point assigned.
Engine::Transform& ShootingTree::FirePoint() {
    if (auto* f = _firePoint.get()) return *f;
    return transform();
}

bool ShootingTree::FollowsPlayer() const {
    const ShootConfig* cfg = Config();
    return cfg && cfg->followPlayerPosY;
}

void ShootingTree::OnCreate() {
    EnemyBase::OnCreate();
    if (!_firePoint.get())
        Engine::Log::Warning("[" + name() + "] Chưa gán FirePoint — đạn sẽ spawn từ gốc object.", name());
}

void ShootingTree::OnStart() {
    // Saves the rest pose in local space, so a tree that is moved or turned later still returns
    // its gun and branch to the right place relative to itself. The branch's tip is the last
    // spline point, whatever the point count.
    EnemyBase::OnStart();
    if (auto* s = _splineComputer.get(); s && s->pointCount() > 0)
        _originalSplinePoint2Position = s->GetPointPosition(s->pointCount() - 1, Engine::SplineSpace::Local);
    if (auto* g = _gunTrans.get()) _originalGunLocalPos = g->localPosition();
    _restSaved = true;
    if (FollowsPlayer() && !_splinePositioner.get())
        Engine::Log::Warning("[" + name() + "] followPlayerPosY needs a SplinePositioner: the branch does not bend.",
                             name());
}

void ShootingTree::OnDeactivated() {
    EnemyBase::OnDeactivated();
    // Only a shot in progress needs undoing; an idle tree has its gun and branch at rest already.
    if (!_stateShoot || _stateMachine.CurrentState() != _stateShoot.get()) return;
    // Routines stop first so that none resumes and starts a new tween after the pose is restored.
    // The state change comes last and clears the processing flag; if the tree stayed in the
    // shooting state, OnTriggerEnterPlayer would ignore later entries.
    StopAllRoutines();
    RestPose();
    EndhootingState();
}

void ShootingTree::OnDestroyed() {
    EnemyBase::OnDestroyed();
    Engine::Tweens::Kill(Engine::TweenTarget(this));
}

// Two kills are needed because the tweens have different targets: the bend is registered on the
// tree, the dip and kick on the gun's transform. Both end before the positions are written, or a
// live tween could overwrite them.
void ShootingTree::RestPose() {
    Engine::Tweens::Kill(Engine::TweenTarget(this));
    // Before OnStart the saved positions have not been measured, and writing them would displace
    // the gun and the branch.
    if (!_restSaved) return;
    if (auto* g = _gunTrans.get()) {
        Engine::Tweens::Kill(Engine::TweenTarget(*g));
        g->SetLocalPosition(_originalGunLocalPos);
    }
    if (auto* s = _splineComputer.get(); s && s->pointCount() > 0)
        s->SetPointPosition(s->pointCount() - 1, _originalSplinePoint2Position, Engine::SplineSpace::Local);
}

void ShootingTree::Tick() {
    // At zero health the current state is no longer ticked. A shot does not rely on this call,
    // since ShootingState's Tick is empty and its timing comes from routines.
    if (_currentHealth <= 0) return;
    _stateMachine.Tick();
}

// The tree owns both states and the machine gets plain pointers to them. Other methods test
// _stateShoot for null to cover calls that come before this one.
void ShootingTree::InitializeStates() {
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateShoot = std::make_unique<ShootingState>(*this);
    _stateMachine.Initialize(_stateIdle.get());
}

void ShootingTree::OnTriggerEnterPlayer(int idVolume) {
    EnemyBase::OnTriggerEnterPlayer(idVolume);
    // An entry during a shot is dropped, not queued; the player has to enter a volume again after
    // the shot to trigger another.
    if (!_stateShoot || _stateMachine.CurrentState() == _stateShoot.get()) return;
    EnemyDetection* det = Detection();
    Player::PlayerController* p = det ? det->DetectedPlayer() : nullptr;
    // A non-null player implies a non-null detection, so det can be used here. With the line of
    // sight blocked nothing is remembered, and the next try is the next entry.
    if (!p || !det->HasLineOfSight(p->PositionCenter())) return;
    _stateShoot->SetTarget(p);
    _stateMachine.ChangeState(_stateShoot.get());
}

// Forgets the target but does not end the shot. ShotRoutine reads the target once near its
// beginning, so a shot already past that point still completes.
void ShootingTree::OnTriggerExitPlayer(int idVolume) {
    EnemyBase::OnTriggerExitPlayer(idVolume);
    if (_stateShoot) _stateShoot->SetTarget(nullptr);
}

void ShootingTree::StartShootingState() { StartRoutine(ShotRoutine()); }

// The common end of a shot, reached from each path of ShotRoutine and from OnDeactivated. The
// state change leads to ShootingState::Exit, which readies the tree for the next entry.
void ShootingTree::EndhootingState() {
    if (_stateShoot) _stateShoot->SetTarget(nullptr);
    _stateMachine.ChangeState(_stateIdle.get());
}

Vector3 ShootingTree::AimPoint(const Vector3& targetCenter) const {
    const Engine::SplineComputer* s = _splineComputer.get();
    // Without a spline or points there is no tip to aim; ShotRoutine rules this case out before it
    // calls.
    if (!s || s->pointCount() == 0) return Vector3::zero;
    const int last = s->pointCount() - 1;
    const float y0 = s->GetPointPosition(0, Engine::SplineSpace::World).y;
    const auto* positioner = _splinePositioner.get();
    const float p = positioner ? static_cast<float>(positioner->GetPercent()) : 1.0f;
    Vector3 end = s->GetPointPosition(last, Engine::SplineSpace::World);
    // The gun sits at fraction p of the branch, so the tip goes to y0 + (yP - y0) / p. Measured
    // from the first point, so a tree that stands above height 0 aims the same.
    end.y = y0 + (targetCenter.y - y0) * 100.0f / std::max(p * 100.0f, 0.0001f);
    return s->WorldToLocal(end);
}

// Tweens the last point from wherever it is now to a local position. The spline must exist and
// have points, as it is dereferenced at once. The lambdas hold a Ref and look it up on each call,
// so a spline lost mid-tween turns the writes into no-ops. Passing the tree as the tween's target
// is what lets RestPose and OnDestroyed kill it.
Engine::Tween ShootingTree::BendTo(const Vector3& local, float duration, Engine::Ease ease) {
    Engine::Ref<Engine::SplineComputer> spline = _splineComputer;
    const int last = spline->pointCount() - 1;
    auto get = [spline, last] {
        auto* sc = spline.get();
        return sc ? sc->GetPointPosition(last, Engine::SplineSpace::Local) : Vector3::zero;
    };
    auto set = [spline, last](Vector3 v) {
        if (auto* sc = spline.get()) sc->SetPointPosition(last, v, Engine::SplineSpace::Local);
    };
    return Engine::Tween::To(get, set, local, duration, this).SetEase(ease);
}

Engine::Routine ShootingTree::ShotRoutine() {
    const ShootConfig* cfg = Config();
    // Without follow mode the shot needs no target or spline: a short wait, the recoil with its
    // bullet, a longer wait, then idle.
    if (!cfg || !cfg->followPlayerPosY) {
        co_await Core::CoroutineWaits::Seconds0_1;
        co_await RecoilRoutine();
        co_await Core::CoroutineWaits::Seconds0_5;
        EndhootingState();
        co_return;
    }
    Player::PlayerController* target = _stateShoot->Target();
    Engine::SplineComputer* spline = _splineComputer.get();
    // The state must still be left when there is nothing to aim at, or the tree would stay in it
    // and ignore the player.
    if (!target || !spline || spline->pointCount() == 0) {
        EndhootingState();
        co_return;
    }
    // Without a positioner the bends are skipped (warned at start).
    const bool bend = _splinePositioner.get() != nullptr;
    // The lower bound gives the bend a positive length even when the config holds zero or less.
    const float duration = std::max(cfg->splineTweenDuration, 0.01f);
    const Engine::Ease toAim = cfg->splineTweenEaseToAim;
    const Engine::Ease back = cfg->splineTweenEaseReturn;
    // The aim is computed once, before the bend starts, so the branch does not track a player who
    // moves during the shot.
    if (bend) co_await BendTo(AimPoint(target->PositionCenter()), duration, toAim).WaitForCompletion();
    co_await RecoilRoutine();
    // The spline is looked up again because it may have gone away during the awaited recoil, and
    // BendTo dereferences it.
    if (bend && _splineComputer.get())
        co_await BendTo(_originalSplinePoint2Position, duration, back).WaitForCompletion();
    EndhootingState();
}

Engine::Routine ShootingTree::RecoilRoutine() {
    const ShootConfig* cfg = Config();
    Engine::Transform* gun = _gunTrans.get();
    // Without a gun to move the bullet is still fired, at once and with no recoil.
    if (!gun || !cfg) {
        _stateShoot->Shoot();
        co_return;
    }
    // The config asset is shared and immutable while the level runs; copy what the tweens need.
    const Vector3 dip = _originalGunLocalPos + cfg->gunRecoilDipOffset;
    const float dipDuration = cfg->gunRecoilDipDuration;
    const Engine::Ease dipEase = cfg->gunRecoilDipEase;
    const Vector3 punch = cfg->gunRecoilPunch;
    const float punchDuration = cfg->gunRecoilPunchDuration;
    const int vibrato = cfg->gunRecoilPunchVibrato;
    const float elasticity = cfg->gunRecoilPunchElasticity;
    const float backDuration = cfg->gunRecoilReturnDuration;
    const Engine::Ease backEase = cfg->gunRecoilReturnEase;
    Engine::Tweens::Kill(Engine::TweenTarget(*gun));
    TreeSound(*this, Vankit::Audio::eAudio::sfx_gun_wait);
    co_await Engine::TransformTweens::LocalMove(*gun, dip, dipDuration).SetEase(dipEase).WaitForCompletion();
    // The transform is fetched again after the wait, as the earlier pointer may no longer be
    // valid.
    gun = _gunTrans.get();
    if (!gun) {
        _stateShoot->Shoot();
        co_return;
    }
    // The kick is started before the shot and awaited after it, so the bullet leaves as the gun
    // begins to recoil, not once it has settled.
    Engine::Tween kick = Engine::TransformTweens::PunchLocalPosition(*gun, punch, punchDuration, vibrato, elasticity, false);
    _stateShoot->Shoot();
    co_await kick.WaitForCompletion();
    if (auto* g = _gunTrans.get())
        co_await Engine::TransformTweens::LocalMove(*g, _originalGunLocalPos, backDuration).SetEase(backEase).WaitForCompletion();
}

// Only the scene references are registered here; timing, offsets and speeds come from the shared
// config.
void ShootingTree::DeclareFields(Engine::Serial::TableBuilder<ShootingTree>& t) {
    t.Field("_splineComputer", &ShootingTree::_splineComputer)
        .Field("_splineMesh", &ShootingTree::_splineMesh)
        .Field("_splinePositioner", &ShootingTree::_splinePositioner)
        .Field("_firePoint", &ShootingTree::_firePoint)
        .Field("_gunTrans", &ShootingTree::_gunTrans);
}

}  // namespace Palewick::GamePlay::Enemy
