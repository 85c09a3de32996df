/*
 * Drives a UI icon through its flight, landing, and show and hide effects, on unscaled time so
 * that a paused or slowed game clock does not hold it up. MoveEffect starts the tweens and its
 * path tween leads to MoveDoneEffect, which finishes through Disable. Tween callbacks hold a Ref
 * to the view and look it up again when they run, since the view may be destroyed in between.
 */
#include "core/ui/ItemShowUIController.h"

#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

using Engine::TweenUpdate;

Engine::Rect ItemShowUIController::rect() const {
    // Without a rectangle the getters here return a default value and the setters do nothing, so a
    // view with rectTrans unset can still be called.
    return rectTrans ? rectTrans->rect() : Engine::Rect{};
}

Engine::Vector2 ItemShowUIController::AnchorPos() const {
    return rectTrans ? rectTrans->anchoredPosition() : Engine::Vector2{};
}

void ItemShowUIController::SetAnchorPos(const Engine::Vector2& position) {
    if (rectTrans) rectTrans->SetAnchoredPosition(position);
}

Engine::Vector3 ItemShowUIController::AnchorPos3D() const {
    return rectTrans ? rectTrans->anchoredPosition3D() : Engine::Vector3{};
}

void ItemShowUIController::SetAnchorPos3D(const Engine::Vector3& position) {
    if (rectTrans) rectTrans->SetAnchoredPosition3D(position);
}

void ItemShowUIController::SetImageDisplay(const std::string& sprite) {
    if (Engine::Image* image = displayImage.get()) image->sprite = sprite;
    EnableDisplayImage(true);
}

void ItemShowUIController::EnableDisplayImage(bool enable) {
    Engine::Image* image = displayImage.get();
    if (!image) return;
    // Deactivating the shared object would switch off the whole view, not just its picture, so
    // here only the image component is toggled.
    if (&image->gameObject() == &gameObject()) image->SetEnabled(enable);
    else image->gameObject().SetActive(enable);
}

void ItemShowUIController::SetValueText(const std::string& text) {
    if (Engine::Text* label = valueText.get()) label->text = text;
}

bool ItemShowUIController::ImageShown() const {
    const Engine::Image* image = displayImage.get();
    // Both flags count because EnableDisplayImage changes one or the other depending on where the
    // image sits. activeSelf is the object's own flag, so an inactive parent does not make this
    // false.
    return image && image->enabled() && image->gameObject().activeSelf();
}

void ItemShowUIController::KillTweens() {
    // The fade targets the image, not the transform, so it needs a kill of its own.
    Engine::Tweens::Kill(Engine::TweenTarget(&transform()));
    if (Engine::Image* image = displayImage.get()) Engine::Tweens::Kill(Engine::TweenTarget(image));
}

void ItemShowUIController::Disable() {
    // Tweens are stopped before the reset so that none can write over the restored scale and
    // colour. White also brings back the alpha that a fade took away.
    KillTweens();
    transform().SetLocalScale(Engine::Vector3(1, 1, 1));
    if (Engine::Image* image = displayImage.get()) image->color = Engine::Color(1, 1, 1, 1);
    gameObject().SetActive(false);
}

