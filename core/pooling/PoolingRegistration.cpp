/*
 * Enters the pooling types into the registry the caller passes: the service, the sub-server and
 * the pooled components go through RegisterComponent, while PoolSO and PoolAssets, which are
 * registered as plain types, go through RegisterType.
 */
#include "core/pooling/PoolingRegistration.h"

#include "core/pooling/PoolAssets.h"
#include "core/pooling/PoolBase.h"
#include "core/pooling/PoolDemo.h"
#include "core/pooling/PoolObjectSample.h"
#include "core/pooling/PoolSO.h"
#include "core/pooling/PoolServer.h"
#include "core/pooling/PoolSubServer.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Pooling {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<PoolServer>(registry);
    Engine::RegisterComponent<PoolSubServer>(registry);
    Engine::RegisterComponent<PoolBase>(registry);
    Engine::RegisterComponent<PoolObjectSample>(registry);
    Engine::RegisterComponent<PoolDemo>(registry);
    Engine::RegisterType<PoolSO>(registry);
    Engine::RegisterType<PoolAssets>(registry);
}

}  // namespace Vankit::Pooling
