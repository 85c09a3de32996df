#pragma once
// The moving tree: a platform-like tree that, when the player enters one of its volumes, glides
// from its spawn point to a target point, pauses, and glides back. A player who touches it on the
// way out is carried: re-parented under the tree with their movement locked until they are set
// down at the target, lose contact or revive. A player still on it when the pause at the target
// ends (a contact that began during that pause) is set down then, so the way back never carries.
// It hurts nobody by code. Main thread; the legs move in the physics step (a kinematic move, so
// what stands on the tree travels with it) and count their pauses in the frame step.
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "gameplay/enemy/EnemyBase.h"
#include "gameplay/enemy/EnemyStates.h"

namespace Engine {
class Transform;
struct Collision;
}  // namespace Engine
namespace Palewick::GamePlay::Player {
class PlayerController;
}

namespace Palewick::GamePlay::Enemy {

class MovingTree : public EnemyBase {
public:
    static constexpr const char* kTypeName = "MovingTree";

    // One leg of the cycle: the destination is asked again in every physics step.
    class MoveToPointState : public Core::IState {
    public:
        MoveToPointState(MovingTree& tree, std::function<Engine::Vector3()> getDestination,
                         std::function<float()> delayAfterArrived, std::function<void()> onDelayFinished,
                         std::function<void()> onArrived);
        void Enter() override;
        void Tick() override;
        void FixedTick() override;
        void Exit() override;
        bool Arrived() const { return _arrived; }
        float WaitTimer() const { return _waitTimer; }

    private:
        MovingTree& _tree;
        std::function<Engine::Vector3()> _getDestination;
        std::function<float()> _delayAfterArrived;
        std::function<void()> _onArrived;
        std::function<void()> _onDelayFinished;
        bool _arrived = false;
        float _waitTimer = 0;
        Engine::Vector3 _smoothVelocity;
    };

    MovingTree();
    ~MovingTree() override;

    Engine::Ref<Engine::Transform> _targetPoint;
    Engine::Vector3 _targetOffsetFromSpawn{0, 0, 3};

    const MovingConfig* Config() const { return Data() ? Data()->movingConfig.get() : nullptr; }
    EnemyStateIdle* StateIdle() const { return _stateIdle.get(); }
    MoveToPointState* StateMoveToTarget() const { return _stateMoveToTarget.get(); }
    MoveToPointState* StateMoveToOrigin() const { return _stateMoveToOrigin.get(); }
    bool IsRunningMoveCycle() const { return _isRunningMoveCycle; }
    Player::PlayerController* AttachedPlayer() const { return _attachedPlayer.get(); }

    // The target point's position when set, else the spawn position plus the offset (world axes).
    Engine::Vector3 GetTargetWorld() const;
    void AttachPlayer(Player::PlayerController* player);
    void DetachPlayer();

    // For observers (the app's report): a leg began (true: out), a player was picked up or set down.
    Engine::Event<bool> OnLegStarted;
    Engine::Event<> OnPlayerAttached;
    Engine::Event<> OnPlayerDetached;

    void OnCreate() override;
    void OnDeactivated() override;
    void Tick() override;
    void FixedTick() override;
    void OnTriggerEnterPlayer(int idVolume) override;
    void InitializeStates() override;
    void Reset() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    static void DeclareFields(Engine::Serial::TableBuilder<MovingTree>& t);

private:
    std::unique_ptr<EnemyStateIdle> _stateIdle;
    std::unique_ptr<MoveToPointState> _stateMoveToTarget;
    std::unique_ptr<MoveToPointState> _stateMoveToOrigin;
    bool _isRunningMoveCycle = false;
    Engine::Ref<Player::PlayerController> _attachedPlayer;
    Engine::Ref<Engine::Transform> _attachedPlayerOriginalParent;
};

}  // namespace Palewick::GamePlay::Enemy
