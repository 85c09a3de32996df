#pragma once
// Registration of the analytics library: its component types and its start hooks (the adapters
// when the code is loaded; the remote configuration, messaging and tracking before the first scene).
namespace Engine {
class HookTable;
class TypeRegistry;
}  // namespace Engine

namespace Vankit::Analytics {

void RegisterTypes(Engine::TypeRegistry& registry);
void RegisterHooks(Engine::HookTable& hooks);

}  // namespace Vankit::Analytics
