#pragma once
// The ready implementation of IPoolable: handed out, its object is activated; taken back, it is
// deactivated and, when asked and a pool parent is set, moved under the pool parent.
// Subclasses override OnPool / OnReturnPool and call the base.
#include <string>

#include "core/pooling/PoolableComponent.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace Vankit::Pooling {

class PoolBase : public PoolableComponent {
public:
    static constexpr const char* kTypeName = "PoolBase";

    void OnPool() override;
    void OnReturnPool(bool setToPoolTransform) override;
};

}  // namespace Vankit::Pooling
