#pragma once
// The boot chain up to mediation: the analytics chain, then the mediation types and start hooks.
#include "engine/runtime/Boot.h"

namespace Vankit::Mediation {

Engine::LibraryChain BootChain();

}  // namespace Vankit::Mediation
