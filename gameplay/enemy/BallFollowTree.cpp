/*
 * Runs balls that drop from a tree and chase the player, and the tree that releases them. The
 * player's entry starts DropPass, which calls Fall on one ball after another; Fall starts
 * FollowRoutine, and that starts the chase and, for a bomb, the countdown. These routines talk
 * through flags on the ball: isGround opens the chase, isExplode ends it, and the stop and stun
 * flags hold its speed at zero while the routines keep running. ResetBall clears all of these so
 * that the same ball can drop again.
 */
#include "gameplay/enemy/BallFollowTree.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioObjectController.h"
#include "core/audio/AudioServer.h"
#include "core/audio/eAudio.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/time/Time.h"
#include "gameplay/effects/UnitEffects.h"
#include "gameplay/enemy/EnemyDetection.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "gameplay/player/PlayerController.h"

namespace Palewick::GamePlay::Enemy {

using Engine::Vector3;

// ---- ball ----

int BallFollow::EmissionColor() {
    static const int id = Engine::Shader::PropertyToID("_EmissionColor");
    return id;
}

void BallFollow::OnCreate() {
    // This is the rest pose that ResetBall returns to, so the ball must already be in its place in
    // the crown when it is created.
    _initPosition = transform().position();
    _initRotation = transform().rotation();
    if (auto* r = _renderer.get()) {
        r->material().EnableKeyword("_EMISSION");
        // The blink methods check this flag, so a ball without a renderer skips the blinking but
        // still counts down and explodes.
        _hasBlinkMaterial = true;
    }
}

void BallFollow::OnDestroyed() {
    // The tween's callbacks capture this ball, so it must not go on running after the ball is
    // destroyed.
    if (_blinkTween.IsActive()) _blinkTween.Kill(false);
    _blinkTween = Engine::Tween();
}

void BallFollow::StopOwnRoutines() {
    // _stun is left out on purpose of the list: StunRoutine clears _isHitStunned at its end, and
    // stopping it here would leave the flag set and the ball stuck.
    for (Engine::RoutineHandle* h : {&_follow, &_chase, &_explode}) {
        if (h->IsRunning()) StopRoutine(*h);
        *h = Engine::RoutineHandle();
    }
}

void BallFollow::Fall(Engine::Transform* target) {
    StopOwnRoutines();
    if (auto* rb = _rigidbody.get()) {
        rb->SetUseGravity(true);
        rb->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    _target = Engine::Ref<Engine::Transform>(target);
    _follow = StartRoutine(FollowRoutine());
    OnDropped.Raise();
}

Engine::Routine BallFollow::FollowRoutine() {
    co_await Engine::WaitForSeconds{_delayStartChase};
    // The delay and the landing overlap. With a delay of 1 second, a ball that lands after 0.4
    // goes on at 1.0, and one that lands after 1.6 goes on at about 1.6.
    co_await Engine::WaitUntil{[this] { return isGround; }};
    if (auto audio = Vankit::Audio::AudioServer::Instance())
        audio->Shot(Vankit::Audio::AudioId(Vankit::Audio::eAudio::sfx_ball_falling), -1, false, 1, 1, false, false);
    if (auto* c = _enemyAttackCollider.get()) c->SetCanDamage(true);
    _chase = StartRoutine(ChaseRoutine());
    if (isBomb) _explode = StartRoutine(ExplodeRoutine());
    OnChaseStarted.Raise();
}

Engine::Routine BallFollow::ChaseRoutine() {
    _currentSpeed = 0;
    while (!isExplode) {
        ChaseStep();
        co_await Engine::NextFixedStep{};
    }
}

void BallFollow::ChaseStep() {
    Engine::Rigidbody* rb = _rigidbody.get();
    if (!rb) return;
    // The vertical speed is passed through in every branch below, so gravity and bounces still act
    // while the chase steers the ball sideways.
    const Vector3 v = rb->velocity();
    if (_isStopped || _isHitStunned) {
        _currentSpeed = 0;
        rb->SetVelocity({0, v.y, 0});
        return;
    }
    Engine::Transform* target = _target.get();
    if (!target) return;
    const Vector3 to = target->position() - transform().position();
    const float d = to.magnitude();
    // The distance includes height. A target out of range halts the ball but does not end the
    // chase: it speeds up from zero once the target is back within _chaseRadius.
    if (d > _chaseRadius) {
        _currentSpeed = 0;
        rb->SetVelocity({0, v.y, 0});
        return;
    }
    const float step = _acceleration * Engine::Time::fixedDelta();
    // Moves the speed toward _speed by one step without passing it, from either side. With
    // acceleration 5 and a fixed step of 0.02 the change is 0.1 per step, so 0 to 10 takes about
    // 100 steps, or 2 seconds.
    _currentSpeed = _currentSpeed < _speed ? std::min(_currentSpeed + step, _speed) : std::max(_currentSpeed - step, _speed);
    // The direction is normalized in 3D but only x and z are used, so a height difference lowers
    // the ground speed. For an offset of (3, 4, 0), d is 5, dir.x is 0.6, and a speed of 10 gives
    // 6 along x.
    const Vector3 dir = d > 1e-5f ? to / d : Vector3::zero;
    rb->SetVelocity({dir.x * _currentSpeed, v.y, dir.z * _currentSpeed});
}

void BallFollow::FixedTick() {
    Engine::Rigidbody* rb = _rigidbody.get();
    // The extra pull is for the fall alone: a ball resting in the crown or stopped is held by
    // FreezeAll, and a landed one has isGround set.
    if (!rb || isGround || rb->constraints() != Engine::RigidbodyConstraints::None) return;
    rb->AddForce(Vector3(0, -1, 0) * _gravityExtra, Engine::ForceMode::Acceleration);
}

void BallFollow::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Grass") || other->CompareTag("Stone") || other->CompareTag("Ground")) {
        // Means "has landed since the last reset", not "is touching the ground now": leaving the
        // ground does not clear it, ResetBall does.
        isGround = true;
        return;
    }
    if (!isGround || isExplode) return;
    // A bump during a stun starts the stun again, so it always lasts _delayHit from the last bump.
    if (_stun.IsRunning()) StopRoutine(_stun);
    _stun = StartRoutine(StunRoutine());
}

