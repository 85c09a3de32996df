#pragma once
// Component and data-asset types of the UI services.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::UISystem {
// Panels, buttons, canvas fitting, game camera.
void RegisterPanelTypes(Engine::TypeRegistry& registry);
// The popup animator.
void RegisterPopupTypes(Engine::TypeRegistry& registry);
// The reward fly-in effect and its views.
void RegisterItemEffectTypes(Engine::TypeRegistry& registry);
}  // namespace Vankit::UISystem
