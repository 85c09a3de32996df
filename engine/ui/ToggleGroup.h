#pragma once
// Keeps at most one of its toggles on: a toggle turned on turns the others off. Without
// allowSwitchOff the last toggle that is on cannot be turned off.
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
public:
    static constexpr const char* kTypeName = "ToggleGroup";

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other registered toggle off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

    static void DeclareFields(Serial::TableBuilder<ToggleGroup>& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
