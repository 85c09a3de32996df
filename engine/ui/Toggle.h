#pragma once
// An on/off control. A click while interactable flips isOn and raises onValueChanged with the
// new value; SetIsOnWithoutNotify changes it silently. In a group, turning on turns the
// group's other toggles off (they notify), and the group may refuse turning the last one off.
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnActivated() override;
    void OnDeactivated() override;

    static void DeclareFields(Serial::TableBuilder<Toggle>& t);

private:
    void Set(bool value, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace Engine
