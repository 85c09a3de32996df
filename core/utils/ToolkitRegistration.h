#pragma once
// Registers the toolkit's types (pools and vibration) with the type registry.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::Core {

void RegisterToolkitTypes(Engine::TypeRegistry& registry);

}  // namespace Vankit::Core
