#pragma once
// The IPoolable plumbing shared by the pooled components: the pool key, the object and transform,
// and the pool parent held through a weak handle. Subclasses say what handing out and taking back do.
#include <string>

#include "core/pooling/IPoolable.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vankit::Pooling {

class PoolableComponent : public Engine::Component, public IPoolable {
public:
    const std::string& PoolKey() const override { return poolKey_; }
    void SetPoolKey(std::string key) override { poolKey_ = std::move(key); }
    Engine::GameObject* obj() override { return &gameObject(); }
    Engine::Transform* trans() override { return &transform(); }
    Engine::Transform* poolTransform() const override { return poolTransform_.get(); }
    void SetPoolTransform(Engine::Transform* parent) override { poolTransform_ = Engine::Ref<Engine::Transform>(parent); }

protected:
    // Moves the object under the pool parent when asked and a parent is set.
    void MoveUnderPoolTransform(bool setToPoolTransform) {
        if (setToPoolTransform)
            if (Engine::Transform* parent = poolTransform_.get()) transform().SetParent(parent);
    }

private:
    std::string poolKey_;
    Engine::Ref<Engine::Transform> poolTransform_;
};

}  // namespace Vankit::Pooling
