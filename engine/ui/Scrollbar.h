#pragma once
// A scrollbar's state: value in [0, 1] (snapped to numberOfSteps when above 1), handle size in
// [0, 1], direction. SetValue raises onValueChanged when the value changes;
// SetValueWithoutNotify does not.
#include "engine/core/EnumNames.h"
#include "engine/object/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable {
public:
    static constexpr const char* kTypeName = "Scrollbar";

    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return size_; }
    void SetSize(float size);

    static void DeclareFields(Serial::TableBuilder<Scrollbar>& t);

private:
    void Set(float value, bool notify);
    float value_ = 0.0f;
    float size_ = 0.2f;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::ScrollbarDirection, "ScrollbarDirection", {Engine::ScrollbarDirection::LeftToRight, "LeftToRight"},
                  {Engine::ScrollbarDirection::RightToLeft, "RightToLeft"},
                  {Engine::ScrollbarDirection::BottomToTop, "BottomToTop"},
                  {Engine::ScrollbarDirection::TopToBottom, "TopToBottom"})
