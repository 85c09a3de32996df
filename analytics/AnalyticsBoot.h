#pragma once
// The boot chain up to analytics: the core's chain, then the analytics types and start hooks.
#include "engine/runtime/Boot.h"

namespace Vankit::Analytics {

Engine::LibraryChain BootChain();

}  // namespace Vankit::Analytics
