/*
 * Switches activity with each hand-over; on return the object goes inactive first and is moved
 * second.
 */
#include "core/pooling/PoolObjectSample.h"

#include "engine/scene/GameObject.h"

namespace Vankit::Pooling {

void PoolObjectSample::OnPool() { gameObject().SetActive(true); }

void PoolObjectSample::OnReturnPool(bool setToPoolTransform) {
    gameObject().SetActive(false);
    MoveUnderPoolTransform(setToPoolTransform);
}

}  // namespace Vankit::Pooling
