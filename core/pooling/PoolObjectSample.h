#pragma once
// A sample pooled component written against IPoolable directly; behaves like PoolBase.
#include <string>

#include "core/pooling/PoolableComponent.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Vankit::Pooling {

class PoolObjectSample : public PoolableComponent {
public:
    static constexpr const char* kTypeName = "PoolObjectSample";

    void OnPool() override;
    void OnReturnPool(bool setToPoolTransform) override;
};

}  // namespace Vankit::Pooling
