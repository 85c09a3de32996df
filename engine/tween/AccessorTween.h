#pragma once
// Tween::ToAccessor: value tweens over plain accessors of an engine object.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace Engine {

template <class T, class Obj>
Tween Tween::ToAccessor(Obj& object, T (*getter)(const Obj&), void (*setter)(Obj&, const T&), const T& end,
                        float duration, TweenTarget target) {
    return Tween(detail::MakeBlockTween<AccessorTweenEvaluator<T, Obj>>(duration, std::move(target), Ref<Obj>(&object),
                                                                        getter, setter, end));
}

}  // namespace Engine
