#pragma once
// The animator component: plays the states of a RuntimeAnimatorController on one layer, keeps
// its parameters, follows its transitions and fires the states' animation events. Updated by
// Animators (frame phase 12 for Normal and UnscaledTime, each fixed step for Fixed) while it is
// active and enabled; Update(seconds) runs one update at once.
//
// One update: at most one transition (any-state transitions first, then those leaving the
// current state, in controller order; a transition's triggers are consumed), then the current
// state's time advances by delta × speed × state speed / length, firing the events it passes.
// The first update of a state includes its start time, so an event at 0 fires on entry. A
// looping state fires its events on every loop (each event at most once per update), a
// non-looping one once. A state with no clip (length 0) fires all its events, in time order, on
// its first update and then reports normalised time 1. Events call the named operation of every
// live component of the animator's object whose record has it (the receiver's argument kind
// picks the value: an int argument also serves a float receiver, other mismatches pass the
// kind's default); with none the error "AnimationEvent '<op>' has no receiver" is logged. A state
// change made by an event stops that update's remaining events of the old state.
//
// Play and CrossFade switch at once (GetCurrentAnimatorStateInfo sees the new state before the
// next update); CrossFade does not blend: it is Play with the offset. With the default
// normalizedTime, playing the current state again keeps it running; any other value restarts it
// there. State and parameters are kept while the object is inactive.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"

namespace Engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime, Fixed };

struct AnimatorStateInfo {
    std::string name;       // empty when nothing plays
    int shortNameHash = 0;  // StringToHash(name)
    int fullPathHash = 0;   // StringToHash("Base Layer." + name)
    float normalizedTime = 0;
    float length = 0;       // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    // The default normalizedTime of Play and CrossFade: start the state unless it already plays.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Asset<RuntimeAnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;
    static void DeclareFields(Serial::TableBuilder<Animator>& t);

    // Replaces the controller and rebinds.
    void SetController(Asset<RuntimeAnimatorController> c);

    void Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = 0, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view stateName, float seconds, int layer = 0, float normalizedTimeOffset = kKeepTime);
    void CrossFade(int stateHash, float seconds, int layer = 0, float normalizedTimeOffset = kKeepTime);

    void SetBool(std::string_view parameter, bool value);
    void SetInteger(std::string_view parameter, int value);
    void SetFloat(std::string_view parameter, float value);
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);
    bool GetBool(std::string_view parameter) const;  // triggers read as set / not set
    int GetInteger(std::string_view parameter) const;
    float GetFloat(std::string_view parameter) const;

    bool HasState(int layer, int stateHash) const;
    bool HasState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Back to the default state from its start, parameters at their defaults.
    void Rebind();
    // One update now, by `deltaTime` seconds (before speed).
    void Update(float deltaTime);

    // CRC-32 of the UTF-8 text, as a signed int.
    static int StringToHash(std::string_view text);
    // Every name in `states` is a state of `controller`; else the error
    // "<fileLabel>: animator controller '<name>' has no state '<state>'".
    static Result<void> ValidateStates(const RuntimeAnimatorController* controller,
                                       const std::vector<std::string>& states, const std::string& fileLabel);

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // Binds to `controller` when it changed since the last bind; false without a controller.
    bool EnsureBound() const;
    void Bind() const;
    Parameter* FindParameter(std::string_view name, AnimatorControllerParameterType type, const char* op);
    const Parameter* FindParameter(std::string_view name) const;
    const AnimatorStateData* Current() const;
    void PlayState(const AnimatorStateData* state, std::string_view requested, int layer, float normalizedTime);
    void Enter(int index, float normalizedTime);
    bool TakeTransition();
    bool ConditionHolds(const AnimatorConditionData& c) const;
    void Advance(float delta);
    void Fire(const AnimationEventData& e);

    // Runtime state: mutable so that const queries can bind lazily.
    mutable std::shared_ptr<RuntimeAnimatorController> bound_;
    mutable std::vector<Parameter> params_;
    mutable int state_ = -1;
    mutable float time_ = 0;
    mutable bool entering_ = false;  // the state's first update is still to come
    std::uint64_t epoch_ = 0;        // bumped on every state change
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::AnimatorUpdateMode, "AnimatorUpdateMode", {Engine::AnimatorUpdateMode::Normal, "Normal"},
                  {Engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
                  {Engine::AnimatorUpdateMode::Fixed, "Fixed"})
