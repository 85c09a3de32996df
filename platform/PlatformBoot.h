#pragma once
// The boot chain up to the platform stand-ins: the engine, then the platform's Java classes.
#include "engine/runtime/Boot.h"

namespace Platform {

Engine::LibraryChain BootChain();

}  // namespace Platform
