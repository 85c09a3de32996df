/*
 * Adds an on/off state to the button and keeps its images in step with it. Clicks, Toggle, SetOn,
 * SetOff and SyncFromSystem all meet in SetToggleState, which stores the value, updates the
 * visuals and then raises OnToggleChanged. Icon and background colours run on separate tweens, so
 * both can fade at once.
 */
#include "core/ui/UIButtonToggle.h"

#include "engine/scene/SceneCodecs.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

void UIButtonToggle::OnCreate() {
    // The base call comes first, as it caches the rect, button and settings.
    UIButton::OnCreate();
    Engine::Image* background = backgroundImageComponent.get();
    // Without an assigned background, the Image on the button's own object is used, if there is
    // one.
    _buttonBackgroundImage = Engine::Ref<Engine::Image>(background ? background : GetComponent<Engine::Image>());
    // Shows the loaded state at once, without a tween or a change event.
    UpdateToggleVisual(isOn, false);
}

void UIButtonToggle::HandleClick() {
    if (allowToggle) SetToggleState(!isOn, true);
    // Sent after the flip, so listeners that read isOn see the new state. It is also sent when
    // allowToggle is false.
    DispatchEvent(onClickEvent);
}

void UIButtonToggle::OnDestroyed() {
    _toggleTween.Kill();
    _colorTween.Kill();
    UIButton::OnDestroyed();
}

void UIButtonToggle::Toggle() { SetToggleState(!isOn, true); }
void UIButtonToggle::SetOn(bool animate) { SetToggleState(true, animate); }
void UIButtonToggle::SetOff(bool animate) { SetToggleState(false, animate); }
void UIButtonToggle::SyncFromSystem(bool systemValue, bool animate) { SetToggleState(systemValue, animate); }

void UIButtonToggle::SetToggleState(bool value, bool animate) {
    // An unchanged value raises nothing. As isOn is stored before the event, a listener that sets
    // the same value again stops here instead of looping.
    if (value == isOn) return;
    isOn = value;
    UpdateToggleVisual(isOn, animate);
    OnToggleChanged.Raise(this, isOn);
}

void UIButtonToggle::UpdateToggleVisual(bool onState, bool animate) {
    const bool tween = animate && useToggleAnimation;
    if (tween) {
        _colorTween.Kill();
        _toggleTween.Kill();
    }
    const Engine::Color color = onState ? onColor : offColor;
    if (Engine::Image* icon = iconImageComponent.get()) {
        const std::string& sprite = onState ? onSprite : offSprite;
        // An empty id leaves the icon's current sprite in place; only the colour then shows the
        // state.
        if (!sprite.empty()) icon->sprite = sprite;
        if (tween) AnimateImageColor(*icon, color, true);
        else icon->color = color;
    }
    if (Engine::Image* background = _buttonBackgroundImage.get()) {
        if (tween) AnimateImageColor(*background, color, false);
        else background->color = color;
    }
}

void UIButtonToggle::AnimateImageColor(Engine::Image& image, const Engine::Color& color, bool isIcon) {
    // The icon uses _colorTween and the background _toggleTween; sharing one slot would make the
    // second fade kill the first.
    Engine::Tween& slot = isIcon ? _colorTween : _toggleTween;
    slot.Kill();
    slot = Engine::UiTweens::ColorTo(image, color, toggleAnimationDuration);
    slot.SetUpdate(Engine::TweenUpdate::Unscaled);
}

void UIButtonToggle::DeclareFields(Engine::Serial::TableBuilder<UIButtonToggle>& t) {
    t.Base<UIButton>()
        .Field("isOn", &UIButtonToggle::isOn)
        .Field("allowToggle", &UIButtonToggle::allowToggle)
        .Field("iconImageComponent", &UIButtonToggle::iconImageComponent)
        .Field("onSprite", &UIButtonToggle::onSprite)
        .Field("offSprite", &UIButtonToggle::offSprite)
        .Field("backgroundImageComponent", &UIButtonToggle::backgroundImageComponent)
        .Field("onColor", &UIButtonToggle::onColor)
        .Field("offColor", &UIButtonToggle::offColor)
        .Field("useToggleAnimation", &UIButtonToggle::useToggleAnimation)
        .Field("toggleAnimationDuration", &UIButtonToggle::toggleAnimationDuration);
}

}  // namespace Vankit::UISystem
