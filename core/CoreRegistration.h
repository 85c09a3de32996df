#pragma once
// Registers the SDK core's component types with the type registry.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::Core {

void RegisterTypes(Engine::TypeRegistry& registry);

}  // namespace Vankit::Core
