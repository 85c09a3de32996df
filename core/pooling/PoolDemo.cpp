/*
 * Logs both hooks without touching activity, so a copy spawned inactive by PoolServer stays so
 * unless other code activates it.
 */
#include "core/pooling/PoolDemo.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Vankit::Pooling {

void PoolDemo::OnPool() { Engine::Log::Info("OnPool", name()); }

void PoolDemo::OnReturnPool(bool setToPoolTransform) {
    Engine::Log::Info("OnReturnPool", name());
    MoveUnderPoolTransform(setToPoolTransform);
}

}  // namespace Vankit::Pooling
