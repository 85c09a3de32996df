#pragma once
// Animator controller data, a data asset loaded from resources:
//   {"type": "RuntimeAnimatorController", "fields": {
//     "name": "Popup", "defaultState": "Idle",
//     "parameters": [{"name": "open", "type": "Bool", "defaultBool": false}, ...],
//     "states": [{"name": "Open", "length": 0.5, "loop": false, "speed": 1,
//                 "events": [{"time": 0, "function": "StartEventAnimOpenPopup"},
//                            {"time": 1, "function": "Hit", "argument": 3}]}, ...],
//     "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}],
//                      "hasExitTime": false, "exitTime": 1, "offset": 0}, ...]}}
// One layer. A state's length is in seconds (0: no clip); event times are normalised (0..1).
// An event's argument is a text, an integer, a float or absent. A transition with "from" empty
// leaves any state. The default state is `defaultState`, else the first state.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The argument an animation event passes: none, a text, an int or a float.
struct AnimationEventArgument {
    std::variant<std::monostate, std::string, int, float> value;
    bool operator==(const AnimationEventArgument&) const = default;
};

struct AnimationEventData {
    float time = 0;  // normalised
    std::string function;
    AnimationEventArgument argument;
    static void DeclareFields(Serial::TableBuilder<AnimationEventData>& t);
};

struct AnimatorStateData {
    std::string name;
    float length = 0;  // seconds; 0: no clip
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEventData> events;
    static void DeclareFields(Serial::TableBuilder<AnimatorStateData>& t);
};

struct AnimatorParameterData {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void DeclareFields(Serial::TableBuilder<AnimatorParameterData>& t);
};

struct AnimatorConditionData {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void DeclareFields(Serial::TableBuilder<AnimatorConditionData>& t);
};

struct AnimatorTransitionData {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float offset = 0;    // normalised start time in the destination
    static void DeclareFields(Serial::TableBuilder<AnimatorTransitionData>& t);
};

class RuntimeAnimatorController {
public:
    static constexpr const char* kTypeName = "RuntimeAnimatorController";
    std::string name;
    std::string defaultState;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;

    const AnimatorStateData* FindState(std::string_view stateName) const;
    // By short-name or full-path hash (Animator::StringToHash).
    const AnimatorStateData* FindState(int hash) const;
    const AnimatorStateData* DefaultState() const;
    const AnimatorParameterData* FindParameter(std::string_view parameterName) const;

    static void DeclareFields(Serial::TableBuilder<RuntimeAnimatorController>& t);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::AnimatorControllerParameterType, "AnimatorControllerParameterType",
                  {Engine::AnimatorControllerParameterType::Float, "Float"},
                  {Engine::AnimatorControllerParameterType::Int, "Int"},
                  {Engine::AnimatorControllerParameterType::Bool, "Bool"},
                  {Engine::AnimatorControllerParameterType::Trigger, "Trigger"})
ENGINE_ENUM_NAMES(Engine::AnimatorConditionMode, "AnimatorConditionMode", {Engine::AnimatorConditionMode::If, "If"},
                  {Engine::AnimatorConditionMode::IfNot, "IfNot"}, {Engine::AnimatorConditionMode::Greater, "Greater"},
                  {Engine::AnimatorConditionMode::Less, "Less"}, {Engine::AnimatorConditionMode::Equals, "Equals"},
                  {Engine::AnimatorConditionMode::NotEqual, "NotEqual"})

namespace Engine::Serial {
// Text, integer, float or null.
template <>
struct Codec<AnimationEventArgument> {
    static Json Write(const AnimationEventArgument& v, WriteContext& ctx);
    static bool Read(AnimationEventArgument& v, const Json& in, ReadContext& ctx);
};
}  // namespace Engine::Serial
