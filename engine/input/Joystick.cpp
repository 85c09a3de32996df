/*
 * Keeps one process-wide list of joysticks in the order they were activated. Activation appends to
 * it, deactivation and destruction take the entry out, and lookup by name walks it from the front.
 * Reading an axis asks Input for a scripted stick first and falls back to the stored value.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

namespace {
std::vector<Ref<Joystick>>& Registered() {
    static auto* list = [] {
        auto* l = new std::vector<Ref<Joystick>>();
        ProcessState::Register("Engine.Joysticks", [l] { l->clear(); });
        return l;
    }();
    return *list;
}

// Only vectors longer than 1 are scaled: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) keeps its
// length.
Vector2 CutToUnit(const Vector2& v) {
    const float sq = v.sqrMagnitude();
    return sq > 1.0f ? v / std::sqrt(sq) : v;
}

void Unregister(const Joystick& j) {
    std::erase_if(Registered(), [&](const Ref<Joystick>& r) { return !r.get() || r.get() == &j; });
}
}  // namespace

Vector2 Joystick::Direction() const {
    if (!interactable) return {};
    if (auto scripted = Input::Stick(registeredName)) return CutToUnit(*scripted);
    return value_;
}

void Joystick::SetValue(const Vector2& value) { value_ = CutToUnit(value); }

Joystick* Joystick::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const auto& r : Registered())
        if (Joystick* j = r.get(); j && j->isActiveAndEnabled() && j->registeredName == name) return j;
    return nullptr;
}

void Joystick::OnActivated() {
    // Removing first keeps a single entry per joystick if activation repeats.
    Unregister(*this);
    Registered().emplace_back(this);
}

void Joystick::OnDeactivated() { Unregister(*this); }
void Joystick::OnDestroyed() { Unregister(*this); }

void Joystick::DeclareFields(Serial::TableBuilder<Joystick>& t) {
    t.Field("registeredName", &Joystick::registeredName).Field("interactable", &Joystick::interactable);
}

}  // namespace Engine
