/*
 * Runs a panel's show and hide cycle on one target rect. OnCreate records that rect's resting
 * position and scale, and PlayPresetAnimation puts them back before it sets up a tween, so a
 * cut-short animation does not shift the next one. Show and Hide share _showTween, which is killed
 * before it is replaced. A hide ends in HandBack, called directly or from the tween's completion,
 * and that returns the panel to the live UISystem.
 */
#include "core/ui/UIPanel.h"

#include "core/ui/UISystem.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

std::shared_ptr<UIButtonSettings> UIPanel::GetButtonSettings() const {
    if (customButtonConfig) return SettingsOf(customButtonConfig);
    if (UISystem::IsInstanceValid()) return UISystem::Instance()->GetButtonSettings();
    return std::make_shared<UIButtonSettings>();
}

Engine::RectTransform* UIPanel::GetTargetRect() {
    if (Engine::RectTransform* rect = contentRect.get()) return rect;
    return GetComponent<Engine::RectTransform>();
}

void UIPanel::OnCreate() {
    Engine::RectTransform* target = GetTargetRect();
    if (!parentCanvas.alive() && target)
        parentCanvas = Engine::Ref<Engine::Canvas>(target->gameObject().GetComponentInParent<Engine::Canvas>());
    if (target) {
        // Must be taken before a tween moves the target, since Show and RestoreOriginalState
        // return to these values.
        _originalPosition = target->anchoredPosition();
        _originalScale = target->localScale();
    }
}

void UIPanel::OnDestroyed() { _showTween.Kill(); }

// Overwrites both callbacks, even with empty ones, so a reused panel does not call those of its
// previous showing.
void UIPanel::ResetDefault(Callback onShow, Callback onHide) {
    _onShow = std::move(onShow);
    _onHide = std::move(onHide);
}

const UIAnimationPreset* UIPanel::ActivePreset() const {
    if (customAnimationPreset) return customAnimationPreset.get();
    if (UISystem::IsInstanceValid()) return UISystem::Instance()->defaultAnimationPreset.get();
    return nullptr;
}

void UIPanel::Show() {
    if (_onShow) {
        // Runs a copy, because a callback that calls ResetDefault would replace _onShow while it
        // is executing.
        Callback onShow = _onShow;
        onShow(this);
    }
    gameObject().SetActive(true);
    Engine::RectTransform* target = GetTargetRect();
    if (!target) return;
    if (const UIAnimationPreset* preset = ActivePreset()) {
        const UIAnimationSettings& show = preset->showSettings;
        if (show.animationType != UIAnimationType::None) {
            PlayPresetAnimation(&show, nullptr, false);
        } else {
            target->SetLocalScale(show.endScale);
            target->SetAnchoredPosition(show.useRelativeMove ? _originalPosition : show.endPosition);
        }
    } else {
        target->SetLocalScale(_originalScale);
        target->SetAnchoredPosition(_originalPosition);
    }
}

void UIPanel::Hide() {
    // Needed for the path without a hide animation, where nothing else would stop a running show
    // tween.
    _showTween.Kill();
    const UIAnimationPreset* preset = ActivePreset();
    if (preset && preset->hideSettings.animationType != UIAnimationType::None) {
        // Holds a Ref instead of a bare pointer: the completion runs after the tween, when the
        // panel may be gone, and then does nothing.
        Engine::Ref<UIPanel> self(this);
        PlayPresetAnimation(&preset->hideSettings, [self] {
            UIPanel* panel = self.get();
            if (!panel) return;
            if (panel->_onHide) {
                Callback onHide = panel->_onHide;
                onHide(panel);
            }
            panel->HandBack();
        }, true);
        return;
    }
    // onHide comes before HandBack, so the callback still finds the object active; HidePanel is
    // what deactivates it.
    if (_onHide) {
        Callback onHide = _onHide;
        onHide(this);
    }
    HandBack();
}

void UIPanel::HandBack() {
    if (UISystem::IsInstanceValid()) UISystem::Instance()->HidePanel(*this);
}

