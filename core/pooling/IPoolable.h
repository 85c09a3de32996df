#pragma once
// The contract of a pooled component. The pool service sets the key and the pool parent when it
// creates the object, calls OnPool when it hands the object out and OnReturnPool when it takes it
// back.
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Vankit::Pooling {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    // The pool id of the queue the object belongs to: key, underscore, variant number.
    virtual const std::string& PoolKey() const = 0;
    virtual void SetPoolKey(std::string key) = 0;
    virtual void OnPool() = 0;
    virtual void OnReturnPool(bool setToPoolTransform) = 0;
    virtual Engine::GameObject* obj() = 0;
    virtual Engine::Transform* trans() = 0;
    // The parent under which idle copies wait.
    virtual Engine::Transform* poolTransform() const = 0;
    virtual void SetPoolTransform(Engine::Transform* parent) = 0;
};

}  // namespace Vankit::Pooling
