#pragma once
// A UI button behaviour: a scale tween on press and release, a haptic pulse on press, and on
// click the bus event whose key is onClickEvent in decimal digits ("1002"), with the button as
// payload (UIButton*); 0 sends nothing. Settings come from overrideConfig, else the nearest
// IUIButtonConfigProvider on the object or above it, else the scene's UISystem, else defaults.
// Interactable unless the object's engine Button is not interactable; release is not tested.
#include <memory>
#include <typeindex>

#include "core/ui/UIButtonConfig.h"
#include "core/ui/UIButtonSettings.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

class UIButton : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "UIButton";

    Engine::Asset<UIButtonConfig> overrideConfig;
    Engine::Ref<Engine::Component> popupController;
    int onClickEvent = 0;

    // Caches the rect and engine button, records the scale, looks the settings up.
    void OnCreate() override;
    // Editor-side validation; nothing at run time.
    virtual void OnValidateInEditor() {}
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;
    virtual void HandlePress();
    virtual void HandleRelease();
    virtual void HandleClick();
    virtual void DispatchEvent(int eventValue);
    virtual void TryVibrate();
    virtual void PlayScaleAnimation(const Engine::Vector3& targetScale, float duration);
    virtual bool IsInteractable() const;
    void OnDestroyed() override;
    void OnDeactivated() override;

    template <class E>
    void SetClickEvent(E buttonEvent) {
        onClickEvent = static_cast<int>(buttonEvent);
    }
    // The popup controller's event enumeration when it provides one, else UIButtonEvent.
    std::type_index GetEventEnumType() const;
    void UpdateEffectiveSettings();
    void ResetToOriginalState();

    const std::shared_ptr<UIButtonSettings>& effectiveSettings() const { return _effectiveSettings; }
    bool isPressed() const { return _isPressed; }
    const Engine::Vector3& originalScale() const { return _originalScale; }
    const Engine::Tween& scaleTween() const { return _scaleTween; }

    static void DeclareFields(Engine::Serial::TableBuilder<UIButton>& t);

protected:
    // The settings in force, looked up again when none are cached.
    const UIButtonSettings& Settings();

    std::shared_ptr<UIButtonSettings> _effectiveSettings;
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::Button> _button;
    Engine::Vector3 _originalScale = Engine::Vector3::one;
    bool _isPressed = false;
    Engine::Tween _scaleTween;
};

}  // namespace Vankit::UISystem
