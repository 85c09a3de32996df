#pragma once
// Registers the pool types (service, sub-server, pooled components, tables) with the type registry.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::Pooling {

void RegisterTypes(Engine::TypeRegistry& registry);

}  // namespace Vankit::Pooling
