#pragma once
// One toast on screen: a text box sized to its message, opened by the animator trigger "open".
// The end of the item's open animation calls the named operation "Disable" (an animation event),
// which runs the completion action once and deactivates the item, returning it to its pool.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vankit::ToastNotification {

class ToastDisplayItemController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ToastDisplayItemController";
    using Action = std::function<void()>;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;  // kept for the look; code does not use it
    Engine::Ref<Engine::Text> toastText;
    float offsetWidth = 60.0f;   // pixels added to the text's preferred width
    float offsetHeight = 50.0f;  // pixels added to the text's preferred height
    float maxWidth = 600.0f;     // recomputed on every show: screen width - 50
    Action onComplete;           // run once when the item hides

    // Stores the action, shows the first message, sizes the box and fires the trigger "open".
    void ShowToast(const std::vector<std::string>& messages, Action complete);
    // The first message (an empty list gives an empty text); nothing without a text label.
    void SetToastText(const std::vector<std::string>& messages);
    // Width = min(preferred text width + offsetWidth, screen width - 50); height = preferred text
    // height + offsetHeight. Nothing without a rectangle.
    void UpdateRectTransformSize();
    // Runs and clears the completion action when set, then deactivates the item's object.
    void Disable();

    static void DeclareFields(Engine::Serial::TableBuilder<ToastDisplayItemController>& t);
};

}  // namespace Vankit::ToastNotification
