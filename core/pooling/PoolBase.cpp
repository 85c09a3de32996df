/*
 * Deactivates the object before the optional move, so it changes parent while already inactive.
 */
#include "core/pooling/PoolBase.h"

#include "engine/scene/GameObject.h"

namespace Vankit::Pooling {

void PoolBase::OnPool() { gameObject().SetActive(true); }

void PoolBase::OnReturnPool(bool setToPoolTransform) {
    gameObject().SetActive(false);
    MoveUnderPoolTransform(setToPoolTransform);
}

}  // namespace Vankit::Pooling
