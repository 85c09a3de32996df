/*
 * Extends the engine's boot chain with a last entry that registers the platform's Java classes.
 */
#include "platform/PlatformBoot.h"

#include "platform/android/JavaClasses.h"

namespace Platform {

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Engine::BootChain();
    chain.push_back({"platform", &Android::RegisterJavaClasses, nullptr, nullptr});
    return chain;
}

}  // namespace Platform
