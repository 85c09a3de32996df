/*
 * Extends the platform's boot chain with one last entry that names the core and its type
 * registration.
 */
#include "core/CoreBoot.h"

#include "core/CoreRegistration.h"
#include "platform/PlatformBoot.h"

namespace Vankit::Core {

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Platform::BootChain();
    chain.push_back({"vankit_core", nullptr, &RegisterTypes, nullptr});
    return chain;
}

}  // namespace Vankit::Core
