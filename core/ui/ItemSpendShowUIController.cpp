/*
 * Shows a value label that rises, holds and fades on unscaled time. Show fills in icon and text,
 * stops what an earlier Show left running, resets the label and starts the new tweens; the fade in
 * starts the fade out when it completes, and that resets the label again.
 */
#include "core/ui/ItemSpendShowUIController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

using Engine::TweenUpdate;

void ItemSpendShowUIController::ResetLabel() {
    if (Engine::RectTransform* child = childRect.get()) child->SetAnchoredPosition(Engine::Vector2(0, 0));
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.0f;
}

void ItemSpendShowUIController::Show(const std::string& icon, const std::string& text, bool isSpend,
                                     const Engine::Vector2& move) {
    if (Engine::Image* image = iconImg.get()) {
        // The sprite goes in first because the native size is taken from it.
        image->sprite = icon;
        image->SetNativeSize();
    }
    if (Engine::Text* label = valueTxt.get()) {
        label->text = text;
        label->color = isSpend ? colorTextSpend : colorTextReceive;
    }
    Engine::CanvasGroup* group = canvasGroup.get();
    Engine::RectTransform* child = childRect.get();
    // A second Show may arrive while the first still plays. Its tweens are stopped before the
    // reset, or they could go on changing the position and alpha set there.
    if (group) Engine::Tweens::Kill(Engine::TweenTarget(group));
    if (child) Engine::Tweens::Kill(Engine::TweenTarget(&child->transform()));
    ResetLabel();
    if (child)
        Engine::UiTweens::AnchorPos(*child, move, 0.5f).SetEase(Engine::Ease::OutBack).SetUpdate(TweenUpdate::Unscaled);
    // Without a group the label still moves to its place, but nothing fades and no reset follows,
    // so it stays there until the next Show or ResetLabel.
    if (!group) return;
    const Engine::Ref<ItemSpendShowUIController> self(this);
    const Engine::Ref<Engine::CanvasGroup> groupRef(group);
    Engine::UiTweens::Fade(*group, 1.0f, 0.25f)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete([self, groupRef] {
            // Hold until 1 s after the rise (0.5 s) ended, then fade out.
            if (!self || !groupRef) return;
            // Counted from Show, the fade in ends at 0.25 s, the delay runs to 1.5 s and the label
            // is gone at 2.0 s. A change to the rise or fade in time calls for a new delay.
            Engine::UiTweens::Fade(*groupRef, 0.0f, 0.5f)
                .SetDelay(1.25f)
                .SetEase(Engine::Ease::Linear)
                .SetUpdate(TweenUpdate::Unscaled)
                .OnComplete([self] {
                    if (ItemSpendShowUIController* label = self.get()) label->ResetLabel();
                });
        });
}

void ItemSpendShowUIController::DeclareFields(Engine::Serial::TableBuilder<ItemSpendShowUIController>& t) {
    t.Field("canvasGroup", &ItemSpendShowUIController::canvasGroup)
        .Field("iconImg", &ItemSpendShowUIController::iconImg)
        .Field("valueTxt", &ItemSpendShowUIController::valueTxt)
        .Field("childRect", &ItemSpendShowUIController::childRect)
        .Field("colorTextSpend", &ItemSpendShowUIController::colorTextSpend)
        .Field("colorTextReceive", &ItemSpendShowUIController::colorTextReceive);
}

}  // namespace Vankit::UISystem