void ItemShowUIController::MoveEffect(float endScale, float scaleValue, float endAngle, float rotateSpeed,
                                      std::vector<Engine::Vector3> path, float timeMove, bool startFadeIn,
                                      float timeStartFade, bool effectItemDone, bool effectEndItem, Action callback,
                                      Engine::AnimationCurve curve, TypeEffect typeEffect) {
    if (startFadeIn) {
        if (Engine::Image* image = displayImage.get()) {
            // Alpha drops to 0 at once so the icon does not flash before the fade begins. Without
            // startFadeIn the current alpha is kept.
            image->color.a = 0.0f;
            Engine::UiTweens::Fade(*image, 1.0f, timeStartFade)
                .SetEase(Engine::Ease::Linear)
                .SetUpdate(TweenUpdate::Unscaled);
        }
    }
    // Not speed-based, unlike the rotation below: a scaleValue of 0.3 means 0.3 s whatever the
    // distance. The world icon reads the same argument as a speed.
    Engine::UiTweens::Scale(transform(), endScale, scaleValue)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(TweenUpdate::Unscaled);
    Engine::UiTweens::RotateZ(transform(), endAngle, rotateSpeed)
        .SetSpeedBased()
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(TweenUpdate::Unscaled);
    // Leaving here, or below for a missing rectangle, keeps the fade, scale and rotation running
    // but starts no path, so neither the landing nor the callback follows.
    if (typeEffect != TypeEffect::Type1 && typeEffect != TypeEffect::Type2) return;
    Engine::RectTransform* rt = rectTrans.get();
    if (!rt) return;
    const Engine::Ref<ItemShowUIController> self(this);
    Engine::UiTweens::Path(*rt, std::move(path), timeMove, Engine::PathType::CatmullRom, 10)
        .SetEase(std::move(curve))
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete([self, endScale, effectItemDone, effectEndItem, callback] {
            // With endScale 1 the landing grows the icon to 1.2 over 0.5 s.
            if (ItemShowUIController* view = self.get())
                view->MoveDoneEffect(endScale, 0.2f, 0.5f, effectItemDone, effectEndItem, callback);
        });
}

void ItemShowUIController::MoveDoneEffect(float endScale, float plusValue, float time, bool effectMoveDone,
                                          bool effectEndItem, Action callback) {
    const Engine::Ref<ItemShowUIController> self(this);
    auto finish = [self, effectEndItem, callback] {
        ItemShowUIController* view = self.get();
        if (!view) return;
        // Disable comes before the landing signal and the callback, so both find the view already
        // inactive and reset, and a callback may set it up again without being undone here.
        view->Disable();
        if (effectEndItem) view->EndItemEffect();
        if (callback) callback();
    };
    Engine::Image* image = displayImage.get();
    // A hidden or missing image has nothing to fade, so the landing finishes at once, within this
    // call.
    if (!effectMoveDone || !image || !ImageShown()) {
        finish();
        return;
    }
    Engine::UiTweens::Fade(*image, 0.0f, time).SetEase(Engine::Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
    // Fade and scale last equally long; completion hangs on the scale alone so that finish runs
    // once.
    Engine::UiTweens::Scale(transform(), endScale + plusValue, time)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete(finish);
}

void ItemShowUIController::EnableEffect(float scale, float time, Action callback) {
    const Engine::Ref<ItemShowUIController> self(this);
    Engine::UiTweens::Scale(transform(), scale, time)
        .SetEase(Engine::Ease::OutQuad)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete([self, callback] {
            // The callback runs even if the view is gone. It comes before the kill, so a tween it
            // starts on this view's transform is ended too.
            if (callback) callback();
            if (ItemShowUIController* view = self.get()) Engine::Tweens::Kill(Engine::TweenTarget(&view->transform()));
        });
}

void ItemShowUIController::DisableEffect(float time, Action callback) {
    const Engine::Ref<ItemShowUIController> self(this);
    // InOutBack overshoots at both ends: the icon swells slightly before shrinking and dips just
    // below 0 before settling.
    Engine::UiTweens::Scale(transform(), 0.0f, time)
        .SetEase(Engine::Ease::InOutBack)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete([self, callback] {
            // Here the callback precedes Disable, the reverse of MoveDoneEffect, so it sees the
            // view still active at scale 0.
            if (callback) callback();
            if (ItemShowUIController* view = self.get()) view->Disable();
        });
}

void ItemShowUIController::FadeOutEffect(float time) {
    if (Engine::Image* image = displayImage.get())
        Engine::UiTweens::Fade(*image, 0.0f, time).SetEase(Engine::Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
}

void ItemShowUIController::DeclareFields(Engine::Serial::TableBuilder<ItemShowUIController>& t) {
    t.Field("rectTrans", &ItemShowUIController::rectTrans)
        .Field("displayImage", &ItemShowUIController::displayImage)
        .Field("valueText", &ItemShowUIController::valueText);
}

}  // namespace Vankit::UISystem
