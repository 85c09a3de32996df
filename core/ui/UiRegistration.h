#pragma once
// Component and data-asset types of the UI, scene-loading and toast services.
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

namespace Vankit::SceneSystem {
// Scene loading and the transition screen.
void RegisterTypes(Engine::TypeRegistry& registry);
}  // namespace Vankit::SceneSystem

namespace Vankit::ToastNotification {
void RegisterTypes(Engine::TypeRegistry& registry);
}  // namespace Vankit::ToastNotification
