/*
 * Turns pointer events into a scale tween, a vibration and a bus event. OnCreate caches the
 * components and resting scale and resolves the settings; press and release then read those
 * settings through Settings() and share one tween slot. A click is handled apart from press and
 * release and only sends the event. Deactivation puts the button back to its resting state, and
 * destruction just stops the tween.
 */
#include "core/ui/UIButton.h"

#include <string>

#include "core/data/VibrationData.h"
#include "core/events/EventDispatcher.h"
#include "core/ui/IUIButtonConfigProvider.h"
#include "core/ui/IUIButtonEventProvider.h"
#include "core/ui/UISystem.h"
#include "core/vibration/VibrationManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

void UIButton::OnCreate() {
    _rect = Engine::Ref<Engine::RectTransform>(GetComponent<Engine::RectTransform>());
    _button = Engine::Ref<Engine::Button>(GetComponent<Engine::Button>());
    // This is the scale that release and reset return to, so it has to be read before any press
    // tween changes it.
    if (Engine::RectTransform* rect = _rect.get()) _originalScale = rect->localScale();
    UpdateEffectiveSettings();
}

// A set overrideConfig ends the search at once, while a provider or UISystem that returns null
// lets it go on. The final step builds a default record, so Settings() has something to
// dereference. The result is cached: assigning another overrideConfig later needs a new call here.
void UIButton::UpdateEffectiveSettings() {
    if (overrideConfig) {
        _effectiveSettings = SettingsOf(overrideConfig);
        return;
    }
    if (auto* provider = gameObject().GetComponentInParent<IUIButtonConfigProvider>()) {
        _effectiveSettings = provider->GetButtonSettings();
        if (_effectiveSettings) return;
    }
    if (UISystem::IsInstanceValid()) {
        _effectiveSettings = UISystem::Instance()->GetButtonSettings();
        if (_effectiveSettings) return;
    }
    _effectiveSettings = std::make_shared<UIButtonSettings>();
}

const UIButtonSettings& UIButton::Settings() {
    if (!_effectiveSettings) UpdateEffectiveSettings();
    return *_effectiveSettings;
}

bool UIButton::IsInteractable() const {
    const Engine::Button* button = _button.get();
    return !button || button->interactable();
}

void UIButton::OnPointerDown(Engine::PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    _isPressed = true;
    HandlePress();
}

void UIButton::OnPointerUp(Engine::PointerEventData& /*data*/) {
    // Follows the recorded press, not the interactable state, so a button disabled while held
    // still grows back.
    if (!_isPressed) return;
    _isPressed = false;
    HandleRelease();
}

void UIButton::OnPointerClick(Engine::PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    HandleClick();
}

void UIButton::HandlePress() {
    const UIButtonSettings& s = Settings();
    if (s.useScaleEffect && _rect.alive()) PlayScaleAnimation(s.pressScale, s.pressScaleDuration);
    TryVibrate();
}

void UIButton::HandleRelease() {
    const UIButtonSettings& s = Settings();
    if (s.useScaleEffect) PlayScaleAnimation(_originalScale, s.releaseScaleDuration);
}

void UIButton::HandleClick() { DispatchEvent(onClickEvent); }

void UIButton::DispatchEvent(int eventValue) {
    if (eventValue == 0) return;
    // The payload type is UIButton* for derived buttons too, so a listener must expect that type
    // even when a toggle was clicked.
    Core::EventDispatcher::Instance().Dispatch(std::to_string(eventValue), static_cast<UIButton*>(this));
}

void UIButton::TryVibrate() {
    const UIButtonSettings& s = Settings();
    if (!s.allowVibration) return;
    // Three gates must pass: the button's settings, the global VibrationData switch, and a live
    // manager.
    if (!Core::VibrationData::Instance().Vibrate()) return;
    if (!Vibration::VibrationManager::IsInstanceValid()) return;
    Vibration::VibrationManager::Instance()->Vibrate(s.hapticType, 0);
}

void UIButton::PlayScaleAnimation(const Engine::Vector3& targetScale, float duration) {
    Engine::RectTransform* rect = _rect.get();
    if (!rect) return;
    // Press and release write the same scale. On a quick tap the 0.1 second press tween may still
    // be running when release starts, so it is stopped first.
    _scaleTween.Kill();
    const UIButtonSettings& s = Settings();
    Engine::Tween tween = Engine::UiTweens::Scale(*rect, targetScale, duration);
    // Unscaled time keeps the feedback moving while game time is stopped.
    tween.SetUpdate(Engine::TweenUpdate::Unscaled);
    if (s.useCustomCurve) tween.SetEase(s.scaleCurve);
    else tween.SetEase(s.easeType);
    _scaleTween = tween;
}

std::type_index UIButton::GetEventEnumType() const {
    // The reference is typed as a plain component, so a cross-cast finds out whether it also
    // implements the provider interface.
    if (Engine::Component* controller = popupController.get())
        if (auto* provider = dynamic_cast<IUIButtonEventProvider*>(controller)) return provider->GetButtonEventEnumType();
    return typeid(UIButtonEvent);
}

void UIButton::ResetToOriginalState() {
    // The tween goes first, or it could overwrite the restored scale. With _isPressed cleared, a
    // pointer-up that arrives later is ignored.
    _scaleTween.Kill();
    if (Engine::RectTransform* rect = _rect.get()) rect->SetLocalScale(_originalScale);
    _isPressed = false;
}

void UIButton::OnDestroyed() { _scaleTween.Kill(); }

void UIButton::OnDeactivated() { ResetToOriginalState(); }

void UIButton::DeclareFields(Engine::Serial::TableBuilder<UIButton>& t) {
    t.Field("overrideConfig", &UIButton::overrideConfig)
        .Field("popupController", &UIButton::popupController)
        .Field("onClickEvent", &UIButton::onClickEvent);
}

}  // namespace Vankit::UISystem
