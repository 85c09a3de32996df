#pragma once
// An on-screen joystick registered by name ("PlayerMove"). Gameplay reads its axes through
// Joystick::Find(name); tests and input scripts drive it through Input::SetStick(name, value),
// which wins over the joystick's own value while set. A joystick is registered while it is
// active and enabled; when several share a name, Find gives the one registered first. The axes
// lie in the unit circle and read 0 while the joystick is not interactable.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Joystick : public Component {
public:
    static constexpr const char* kTypeName = "Joystick";

    std::string registeredName;
    bool interactable = true;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vector2 Direction() const;
    // What a drag of the handle gives (cut to length 1).
    void SetValue(const Vector2& value);
    const Vector2& value() const { return value_; }

    // The first registered joystick of that name, null when none (or the name is empty).
    static Joystick* Find(std::string_view name);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    static void DeclareFields(Serial::TableBuilder<Joystick>& t);

private:
    Vector2 value_;
};

}  // namespace Engine
