/*
 * Appends the analytics entry to the end of the core's boot chain, keeping the core's own entries
 * ahead of it.
 */
#include "analytics/AnalyticsBoot.h"

#include "analytics/AnalyticsHooks.h"
#include "core/CoreBoot.h"

namespace Vankit::Analytics {

Engine::LibraryChain BootChain() {
    Engine::LibraryChain chain = Vankit::Core::BootChain();
    chain.push_back({"vankit_analytics", nullptr, &RegisterTypes, &RegisterHooks});
    return chain;
}

}  // namespace Vankit::Analytics
