/*
 * Shows one toast message in a box fitted to its text. ShowToast stores the completion callback,
 * sets the text, sizes the box and triggers the opening animation; Disable later runs the callback
 * and deactivates the object.
 */
#include "core/toast/ToastDisplayItemController.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Vankit::ToastNotification {

void ToastDisplayItemController::ShowToast(const std::vector<std::string>& messages, Action complete) {
    // Replaces a callback still pending from an earlier toast, which is then not called.
    onComplete = std::move(complete);
    SetToastText(messages);
    // Must follow the text change, since the size is measured from the label.
    UpdateRectTransformSize();
    if (Engine::Animator* a = animator.get()) a->SetTrigger("open");
}

void ToastDisplayItemController::SetToastText(const std::vector<std::string>& messages) {
    Engine::Text* label = toastText.get();
    if (!label) return;
    // Shows just the first message; an empty list clears the label.
    label->text = messages.empty() ? std::string() : messages.front();
}

void ToastDisplayItemController::UpdateRectTransformSize() {
    // Recomputed on each show, so a configured maxWidth is overwritten. A screen 1080 wide gives
    // 1030.
    maxWidth = static_cast<float>(Engine::Screen::width()) - 50.0f;
    // Brings the layout up to date before the preferred sizes are read.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    const Engine::Text* label = toastText.get();
    const float textWidth = label ? label->preferredWidth() : 0.0f;
    const float textHeight = label ? label->preferredHeight() : 0.0f;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                    std::min(textWidth + offsetWidth, maxWidth));
    // Height has no upper limit, unlike width.
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, textHeight + offsetHeight);
}

void ToastDisplayItemController::Disable() {
    if (onComplete) {
        // Moved out and cleared before the call, so a callback that calls Disable again does not
        // run twice.
        Action complete = std::move(onComplete);
        onComplete = nullptr;
        complete();
    }
    gameObject().SetActive(false);
}

void ToastDisplayItemController::DeclareFields(Engine::Serial::TableBuilder<ToastDisplayItemController>& t) {
    t.Field("animator", &ToastDisplayItemController::animator)
        .Field("rectTransform", &ToastDisplayItemController::rectTransform)
        .Field("canvasGroup", &ToastDisplayItemController::canvasGroup)
        .Field("toastText", &ToastDisplayItemController::toastText)
        .Field("offsetWidth", &ToastDisplayItemController::offsetWidth)
        .Field("offsetHeight", &ToastDisplayItemController::offsetHeight)
        .Field("maxWidth", &ToastDisplayItemController::maxWidth);
}

}  // namespace Vankit::ToastNotification
