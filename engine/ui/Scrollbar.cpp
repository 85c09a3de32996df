/*
 * Stores the raw clamped value and snaps it on reading, so changes are judged by what value()
 * returns.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneCodecs.h"

namespace Engine {

float Scrollbar::value() const {
    float v = value_;
    // With 5 steps there are 4 intervals: 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    const float before = value();
    value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    // A move within one step is stored but raises nothing.
    if (notify && value() != before) onValueChanged.Raise(value());
}

void Scrollbar::SetSize(float size) { size_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f); }

void Scrollbar::DeclareFields(Serial::TableBuilder<Scrollbar>& t) {
    t.Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .AfterRead([](Scrollbar& s) {
            // Loaded numbers get the setters' clamping without an event.
            s.SetValueWithoutNotify(s.value_);
            s.SetSize(s.size_);
        });
}

}  // namespace Engine
