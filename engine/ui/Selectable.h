#pragma once
// Base of the interactive controls (Button, Toggle, Scrollbar): the interactable flag, the
// canvas groups' say, and the transition state the pointer drives.
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    static constexpr const char* kTypeName = "Selectable";

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    // Disabled when not interactable; else Pressed while held with the pointer inside,
    // Highlighted while hovered, else Normal.
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnDeactivated() override;

    static void DeclareFields(Serial::TableBuilder<Selectable>& t);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::SelectionState, "SelectionState", {Engine::SelectionState::Normal, "Normal"},
                  {Engine::SelectionState::Highlighted, "Highlighted"}, {Engine::SelectionState::Pressed, "Pressed"},
                  {Engine::SelectionState::Selected, "Selected"}, {Engine::SelectionState::Disabled, "Disabled"})
