/*
 * Pointer clicks and direct calls both go through Press(), whose opening check makes a disabled or
 * non-interactable button ignore them silently.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneCodecs.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
    InvokeBindings(onClickBindings);
}

void Button::DeclareFields(Serial::TableBuilder<Button>& t) { t.Field("onClick", &Button::onClickBindings); }

}  // namespace Engine
