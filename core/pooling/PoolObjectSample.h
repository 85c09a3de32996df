#pragma once
// A sample pooled component written against IPoolable directly; behaves like PoolBase.
#include <string>

#include "core/pooling/IPoolable.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace Vankit::Pooling {

class PoolObjectSample : public Engine::Component, public IPoolable {
public:
    static constexpr const char* kTypeName = "PoolObjectSample";

    const std::string& PoolKey() const override { return poolKey_; }
    void SetPoolKey(std::string key) override { poolKey_ = std::move(key); }
    void OnPool() override;
    void OnReturnPool(bool setToPoolTransform) override;
    Engine::GameObject* obj() override { return &gameObject(); }
    Engine::Transform* trans() override { return &transform(); }
    Engine::Transform* poolTransform() const override { return poolTransform_.get(); }
    void SetPoolTransform(Engine::Transform* parent) override { poolTransform_ = Engine::Ref<Engine::Transform>(parent); }

private:
    std::string poolKey_;
    Engine::Ref<Engine::Transform> poolTransform_;
};

}  // namespace Vankit::Pooling
