/*
 * Binds the controller's data to its serialized field names, looks up states and parameters, and
 * converts event arguments to and from JSON. The lookups scan in stored order, so the first of two
 * entries with the same name wins. The pointers they return lead into the controller's own
 * vectors, so changing those vectors can leave them dangling. An event argument has no type tag in
 * JSON: the kind of the value itself tells which alternative it is.
 */
#include "engine/anim/RuntimeAnimatorController.h"

#include "engine/anim/Animator.h"

namespace Engine {

// The quoted names are the keys used in the asset files, so changing one here affects existing
// files, while the C++ member can be renamed freely.
void AnimationEventData::DeclareFields(Serial::TableBuilder<AnimationEventData>& t) {
    t.Field("time", &AnimationEventData::time)
        .Field("function", &AnimationEventData::function)
        .Field("argument", &AnimationEventData::argument);
}

void AnimatorStateData::DeclareFields(Serial::TableBuilder<AnimatorStateData>& t) {
    t.Field("name", &AnimatorStateData::name)
        .Field("length", &AnimatorStateData::length)
        .Field("loop", &AnimatorStateData::loop)
        .Field("speed", &AnimatorStateData::speed)
        .Field("events", &AnimatorStateData::events);
}

// All three defaults are declared whatever the parameter's type is.
void AnimatorParameterData::DeclareFields(Serial::TableBuilder<AnimatorParameterData>& t) {
    t.Field("name", &AnimatorParameterData::name)
        .Field("type", &AnimatorParameterData::type)
        .Field("defaultFloat", &AnimatorParameterData::defaultFloat)
        .Field("defaultInt", &AnimatorParameterData::defaultInt)
        .Field("defaultBool", &AnimatorParameterData::defaultBool);
}

void AnimatorConditionData::DeclareFields(Serial::TableBuilder<AnimatorConditionData>& t) {
    t.Field("parameter", &AnimatorConditionData::parameter)
        .Field("mode", &AnimatorConditionData::mode)
        .Field("threshold", &AnimatorConditionData::threshold);
}

// Both times are fractions, not seconds: an exitTime of 0.75 on a source state 2 seconds long lies
// 1.5 seconds into it, while offset is measured in the destination.
void AnimatorTransitionData::DeclareFields(Serial::TableBuilder<AnimatorTransitionData>& t) {
    t.Field("from", &AnimatorTransitionData::from)
        .Field("to", &AnimatorTransitionData::to)
        .Field("conditions", &AnimatorTransitionData::conditions)
        .Field("hasExitTime", &AnimatorTransitionData::hasExitTime)
        .Field("exitTime", &AnimatorTransitionData::exitTime)
        .Field("offset", &AnimatorTransitionData::offset);
}

void RuntimeAnimatorController::DeclareFields(Serial::TableBuilder<RuntimeAnimatorController>& t) {
    t.Field("name", &RuntimeAnimatorController::name)
        .Field("defaultState", &RuntimeAnimatorController::defaultState)
        .Field("parameters", &RuntimeAnimatorController::parameters)
        .Field("states", &RuntimeAnimatorController::states)
        .Field("transitions", &RuntimeAnimatorController::transitions);
}

const AnimatorStateData* RuntimeAnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorStateData& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// The hashes of "Open" and of "Base Layer.Open" both find the state Open. They are computed again
// for each state on each call, and if two names share a hash the earlier state is returned.
const AnimatorStateData* RuntimeAnimatorController::FindState(int hash) const {
    for (const AnimatorStateData& s : states)
        if (Animator::StringToHash(s.name) == hash || Animator::StringToHash("Base Layer." + s.name) == hash)
            return &s;
    return nullptr;
}

// A defaultState that names no existing state is not an error here: the first state is used
// instead. The result is null only when there are no states, so callers must allow for that.
const AnimatorStateData* RuntimeAnimatorController::DefaultState() const {
    if (!defaultState.empty())
        if (const AnimatorStateData* s = FindState(defaultState)) return s;
    return states.empty() ? nullptr : &states.front();
}

const AnimatorParameterData* RuntimeAnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameterData& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

}  // namespace Engine

namespace Engine::Serial {

// The variant holds one alternative at a time, so at most one of these tests succeeds. An absent
// argument passes them all and is written as null.
Json Codec<AnimationEventArgument>::Write(const AnimationEventArgument& v, WriteContext& ctx) {
    if (const auto* s = std::get_if<std::string>(&v.value)) return *s;
    if (const auto* i = std::get_if<int>(&v.value)) return *i;
    if (const auto* f = std::get_if<float>(&v.value)) return Codec<float>::Write(*f, ctx);
    return nullptr;
}

bool Codec<AnimationEventArgument>::Read(AnimationEventArgument& v, const Json& in, ReadContext& ctx) {
    if (in.is_null()) {
        v.value = std::monostate{};
        return true;
    }
    if (in.is_string()) {
        v.value = in.get<std::string>();
        return true;
    }
    // The number's JSON kind picks the alternative: 3 becomes an int and 3.5 a float. Reading into
    // a local first leaves v as it was when the codec fails.
    if (in.is_number_integer() || in.is_number_unsigned()) {
        int i = 0;
        if (!Codec<int>::Read(i, in, ctx)) return false;
        v.value = i;
        return true;
    }
    if (in.is_number_float()) {
        float f = 0;
        if (!Codec<float>::Read(f, in, ctx)) return false;
        v.value = f;
        return true;
    }
    // Booleans, arrays and objects end here, with v unchanged.
    return ctx.Fail("expected a text, a number or null, found " + detail::JsonTypeName(in));
}

}  // namespace Engine::Serial
