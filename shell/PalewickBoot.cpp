#include "shell/PalewickBoot.h"

#include "analytics/AnalyticsBoot.h"
#include "shell/remote/RemoteConfigMonitor.h"

namespace Palewick {

void RegisterTypes(Engine::TypeRegistry& registry) { RegisterShellTypes(registry); }

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Vankit::Analytics::BootChain();
    chain.push_back({"palewick", nullptr, &RegisterTypes, nullptr});
    return chain;
}

}  // namespace Palewick
