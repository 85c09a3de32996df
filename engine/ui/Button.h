#pragma once
// A button: a click while active, enabled and interactable raises onClick.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";

    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, without the pointer.
    void Press();
};

}  // namespace Engine
