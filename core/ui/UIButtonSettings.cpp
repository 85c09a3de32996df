/*
 * Binds the button settings, and the config asset that wraps them, to their names in serialized
 * data.
 */
#include "core/ui/UIButtonSettings.h"

#include "core/ui/UIButtonConfig.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

void UIButtonSettings::DeclareFields(Engine::Serial::TableBuilder<UIButtonSettings>& t) {
    t.Field("useScaleEffect", &UIButtonSettings::useScaleEffect)
        .Field("pressScale", &UIButtonSettings::pressScale)
        .Field("pressScaleDuration", &UIButtonSettings::pressScaleDuration)
        .Field("releaseScaleDuration", &UIButtonSettings::releaseScaleDuration)
        .Field("useCustomCurve", &UIButtonSettings::useCustomCurve)
        .Field("easeType", &UIButtonSettings::easeType)
        .Field("scaleCurve", &UIButtonSettings::scaleCurve)
        .Field("allowVibration", &UIButtonSettings::allowVibration)
        .Field("hapticType", &UIButtonSettings::hapticType);
}

void UIButtonConfig::DeclareFields(Engine::Serial::TableBuilder<UIButtonConfig>& t) {
    // The settings form a nested record under one key, so a config file puts pressScale and the
    // rest inside "settings", not beside it.
    t.Field("settings", &UIButtonConfig::settings);
}

}  // namespace Vankit::UISystem
