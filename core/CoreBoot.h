#pragma once
// The boot chain up to the SDK core: the platform's chain, then the core's types.
#include "engine/runtime/Boot.h"

namespace Vankit::Core {

Engine::LibraryChain BootChain();

}  // namespace Vankit::Core
