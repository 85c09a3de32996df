#pragma once
// One show or hide tween of a panel: kind, timing, ease and the scale or move it plays.
#include "core/ui/UITypes.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

struct UIAnimationSettings {
    static constexpr const char* kTypeName = "UIAnimationSettings";

    UIAnimationType animationType = UIAnimationType::None;
    float duration = 0.3f;
    float delay = 0.0f;  // applied only when > 0
    bool useUnscaledTime = true;
    Engine::Ease easeType = Engine::Ease::OutBack;
    bool useCustomCurve = false;
    Engine::AnimationCurve customCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::Vector3 startScale{0, 0, 0};
    Engine::Vector3 endScale{1, 1, 1};
    MoveDirection moveDirection = MoveDirection::Custom;
    bool useRelativeMove = true;
    Engine::Vector3 moveOffset{0, -500, 0};
    Engine::Vector2 startPosition{0, 0};
    Engine::Vector2 endPosition{0, 0};

    static void DeclareFields(Engine::Serial::TableBuilder<UIAnimationSettings>& t);
};

}  // namespace Vankit::UISystem
