#pragma once
// Component and data-asset types of the scene-loading service.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::SceneSystem {
// Scene loading and the transition screen.
void RegisterTypes(Engine::TypeRegistry& registry);
}  // namespace Vankit::SceneSystem
