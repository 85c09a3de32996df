/*
 * Defines the two Tween templates that animate an object's value through a getter and a setter,
 * holding the object in a Ref. ToAccessor passes both function pointers to the evaluator at run
 * time, while ToBound makes them part of the evaluator's type.
 */
#pragma once
// Tween::ToAccessor and Tween::ToBound: value tweens over plain accessors of an engine object.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace Engine {

template <class T, class Obj>
Tween Tween::ToAccessor(Obj& object, T (*getter)(const Obj&), void (*setter)(Obj&, const T&), const T& end,
                        float duration, TweenTarget target) {
    return Tween(detail::MakeBlockTween<AccessorTweenEvaluator<T, Obj>>(duration, std::move(target), Ref<Obj>(&object),
                                                                        getter, setter, end));
}

// Get and Set must be constant expressions; a function chosen at run time needs ToAccessor.
template <class T, class Obj, T (*Get)(const Obj&), void (*Set)(Obj&, const T&)>
Tween Tween::ToBound(Obj& object, const T& end, float duration, TweenTarget target) {
    return Tween(detail::MakeBlockTween<BoundAccessorTweenEvaluator<T, Obj, Get, Set>>(duration, std::move(target),
                                                                                      Ref<Obj>(&object), end));
}

}  // namespace Engine
