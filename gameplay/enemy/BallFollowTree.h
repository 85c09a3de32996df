#pragma once
// The ball-follow tree: balls resting in its crown drop one after another when the player enters
// one of its volumes, land, wait, and roll after the player at a ramping speed; bombs blink ever
// faster and explode. Leaving volume 0 freezes the balls; a revive puts every ball back in the
// crown. The balls are fixed scene objects (children of the tree), reset in place.
//
// Routines: the drop pass runs on the tree; the follow, chase, explode and stun routines run on
// the ball. `Fall` stops the ball's own follow, chase and explode routines and `StartBlink` kills
// a running blink, so overlapping drop passes never run two chases or two countdowns on one ball.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class Renderer;
class Transform;
}  // namespace Engine

namespace Palewick::GamePlay::Enemy {

class BallFollow : public Engine::Component {
public:
    static constexpr const char* kTypeName = "BallFollow";

    // ---- editor fields ----
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<EnemyAttackCollider> _enemyAttackCollider;
    Engine::Ref<Effects::UnitEffects> _unitEffects;
    Engine::Ref<Vankit::Audio::AudioObjectController> _audioObjectController;
    Engine::Ref<Engine::GameObject> _mesh;
    Engine::Ref<Engine::Renderer> _renderer;
    float _timeBlinkBegin = 0.2f;
    float _timeBlinkEnd = 0.055f;
    Engine::Color _colorBlink{1, 0, 0, 1};
    Engine::Color _colorBlinkEnd{1, 0.8f, 0, 1};
    float _chaseRadius = 10;
    float _speed = 10;
    float _acceleration = 5;
    float _delayStartChase = 1;
    float _delayHit = 1;
    float _gravityExtra = 10;
    float _timeExplode = 5;
    bool isGround = false;
    bool isBomb = false;
    bool isExplode = false;

    // For observers (the app's report): the ball was dropped, landed and began its chase, exploded.
    Engine::Event<> OnDropped;
    Engine::Event<> OnChaseStarted;
    Engine::Event<> OnExploded;

    // The "_EmissionColor" property id, looked up once per process.
    static int EmissionColor();

    Engine::Transform* Target() const { return _target.get(); }
    float Speed() const { return _speed; }
    float Delay() const { return _delayStartChase; }
    float CurrentSpeed() const { return _currentSpeed; }
    bool IsHitStunned() const { return _isHitStunned; }
    bool IsStopped() const { return _isStopped; }
    bool IsBlinking() const { return _blinkTween.IsActive(); }
    const Engine::Vector3& InitPosition() const { return _initPosition; }

    void Fall(Engine::Transform* target);
    void StopChase();
    void ResumeChase();
    void ResetBall();
    void StartBlink();
    void StopBlink();

    void OnCreate() override;
    void OnDestroyed() override;
    void FixedTick() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    static void DeclareFields(Engine::Serial::TableBuilder<BallFollow>& t);

private:
    Engine::Routine FollowRoutine();
    Engine::Routine ChaseRoutine();
    Engine::Routine ExplodeRoutine();
    Engine::Routine StunRoutine();
    void ChaseStep();
    void ApplyBlink(float elapsed);
    void SetEmission(const Engine::Color& c);
    void StopOwnRoutines();

    float _currentSpeed = 0;
    bool _isHitStunned = false;
    bool _isStopped = false;
    Engine::Vector3 _initPosition;
    Engine::Quaternion _initRotation = Engine::Quaternion::identity;
    bool _hasBlinkMaterial = false;
    float _blinkElapsed = 0;
    Engine::Tween _blinkTween;
    Engine::RoutineHandle _follow, _chase, _explode, _stun;
};

class BallFollowTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "BallFollowTree";
    BallFollowTree();
    ~BallFollowTree() override;

    float _delayActiveBalls = 0.2f;
    std::vector<Engine::Ref<BallFollow>> _listBalls;

    void InitializeStates() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void OnTriggerExitPlayer(int idVolume) override;
    void Reset() override;
    void CallBackAfterApplyDamage(EnemyAttackCollider* attackCollider, const std::function<void()>& callback) override;
    // Replaces the list with the BallFollow components of the active children, in hierarchy order.
    void FindAllBalls();

    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }

    static void DeclareFields(Engine::Serial::TableBuilder<BallFollowTree>& t);

private:
    Engine::Routine DropPass();
    std::unique_ptr<EnemyStateIdle> _stateIdle;
};

}  // namespace Palewick::GamePlay::Enemy