Engine::Routine BallFollow::StunRoutine() {
    if (auto* a = _audioObjectController.get()) a->StopAudioClip();
    _isHitStunned = true;
    co_await Engine::WaitForSeconds{_delayHit};
    _currentSpeed = 0;
    _isHitStunned = false;
}

Engine::Routine BallFollow::ExplodeRoutine() {
    StartBlink();
    co_await Engine::WaitForSeconds{_timeExplode};
    // Set before the effect and the event, so that ChaseRoutine leaves its loop at its next check
    // and ResumeChase already refuses this ball.
    isExplode = true;
    StopBlink();
    if (auto* fx = _unitEffects.get()) fx->Play(Effects::UnitEffectType::ExplodeBall, &transform());
    // Only the mesh is hidden; the ball object stays, so ResetBall can show it again.
    if (auto* m = _mesh.get()) m->SetActive(false);
    OnExploded.Raise();
}

void BallFollow::StopChase() {
    _currentSpeed = 0;
    // The routines are not stopped here, so a bomb's countdown goes on while the ball is frozen.
    _isStopped = true;
    if (auto* rb = _rigidbody.get()) {
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
        rb->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
}

void BallFollow::ResumeChase() {
    // A ball that has not landed must stay frozen: with its constraints lifted, FixedTick would
    // start pulling it out of the crown before its turn in the drop pass.
    if (!isGround || isExplode) return;
    _isStopped = false;
    if (auto* rb = _rigidbody.get()) rb->SetConstraints(Engine::RigidbodyConstraints::None);
}

void BallFollow::ResetBall() {
    // Stops the stun too, and comes before the flags are cleared, so no waiting routine can wake
    // later and set isExplode or start a chase on a ball that is back in the crown.
    StopAllRoutines();
    _follow = _chase = _explode = _stun = Engine::RoutineHandle();
    StopBlink();
    _target = {};
    _currentSpeed = 0;
    isGround = isExplode = _isHitStunned = _isStopped = false;
    if (auto* rb = _rigidbody.get()) {
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
        rb->SetUseGravity(false);
        rb->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
    transform().SetPositionAndRotation(_initPosition, _initRotation);
    if (auto* a = _audioObjectController.get()) a->StopAudioClip();
    if (auto* m = _mesh.get()) m->SetActive(true);
}

void BallFollow::SetEmission(const Engine::Color& c) {
    if (auto* r = _renderer.get(); r && _hasBlinkMaterial) r->material().SetColor(EmissionColor(), c);
}

void BallFollow::ApplyBlink(float e) {
    const float total = _timeExplode;
    // t is the share of the countdown that has passed; a countdown of zero or less counts as
    // finished.
    const float t = total > 0 ? std::clamp(e / total, 0.0f, 1.0f) : 1.0f;
    const float intensity = 1.5f + 2.5f * t;
    const float half = _timeBlinkBegin + (_timeBlinkEnd - _timeBlinkBegin) * t;
    float p = 0;
    if (half > 0) {
        // p is a triangle wave between the two colors, going 0 to 1 in one half period and back in
        // the next. With the default times, e = 2.5 gives t = 0.5, intensity 2.75 and half =
        // 0.1275; x is about 19.61, its remainder by 2 is 1.61, and p is about 0.39. If half is
        // not positive, p stays 0 and the first color is held.
        const float x = e / half;
        p = std::clamp(1 - std::fabs(std::fmod(x, 2.0f) - 1), 0.0f, 1.0f);
    }
    const Engine::Color& a = _colorBlink;
    const Engine::Color& b = _colorBlinkEnd;
    SetEmission(Engine::Color(a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p,
                              a.a + (b.a - a.a) * p) *
                intensity);
}

void BallFollow::StartBlink() {
    if (!_hasBlinkMaterial || !_renderer.get()) return;
    if (_blinkTween.IsActive()) _blinkTween.Kill(false);
    _blinkElapsed = 0;
    ApplyBlink(0);
    // Goes from 0 to _timeExplode in _timeExplode seconds, so with the linear ease _blinkElapsed
    // is simply the seconds passed, as ApplyBlink expects. Another ease would put the blink out of
    // step with the countdown.
    _blinkTween = Engine::Tween::To([this] { return _blinkElapsed; }, [this](float v) { _blinkElapsed = v; },
                                    _timeExplode, _timeExplode, this)
                      .SetEase(Engine::Ease::Linear)
                      .OnUpdate([this] { ApplyBlink(_blinkElapsed); });
}

void BallFollow::StopBlink() {
    if (_blinkTween.IsActive()) _blinkTween.Kill(false);
    _blinkTween = Engine::Tween();
    SetEmission(Engine::Color(0, 0, 0, 1));
}

// The run-time flags isGround and isExplode are registered along with the settings; the stop and
// stun flags, the current speed and the blink state are not.
void BallFollow::DeclareFields(Engine::Serial::TableBuilder<BallFollow>& t) {
    t.Field("_rigidbody", &BallFollow::_rigidbody)
        .Field("_target", &BallFollow::_target)
        .Field("_enemyAttackCollider", &BallFollow::_enemyAttackCollider)
        .Field("_unitEffects", &BallFollow::_unitEffects)
        .Field("_audioObjectController", &BallFollow::_audioObjectController)
        .Field("_mesh", &BallFollow::_mesh)
        .Field("_renderer", &BallFollow::_renderer)
        .Field("_timeBlinkBegin", &BallFollow::_timeBlinkBegin)
        .Field("_timeBlinkEnd", &BallFollow::_timeBlinkEnd)
        .Field("_colorBlink", &BallFollow::_colorBlink)
        .Field("_colorBlinkEnd", &BallFollow::_colorBlinkEnd)
        .Field("_chaseRadius", &BallFollow::_chaseRadius)
        .Field("_speed", &BallFollow::_speed)
        .Field("_acceleration", &BallFollow::_acceleration)
        .Field("_delayStartChase", &BallFollow::_delayStartChase)
        .Field("_delayHit", &BallFollow::_delayHit)
        .Field("_gravityExtra", &BallFollow::_gravityExtra)
        .Field("_timeExplode", &BallFollow::_timeExplode)
        .Field("isGround", &BallFollow::isGround)
        .Field("isBomb", &BallFollow::isBomb)
        .Field("isExplode", &BallFollow::isExplode);
}

// ---- tree ----

BallFollowTree::BallFollowTree() = default;
BallFollowTree::~BallFollowTree() = default;

void BallFollowTree::InitializeStates() {
    // The tree owns the state and hands the machine a plain pointer, so _stateIdle must live as
    // long as the machine uses it.
    _stateIdle = std::make_unique<EnemyStateIdle>(*this);
    _stateMachine.Initialize(_stateIdle.get());
}

void BallFollowTree::OnTriggerEnterPlayer(int idVolume) {
    EnemyBase::OnTriggerEnterPlayer(idVolume);
    AddToResetListener();
    for (const auto& b : _listBalls)
        if (auto* ball = b.get()) ball->ResumeChase();
    // No handle is kept, so entering another volume runs a second pass beside the first. Balls
    // that have landed are skipped by it.
    StartRoutine(DropPass());
}

void BallFollowTree::OnTriggerExitPlayer(int idVolume) {
    EnemyBase::OnTriggerExitPlayer(idVolume);
    if (idVolume != 0) return;
    for (const auto& b : _listBalls)
        if (auto* ball = b.get()) ball->StopChase();
}

Engine::Routine BallFollowTree::DropPass() {
    // The pass walks the list as it was when it began; balls destroyed meanwhile are skipped.
    const std::vector<Engine::Ref<BallFollow>> balls = _listBalls;
    for (const auto& b : balls) {
        // Tested before the wait, so a skipped ball costs no delay. With 0.2 seconds and three
        // balls in the crown the drops come at 0.2, 0.4 and 0.6; if the second has already landed,
        // the third drops at 0.4.
        if (!b.get() || b->isGround) continue;
        co_await Engine::WaitForSeconds{_delayActiveBalls};
        BallFollow* ball = b.get();
        if (!ball) continue;
        EnemyDetection* det = Detection();
        // Looked up again for each ball after its wait, since the player may be gone by then; in
        // that case the ball is not dropped.
        Player::PlayerController* player = det ? det->DetectedPlayer() : nullptr;
        if (player) ball->Fall(&player->transform());
        else Engine::Log::Error("NoPlayer", name());
    }
}

void BallFollowTree::Reset() {
    Engine::Log::Info("Reset", name());
    for (const auto& b : _listBalls)
        if (auto* ball = b.get()) ball->ResetBall();
}

void BallFollowTree::CallBackAfterApplyDamage(EnemyAttackCollider* attackCollider, const std::function<void()>& callback) {
    if (callback) callback();
    if (attackCollider) attackCollider->gameObject().SetActive(false);
}

void BallFollowTree::FindAllBalls() {
    // A drop pass already under way has its own copy of the list and is not disturbed by the
    // refill.
    _listBalls.clear();
    for (BallFollow* b : gameObject().GetComponentsInChildren<BallFollow>(false))
        _listBalls.emplace_back(b);
}

void BallFollowTree::DeclareFields(Engine::Serial::TableBuilder<BallFollowTree>& t) {
    t.Field("_delayActiveBalls", &BallFollowTree::_delayActiveBalls).Field("_listBalls", &BallFollowTree::_listBalls);
}

}  // namespace Palewick::GamePlay::Enemy
