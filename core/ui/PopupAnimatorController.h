#pragma once
// Drives a popup's open and close animations through two animator bool parameters (openBool,
// closeBool). The clips report their start and end through the four animation events (named
// operations of the type record): a start runs its callback, then shows the click blocker; an end
// hides the blocker, runs its callback and, with changeIdleEndOpen / changeIdleEndClose, clears
// both flags so the state machine falls back to idle. Callbacks stay stored and run again on each
// later animation of their kind. Disabled while open (open set, close clear), the popup closes
// itself (CloseAnimator(true)) so the next activation starts closed.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

class PopupAnimatorController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PopupAnimatorController";
    using Action = std::function<void()>;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Optional: the full-screen click blocker, active while an animation plays.
    Engine::Ref<Engine::GameObject> blockClickObj;
    // Optional: the content Shake moves.
    Engine::Ref<Engine::RectTransform> mainContentRect;
    Action eventStartAnimOpenPopup;
    Action eventEndAnimOpenPopup;
    Action eventStartAnimClosePopup;
    Action eventEndAnimClosePopup;
    std::string openBool = "open";
    std::string closeBool = "close";
    bool changeIdleEndOpen = false;
    bool changeIdleEndClose = false;

    // isRebind: back to the default state (Rebind, then Update(0)) first.
    void OpenAnimator(bool isRebind);
    void CloseAnimator(bool isRebind);

    void SetEventStartAnimOpenPopup(Action callback) { eventStartAnimOpenPopup = std::move(callback); }
    void SetEventEndAnimOpenPopup(Action callback) { eventEndAnimOpenPopup = std::move(callback); }
    void SetEventStartAnimClosePopup(Action callback) { eventStartAnimClosePopup = std::move(callback); }
    void SetEventEndAnimClosePopup(Action callback) { eventEndAnimClosePopup = std::move(callback); }

    // Animation events.
    void StartEventAnimOpenPopup();
    void EndEventAnimOpenPopup();
    void StartEventAnimClosePopup();
    void EndEventAnimClosePopup();

    void SetEnableAnimator(bool value);
    void PauseAnim();   // animator speed 0
    void ResumeAnim();  // animator speed 1
    void SetBool(const std::string& boolName, bool value);
    // Plays the state on layer 0 from its start.
    void SetAnimation(const std::string& animationName);
    // Kills the tweens on mainContentRect, puts it at (0, 0) and shakes its anchored position
    // (fading out, no snapping); nothing without mainContentRect.
    void Shake(float duration, Engine::Vector2 strength, int vibrato, float randomness, Engine::Ease ease);

    void OnDeactivated() override;

    static void DeclareFields(Engine::Serial::TableBuilder<PopupAnimatorController>& t);

private:
    void SetFlags(bool open, bool close, bool isRebind);
    void StartOf(const Action& callback);
    void EndOf(const Action& callback, bool changeIdle);
};

}  // namespace Vankit::UISystem
