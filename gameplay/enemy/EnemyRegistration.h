#pragma once
namespace Engine {
class TypeRegistry;
}
namespace Palewick::GamePlay::Enemy {
// The trees' components, data assets and records.
void RegisterTypes(Engine::TypeRegistry& registry);
}  // namespace Palewick::GamePlay::Enemy
