#pragma once
// Registration of the mediation library: its component types, and its start hooks (the network
// adapters add theirs: factories when the code is loaded, mediation adapters before the first scene).
namespace Engine {
class HookTable;
class TypeRegistry;
}  // namespace Engine

namespace Vankit::Mediation {

void RegisterTypes(Engine::TypeRegistry& registry);
void RegisterHooks(Engine::HookTable& hooks);

}  // namespace Vankit::Mediation
