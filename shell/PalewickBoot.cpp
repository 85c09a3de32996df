/*
 * Builds the program's boot chain by adding one entry after those of the mediation library; its
 * callback registers the shell's types, then the gameplay types.
 */
#include "shell/PalewickBoot.h"

#include "gameplay/GamePlayRegistration.h"
#include "mediation/MediationBoot.h"
#include "shell/remote/RemoteConfigMonitor.h"

namespace Palewick {

void RegisterTypes(Engine::TypeRegistry& registry) {
    RegisterShellTypes(registry);
    GamePlay::RegisterTypes(registry);
}

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Vankit::Mediation::BootChain();
    chain.push_back({"palewick", nullptr, &RegisterTypes, nullptr});
    return chain;
}

}  // namespace Palewick
