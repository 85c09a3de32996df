#pragma once
// The game's whole boot chain: every library below it in chain order, then the game's own types
// (the shell's today; gameplay's join them in RegisterTypes).
#include "engine/runtime/Boot.h"

namespace Engine {
class TypeRegistry;
}

namespace Palewick {

void RegisterTypes(Engine::TypeRegistry& registry);
Engine::LibraryChain BootChain();

}  // namespace Palewick