void UIPanel::PlayPresetAnimation(const UIAnimationSettings* settings, std::function<void()> onComplete, bool isHide) {
    Engine::RectTransform* target = GetTargetRect();
    // Without settings or a target, onComplete still runs at once, so a hide can finish and hand
    // the panel back.
    if (!settings || !target) {
        if (onComplete) onComplete();
        return;
    }
    _showTween.Kill();
    target->SetLocalScale(_originalScale);
    target->SetAnchoredPosition(_originalPosition);

    const UIAnimationSettings& s = *settings;
    const bool custom = s.moveDirection == MoveDirection::Custom;
    const Engine::Vector2 offset(s.moveOffset.x, s.moveOffset.y);
    Engine::Tween tween;
    switch (s.animationType) {
        case UIAnimationType::Move: {
            Engine::Vector2 start, end;
            if (!custom) {
                // Edge moves mirror each other: a show travels from off-screen to endPosition, a
                // hide from endPosition to off-screen.
                const Engine::Vector2 off = GetOffScreenPosition(s.moveDirection, *target, _originalPosition.x, _originalPosition.y);
                start = isHide ? s.endPosition : off;
                end = isHide ? off : s.endPosition;
            } else if (s.useRelativeMove) {
                // With a resting position of (0, 0) and an offset of (0, -200), a show runs from
                // (0, -200) to (0, 0) and a hide runs back to (0, -200).
                start = isHide ? _originalPosition : _originalPosition + offset;
                end = isHide ? _originalPosition + offset : _originalPosition;
            } else {
                // Absolute points ignore isHide, so hide settings must give their own start and
                // end.
                start = s.startPosition;
                end = s.endPosition;
            }
            target->SetAnchoredPosition(start);
            tween = Engine::UiTweens::AnchorPos(*target, end, s.duration);
            break;
        }
        case UIAnimationType::Scale:
            target->SetLocalScale(s.startScale);
            tween = Engine::UiTweens::Scale(*target, s.endScale, s.duration);
            break;
        case UIAnimationType::None:
            if (onComplete) onComplete();
            return;
    }
    if (s.useUnscaledTime) tween.SetUpdate(Engine::TweenUpdate::Unscaled);
    // The target already stands at its start value, so it waits there during the delay.
    if (s.delay > 0) tween.SetDelay(s.delay);
    if (s.useCustomCurve) tween.SetEase(s.customCurve);
    else tween.SetEase(s.easeType);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    _showTween = tween;
}

Engine::Vector2 UIPanel::GetOffScreenPosition(MoveDirection direction, const Engine::RectTransform& rect, float x,
                                              float y) const {
    const Engine::Canvas* canvas = parentCanvas.get();
    const Engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    if (direction == MoveDirection::Custom || !canvasRect) return {x, y};
    const Engine::Rect area = canvasRect->rect();
    const Engine::Rect own = rect.rect();
    const Engine::Vector3& scale = rect.localScale();
    const Engine::Vector2& pivot = rect.pivot();
    switch (direction) {
        // The pivot's distance to the panel's near edge is added, so the panel ends up just
        // outside the canvas. With a canvas width of 1920, a panel width of 400, scale 1 and pivot
        // 0.5, Left gives -960 - 200 = -1160 and Right gives 960 + 200 = 1160.
        case MoveDirection::Left: x = -(area.width / 2) - own.width * scale.x * (1 - pivot.x); break;
        case MoveDirection::Right: x = area.width / 2 + own.width * scale.x * pivot.x; break;
        case MoveDirection::Top: y = area.height / 2 + own.height * scale.y * pivot.y; break;
        case MoveDirection::Bottom: y = -(area.height / 2) - own.height * scale.y * (1 - pivot.y); break;
        case MoveDirection::Custom: break;
    }
    return {x, y};
}

void UIPanel::KillAllTweens() { _showTween.Kill(); }

// Unlike KillAllTweens, which leaves the target where the tween had brought it, this also puts it
// back at rest. Callbacks and the active state are not touched.
void UIPanel::RestoreOriginalState() {
    _showTween.Kill();
    if (Engine::RectTransform* target = GetTargetRect()) {
        target->SetLocalScale(_originalScale);
        target->SetAnchoredPosition(_originalPosition);
    }
}

void UIPanel::DeclareFields(Engine::Serial::TableBuilder<UIPanel>& t) {
    t.Field("ID", &UIPanel::ID)
        .Field("PanelType", &UIPanel::PanelType)
        .Field("customAnimationPreset", &UIPanel::customAnimationPreset)
        .Field("customButtonConfig", &UIPanel::customButtonConfig)
        .Field("contentRect", &UIPanel::contentRect)
        .Field("parentCanvas", &UIPanel::parentCanvas);
}

}  // namespace Vankit::UISystem
