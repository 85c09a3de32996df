#pragma once
// Registers the level run's component and data types, and their named operations.
namespace Engine {
class TypeRegistry;
}

namespace Palewick::GamePlay {

void RegisterTypes(Engine::TypeRegistry& registry);

}  // namespace Palewick::GamePlay
