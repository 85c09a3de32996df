/*
 * Flies a world icon along a path and lands it. MoveEffect starts scale, rotation and path tweens
 * together; the path's end calls MoveDoneEffect, which fades and grows the sprite and then
 * disables the view, or disables it at once. The landing signal and the caller's callback come
 * last, after the view has been reset.
 */
#include "core/ui/ItemShowSpriteController.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

void ItemShowSpriteController::SetImageDisplay(const std::string& sprite) {
    if (Engine::SpriteRenderer* r = displaySpriteRender.get()) {
        r->sprite = sprite;
        r->SetEnabled(true);
    }
}

void ItemShowSpriteController::EnableDisplayImage(bool enable) {
    if (Engine::SpriteRenderer* r = displaySpriteRender.get()) r->SetEnabled(enable);
}

// Movement, scale and rotation are tweened on the transform but the fade on the renderer, so both
// targets have to be killed.
void ItemShowSpriteController::KillTweens() {
    Engine::Tweens::Kill(Engine::TweenTarget(&transform()));
    if (Engine::SpriteRenderer* r = displaySpriteRender.get()) Engine::Tweens::Kill(Engine::TweenTarget(r));
}

void ItemShowSpriteController::Disable() {
    // Kill first: a tween still running could overwrite the scale and colour restored below. The
    // restored white undoes the landing fade, so the view is visible when used again.
    KillTweens();
    transform().SetLocalScale(Engine::Vector3(1, 1, 1));
    if (Engine::SpriteRenderer* r = displaySpriteRender.get()) r->color = Engine::Color(1, 1, 1, 1);
    gameObject().SetActive(false);
}

void ItemShowSpriteController::MoveEffect(float endScale, float scaleValue, float endAngle, float rotateSpeed,
                                          std::vector<Engine::Vector3> path, float timeMove, bool /*startFadeIn*/,
                                          float /*timeStartFade*/, bool /*effectItemDone*/, bool /*effectEndItem*/,
                                          Action callback, Engine::AnimationCurve curve, TypeEffect /*typeEffect*/) {
    // Speed-based, so the time depends on the distance: from scale 1 to 2 with scaleValue 4 takes
    // 0.25 s.
    Engine::UiTweens::Scale(transform(), endScale, scaleValue).SetSpeedBased().SetEase(Engine::Ease::Linear);
    Engine::UiTweens::RotateZ(transform(), endAngle, rotateSpeed).SetSpeedBased().SetEase(Engine::Ease::Linear);
    const Engine::Ref<ItemShowSpriteController> self(this);
    Engine::UiTweens::Path(transform(), std::move(path), timeMove, Engine::PathType::CatmullRom, 10)
        .SetEase(std::move(curve))
        .OnComplete([self, endScale, callback] {
            // With endScale 1 the icon grows to 1.5 over 0.5 s while it fades.
            if (ItemShowSpriteController* view = self.get())
                view->MoveDoneEffect(endScale, 0.5f, 0.5f, true, true, callback);
        });
}

void ItemShowSpriteController::MoveDoneEffect(float endScale, float plusValue, float time, bool effectMoveDone,
                                              bool effectEndItem, Action callback) {
    const Engine::Ref<ItemShowSpriteController> self(this);
    auto finish = [self, effectEndItem, callback] {
        ItemShowSpriteController* view = self.get();
        // A view that is gone by now ends the chain here, and the callback is not run.
        if (!view) return;
        view->Disable();
        if (effectEndItem) view->EndItemEffect();
        if (callback) callback();
    };
    Engine::SpriteRenderer* r = displaySpriteRender.get();
    if (!effectMoveDone || !r || !r->enabled()) {
        // With nothing to fade, finish runs inside this call, so the callback can fire before
        // MoveDoneEffect returns.
        finish();
        return;
    }
    Engine::UiTweens::Fade(*r, 0.0f, time).SetEase(Engine::Ease::Linear);
    Engine::UiTweens::Scale(transform(), endScale + plusValue, time).SetEase(Engine::Ease::Linear).OnComplete(finish);
}

void ItemShowSpriteController::DeclareFields(Engine::Serial::TableBuilder<ItemShowSpriteController>& t) {
    t.Field("displaySpriteRender", &ItemShowSpriteController::displaySpriteRender);
}

}  // namespace Vankit::UISystem
