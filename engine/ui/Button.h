#pragma once
// A button: a click while active, enabled and interactable raises onClick, then calls the
// bindings scene data gives under "onClick".
#include <vector>

#include "engine/object/Event.h"
#include "engine/ui/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";

    Event<> onClick;
    std::vector<EventBinding> onClickBindings;

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, without the pointer.
    void Press();

    static void DeclareFields(Serial::TableBuilder<Button>& t);
};

}  // namespace Engine
