#pragma once
// The show and hide tweens of a panel (a data asset). Code defaults: pop in from scale 0 to 1,
// shrink out from 1 to 0.
//   {"type": "UIAnimationPreset", "fields": {"showSettings": {...}, "hideSettings": {...}}}
#include "core/ui/UIAnimationSettings.h"

namespace Vankit::UISystem {

class UIAnimationPreset {
public:
    static constexpr const char* kTypeName = "UIAnimationPreset";

    UIAnimationPreset();

    UIAnimationSettings showSettings;
    UIAnimationSettings hideSettings;

    static void DeclareFields(Engine::Serial::TableBuilder<UIAnimationPreset>& t);
};

}  // namespace Vankit::UISystem
