/*
 * Turns open and close requests into a pair of opposed animator flags and handles the events that
 * the clips send back. OpenAnimator and CloseAnimator go through SetFlags; the four event methods
 * go through StartOf and EndOf, which differ only in the stored callback and idle switch they are
 * given. The animator and blocker references are tested before each use, so an unset one skips
 * just its own step.
 */
#include "core/ui/PopupAnimatorController.h"

#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

void PopupAnimatorController::OpenAnimator(bool isRebind) { SetFlags(true, false, isRebind); }

void PopupAnimatorController::CloseAnimator(bool isRebind) { SetFlags(false, true, isRebind); }

void PopupAnimatorController::SetFlags(bool open, bool close, bool isRebind) {
    Engine::Animator* a = animator.get();
    if (!a) return;
    if (isRebind) {
        // The flags are written after the rebind, so the state machine leaves its default state
        // with the new pair already in place.
        a->Rebind();
        a->Update(0);
    }
    a->SetBool(openBool, open);
    a->SetBool(closeBool, close);
}

void PopupAnimatorController::StartOf(const Action& callback) {
    if (callback) {
        Action run = callback;  // the callback may replace itself
        run();
    }
    if (Engine::GameObject* blocker = blockClickObj.get()) blocker->SetActive(true);
}

void PopupAnimatorController::EndOf(const Action& callback, bool changeIdle) {
    if (Engine::GameObject* blocker = blockClickObj.get()) blocker->SetActive(false);
    if (callback) {
        // Run from a copy, as in StartOf: assigning a new function to the stored callback while it
        // runs would destroy the code being executed.
        Action run = callback;
        run();
    }
    if (!changeIdle) return;
    SetBool(openBool, false);
    SetBool(closeBool, false);
}

void PopupAnimatorController::StartEventAnimOpenPopup() { StartOf(eventStartAnimOpenPopup); }
void PopupAnimatorController::EndEventAnimOpenPopup() { EndOf(eventEndAnimOpenPopup, changeIdleEndOpen); }
void PopupAnimatorController::StartEventAnimClosePopup() { StartOf(eventStartAnimClosePopup); }
void PopupAnimatorController::EndEventAnimClosePopup() { EndOf(eventEndAnimClosePopup, changeIdleEndClose); }

void PopupAnimatorController::SetEnableAnimator(bool value) {
    if (Engine::Animator* a = animator.get()) a->SetEnabled(value);
}

void PopupAnimatorController::PauseAnim() {
    if (Engine::Animator* a = animator.get()) a->speed = 0;
}

void PopupAnimatorController::ResumeAnim() {
    // Sets the speed to 1 whatever it was before the pause; an earlier custom speed is not
    // restored.
    if (Engine::Animator* a = animator.get()) a->speed = 1;
}

void PopupAnimatorController::SetBool(const std::string& boolName, bool value) {
    if (Engine::Animator* a = animator.get()) a->SetBool(boolName, value);
}

void PopupAnimatorController::SetAnimation(const std::string& animationName) {
    if (Engine::Animator* a = animator.get()) a->Play(animationName, 0, 0);
}

void PopupAnimatorController::Shake(float duration, Engine::Vector2 strength, int vibrato, float randomness,
                                    Engine::Ease ease) {
    Engine::RectTransform* rect = mainContentRect.get();
    if (!rect) return;
    // A shake begun during another would otherwise fight it for the position and start from a
    // displaced point. The content is taken to rest at (0, 0), so content laid out elsewhere is
    // moved there.
    Engine::Tweens::Kill(Engine::TweenTarget(&rect->transform()));
    rect->SetAnchoredPosition(Engine::Vector2(0, 0));
    Engine::UiTweens::ShakeAnchorPos(*rect, duration, strength, vibrato, randomness, false, true).SetEase(ease);
}

void PopupAnimatorController::OnDeactivated() {
    Engine::Animator* a = animator.get();
    // Acts only on open set and close clear. If changeIdleEndOpen has already cleared the open
    // flag, or a close is under way, the flags are left alone.
    if (a && !a->GetBool(closeBool) && a->GetBool(openBool)) CloseAnimator(true);
}

void PopupAnimatorController::DeclareFields(Engine::Serial::TableBuilder<PopupAnimatorController>& t) {
    t.Field("animator", &PopupAnimatorController::animator)
        .Field("canvasGroup", &PopupAnimatorController::canvasGroup)
        .Field("blockClickObj", &PopupAnimatorController::blockClickObj)
        .Field("mainContentRect", &PopupAnimatorController::mainContentRect)
        .Field("openBool", &PopupAnimatorController::openBool)
        .Field("closeBool", &PopupAnimatorController::closeBool)
        .Field("changeIdleEndOpen", &PopupAnimatorController::changeIdleEndOpen)
        .Field("changeIdleEndClose", &PopupAnimatorController::changeIdleEndClose);

}

}  // namespace Vankit::UISystem
