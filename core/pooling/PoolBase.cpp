#include "core/pooling/PoolBase.h"

#include "engine/scene/Transform.h"

namespace Vankit::Pooling {

void PoolBase::OnPool() { gameObject().SetActive(true); }

void PoolBase::OnReturnPool(bool setToPoolTransform) {
    gameObject().SetActive(false);
    if (setToPoolTransform)
        if (Engine::Transform* parent = poolTransform_.get()) transform().SetParent(parent);
}

}  // namespace Vankit::Pooling
