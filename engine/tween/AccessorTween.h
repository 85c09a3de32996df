#pragma once
// Tween::ToAccessor: value tweens over plain accessors of an engine object.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace Engine {

template <class T, class Obj>
Tween Tween::ToAccessor(Obj& object, T (*getter)(const Obj&), void (*setter)(Obj&, const T&), const T& end,
                        float duration, TweenTarget target, const void* alsoTouches) {
    Ref<Obj> ref(&object);
    const void* life = ref.life().get();
    auto s = detail::MakeBlockTween<AccessorTweenEvaluator<T, Obj>>(duration, std::move(target), std::move(ref),
                                                                    getter, setter, end);
    s->touches = {&object, life, alsoTouches};
    return Tween(std::move(s));
}

}  // namespace Engine
