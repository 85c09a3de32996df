#pragma once
// Check points (trigger volumes with a flag: entering one makes it the place of revival) and the
// victory zone (entering it alive ends the run with "Victory", a firework 0.5 s later).
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Palewick::GamePlay {

namespace Effects {
class UnitEffects;
}

class CheckPointController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CheckPointController";
    static constexpr float kFlagRaised = 1.1f;
    static constexpr float kFlagLowered = 0.3f;

    CheckPointController();
    ~CheckPointController() override;

    Engine::Ref<Effects::UnitEffects> _effects;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Transform> _flagTrans;
    std::int32_t _index = 0;
    bool _isActive = false;

    int Index() const { return _index; }
    bool IsActive() const { return _isActive; }
    // Lowers the flag (another check point became current).
    void ResetCheckPoint();
    void TriggerCheckPoint();
    void CheckStartCheckPoint();

    void OnStart() override { CheckStartCheckPoint(); }
    void OnTriggerEnter(Engine::Collider& other) override;

    static void DeclareFields(Engine::Serial::TableBuilder<CheckPointController>& t);

private:
    void TweenFlag(float height);
    Engine::Tween flagTween_;
    std::size_t registrySlot_ = 0;  // place in the live check points, for removal without a search
};

class VictoryZone : public Engine::Component {
public:
    static constexpr const char* kTypeName = "VictoryZone";

    bool _triggerOnce = true;
    Engine::Ref<Engine::ParticleSystem> _fireworkVictory;
    bool _triggered = false;

    void PlayFireworkVictory();
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    static void DeclareFields(Engine::Serial::TableBuilder<VictoryZone>& t);
    static void RegisterOperations();

private:
    Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Palewick::GamePlay
