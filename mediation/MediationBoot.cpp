/*
 * Appends one entry to the analytics chain, so that what analytics registers stays ahead of
 * mediation in the list.
 */
#include "mediation/MediationBoot.h"

#include "analytics/AnalyticsBoot.h"
#include "mediation/MediationRegistration.h"

namespace Vankit::Mediation {

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Vankit::Analytics::BootChain();
    chain.push_back({"vankit_mediation", nullptr, &RegisterTypes, &RegisterHooks});
    return chain;
}

}  // namespace Vankit::Mediation
