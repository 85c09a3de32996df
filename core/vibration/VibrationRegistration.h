#pragma once
// Registers the vibration types with the type registry.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::Vibration {

void RegisterTypes(Engine::TypeRegistry& registry);

}  // namespace Vankit::Vibration
