#pragma once
// What a panel or the UI system gives the buttons inside it.
#include <memory>

#include "core/ui/UIButtonSettings.h"

namespace Vankit::UISystem {

class IUIButtonConfigProvider {
public:
    virtual ~IUIButtonConfigProvider() = default;
    virtual std::shared_ptr<UIButtonSettings> GetButtonSettings() const = 0;
};

}  // namespace Vankit::UISystem
