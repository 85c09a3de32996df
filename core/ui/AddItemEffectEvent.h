#pragma once
// Bus keys the reward fly-in effect hears: "UpdateCanvas" (float screen ratio) re-places its canvas;
// "ShowSpendItemUI" (AddItemResourceType, value text, bool spend) floats a value label.

namespace Vankit::UISystem {

struct AddItemEffectEvent {
    static constexpr const char* UpdateCanvas = "UpdateCanvas";
    static constexpr const char* ShowSpendItemUI = "ShowSpendItemUI";
};

}  // namespace Vankit::UISystem
