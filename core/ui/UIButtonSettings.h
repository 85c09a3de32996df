#pragma once
// The look and feel of a UIButton: the press/release scale tween and the haptic pulse.
// Settings are shared, not copied: buttons hold the record of the asset they found.
#include <memory>

#include "core/vibration/HapticType.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

struct UIButtonSettings {
    static constexpr const char* kTypeName = "UIButtonSettings";

    bool useScaleEffect = true;
    Engine::Vector3 pressScale{0.95f, 0.95f, 1.0f};  // absolute scale while pressed
    float pressScaleDuration = 0.1f;
    float releaseScaleDuration = 0.1f;
    bool useCustomCurve = false;
    Engine::Ease easeType = Engine::Ease::InOutQuad;
    Engine::AnimationCurve scaleCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool allowVibration = false;
    Vibration::HapticType hapticType = Vibration::HapticType::Medium;

    // A field-by-field copy.
    std::shared_ptr<UIButtonSettings> Clone() const { return std::make_shared<UIButtonSettings>(*this); }

    static void DeclareFields(Engine::Serial::TableBuilder<UIButtonSettings>& t);
};

}  // namespace Vankit::UISystem
