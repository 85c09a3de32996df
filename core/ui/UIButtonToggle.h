#pragma once
// A UIButton with an on/off state: a click flips it (when allowToggle) and still sends the click
// event; the icon's sprite and the icon and background colours follow the state, with colour
// tweens when animated. OnToggleChanged(toggle, state) is raised on every state change.
#include <string>

#include "core/ui/UIButton.h"
#include "engine/object/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace Vankit::UISystem {

class UIButtonToggle : public UIButton {
public:
    static constexpr const char* kTypeName = "UIButtonToggle";

    bool isOn = false;
    bool allowToggle = true;
    Engine::Ref<Engine::Image> iconImageComponent;
    std::string onSprite;   // sprite ids; empty for none
    std::string offSprite;
    Engine::Ref<Engine::Image> backgroundImageComponent;
    Engine::Color onColor{1, 1, 1, 1};
    Engine::Color offColor{0.5f, 0.5f, 0.5f, 1};
    bool useToggleAnimation = true;
    float toggleAnimationDuration = 0.2f;
    Engine::Event<UIButtonToggle*, bool> OnToggleChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { isOn = value; }  // stores only
    bool AllowToggle() const { return allowToggle; }
    void SetAllowToggle(bool value) { allowToggle = value; }  // stores only

    void OnCreate() override;
    void HandleClick() override;
    void OnDestroyed() override;

    void Toggle();
    void SetOn(bool animate = true);
    void SetOff(bool animate = true);
    void SetToggleState(bool value, bool animate = true);
    void SyncFromSystem(bool systemValue, bool animate = false);
    void UpdateToggleVisual(bool onState, bool animate);
    void AnimateImageColor(Engine::Image& image, const Engine::Color& color, bool isIcon);

    Engine::Image* buttonBackgroundImage() const { return _buttonBackgroundImage.get(); }
    const Engine::Tween& toggleTween() const { return _toggleTween; }
    const Engine::Tween& colorTween() const { return _colorTween; }

    static void DeclareFields(Engine::Serial::TableBuilder<UIButtonToggle>& t);

private:
    Engine::Tween _toggleTween;
    Engine::Tween _colorTween;
    Engine::Ref<Engine::Image> _buttonBackgroundImage;
};

}  // namespace Vankit::UISystem
