#include "core/pooling/PoolObjectSample.h"

#include "engine/scene/Transform.h"

namespace Vankit::Pooling {

void PoolObjectSample::OnPool() { gameObject().SetActive(true); }

void PoolObjectSample::OnReturnPool(bool setToPoolTransform) {
    gameObject().SetActive(false);
    if (setToPoolTransform)
        if (Engine::Transform* parent = poolTransform_.get()) transform().SetParent(parent);
}

}  // namespace Vankit::Pooling
