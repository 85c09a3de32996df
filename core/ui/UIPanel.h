#pragma once
// The base of every screen-space panel: shows and hides itself with an optional scale or move
// tween described by a preset (its own, else the scene UISystem's default), and hands itself back
// to the UISystem's idle queue once hidden. Derived panel classes declare their own kTypeName:
// it is the class name that panel ids resolve to.
#include <functional>
#include <memory>
#include <string>

#include "core/ui/IUIButtonConfigProvider.h"
#include "core/ui/UIAnimationPreset.h"
#include "core/ui/UIButtonConfig.h"
#include "core/ui/UITypes.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

class UIPanel : public Engine::Component, public IUIButtonConfigProvider {
public:
    static constexpr const char* kTypeName = "UIPanel";
    using Callback = std::function<void(UIPanel*)>;

    std::string ID;
    UIPanelType PanelType = UIPanelType::Menu;
    Engine::Asset<UIAnimationPreset> customAnimationPreset;
    Engine::Asset<UIButtonConfig> customButtonConfig;
    Engine::Ref<Engine::RectTransform> contentRect;
    Engine::Ref<Engine::Canvas> parentCanvas;

    // customButtonConfig's settings, else the live scene system's, else new defaults.
    std::shared_ptr<UIButtonSettings> GetButtonSettings() const override;
    // Finds parentCanvas when unset; records the target's anchored position and scale.
    void OnCreate() override;
    // Calls onShow, activates the object, then plays or applies the preset's show settings.
    virtual void Show();
    // Plays the hide settings (or not), then calls onHide and hands the panel back to the system.
    virtual void Hide();
    void OnDestroyed() override;

    void ResetDefault(Callback onShow, Callback onHide);
    // Plays one settings record on the target (null settings: just onComplete).
    void PlayPresetAnimation(const UIAnimationSettings* settings, std::function<void()> onComplete, bool isHide);
    // Off-screen point of an edge, from the parent canvas's size and the rect's size, scale and
    // pivot; the other coordinate keeps its given value.
    Engine::Vector2 GetOffScreenPosition(MoveDirection direction, const Engine::RectTransform& rect, float x,
                                         float y) const;
    void KillAllTweens();
    void RestoreOriginalState();
    // contentRect when set, else the panel's own rect (null when it has none).
    Engine::RectTransform* GetTargetRect();

    const Callback& onShow() const { return _onShow; }
    const Callback& onHide() const { return _onHide; }
    const Engine::Tween& showTween() const { return _showTween; }
    const Engine::Vector2& originalPosition() const { return _originalPosition; }
    const Engine::Vector3& originalScale() const { return _originalScale; }

    static void DeclareFields(Engine::Serial::TableBuilder<UIPanel>& t);

protected:
    // The preset in force: customAnimationPreset, else the live system's default (may be null).
    const UIAnimationPreset* ActivePreset() const;
    void HandBack();

    Callback _onShow;
    Callback _onHide;
    Engine::Tween _showTween;
    Engine::Vector2 _originalPosition;
    Engine::Vector3 _originalScale = Engine::Vector3::one;
};

}  // namespace Vankit::UISystem
