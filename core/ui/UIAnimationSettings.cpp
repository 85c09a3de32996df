/*
 * Binds the fields of the tween settings and of the show/hide preset to their names in serialized
 * data, and gives the preset its starting values. The preset holds two settings records, so its
 * own table has two entries and the details come from the settings table.
 */
#include "core/ui/UIAnimationSettings.h"

#include "core/ui/UIAnimationPreset.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

void UIAnimationSettings::DeclareFields(Engine::Serial::TableBuilder<UIAnimationSettings>& t) {
    // The strings are the keys used in data files; renaming a member is harmless while its string
    // stays the same.
    t.Field("animationType", &UIAnimationSettings::animationType)
        .Field("duration", &UIAnimationSettings::duration)
        .Field("delay", &UIAnimationSettings::delay)
        .Field("useUnscaledTime", &UIAnimationSettings::useUnscaledTime)
        .Field("easeType", &UIAnimationSettings::easeType)
        .Field("useCustomCurve", &UIAnimationSettings::useCustomCurve)
        .Field("customCurve", &UIAnimationSettings::customCurve)
        .Field("startScale", &UIAnimationSettings::startScale)
        .Field("endScale", &UIAnimationSettings::endScale)
        .Field("moveDirection", &UIAnimationSettings::moveDirection)
        .Field("useRelativeMove", &UIAnimationSettings::useRelativeMove)
        .Field("moveOffset", &UIAnimationSettings::moveOffset)
        .Field("startPosition", &UIAnimationSettings::startPosition)
        .Field("endPosition", &UIAnimationSettings::endPosition);
}

// A fresh settings record has type None, so both halves must be switched to Scale. Timing and ease
// are left at the record's defaults: 0.3 seconds, no delay, OutBack.
UIAnimationPreset::UIAnimationPreset() {
    showSettings.animationType = UIAnimationType::Scale;
    showSettings.startScale = Engine::Vector3(0, 0, 0);
    showSettings.endScale = Engine::Vector3(1, 1, 1);
    hideSettings.animationType = UIAnimationType::Scale;
    hideSettings.startScale = Engine::Vector3(1, 1, 1);
    hideSettings.endScale = Engine::Vector3(0, 0, 0);
}

void UIAnimationPreset::DeclareFields(Engine::Serial::TableBuilder<UIAnimationPreset>& t) {
    t.Field("showSettings", &UIAnimationPreset::showSettings).Field("hideSettings", &UIAnimationPreset::hideSettings);
}

}  // namespace Vankit::UISystem
