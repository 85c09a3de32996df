#pragma once
// A sample pooled component that only reports: "OnPool" and "OnReturnPool" go to the engine log;
// its activity is left alone (taken back, it still moves under the pool parent when asked).
#include <string>

#include "core/pooling/PoolableComponent.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Vankit::Pooling {

class PoolDemo : public PoolableComponent {
public:
    static constexpr const char* kTypeName = "PoolDemo";

    void OnPool() override;
    void OnReturnPool(bool setToPoolTransform) override;
};

}  // namespace Vankit::Pooling
