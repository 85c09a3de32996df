/*
 * Pointer events set two flags, and the selection state is derived from them and from
 * interactability on each query.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

SelectionState Selectable::currentSelectionState() const {
    // Order matters: Disabled hides any pointer state, and a press dragged outside reads Normal
    // until the pointer returns.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
// Clears even when not interactable, so a control disabled mid-press does not stay down.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnDeactivated() {
    // Reactivation then starts without a stale press or hover.
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::DeclareFields(Serial::TableBuilder<Selectable>& t) { t.Field("interactable", &Selectable::interactable_); }

}  // namespace Engine
