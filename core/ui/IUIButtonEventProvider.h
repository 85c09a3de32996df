#pragma once
// A popup controller that names the enumeration its buttons draw their event numbers from;
// UIButtonEvent is the fallback. UIButtonEventAttribute names, for an inspector, the property
// that holds a button's popup controller.
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/EnumNames.h"

namespace Vankit::UISystem {

enum class UIButtonEvent { None = 0 };

class IUIButtonEventProvider {
public:
    virtual ~IUIButtonEventProvider() = default;
    virtual std::type_index GetButtonEventEnumType() const = 0;
};

struct UIButtonEventAttribute {
    explicit UIButtonEventAttribute(std::string popupControllerPropertyName)
        : PopupControllerPropertyName(std::move(popupControllerPropertyName)) {}
    std::string PopupControllerPropertyName;
};

}  // namespace Vankit::UISystem

ENGINE_ENUM_NAMES(Vankit::UISystem::UIButtonEvent, "UIButtonEvent", {Vankit::UISystem::UIButtonEvent::None, "None"})
