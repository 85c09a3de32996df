/*
 * Each toggle stores its own value, and its group reacts to one turning on by sending the others
 * back through Toggle::Set. Toggles add themselves to the group's list when activated and leave it
 * when deactivated, so the group acts on registered toggles only. The list holds references that
 * may stop resolving, which the walks skip and the next registration or removal clears out.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/SceneCodecs.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    // An inactive toggle just stores the reference here; OnActivated registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !value && !g->allowSwitchOff) {
        // The last toggle on in a group that does not allow switching off stays on.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // Stored before the group is told. With A on and B turning on, A's Set(false) then finds B in
    // ActiveToggles and passes the last-one check; stored later, A would refuse and both would
    // stay on.
    isOn_ = value;
    if (grouped && isOn_) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnActivated() {
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(*this);
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnDeactivated() {
    Selectable::OnDeactivated();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::DeclareFields(Serial::TableBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_).Field("group", &Toggle::group_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Lifts the last-one check in Toggle::Set for this walk, so even the final toggle goes off.
    allowSwitchOff = true;
    // Walks a copy, because value callbacks may register or unregister toggles.
    for (const auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.get()) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r.get(); });
    for (const auto& r : toggles_)
        if (r.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r.get() || r.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (const auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.get();
        if (!t || t == &toggle) continue;
        sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::DeclareFields(Serial::TableBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace Engine
