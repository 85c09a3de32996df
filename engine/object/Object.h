#pragma once
// Base of every engine object (game objects and components). Each has a unique 64-bit
// instance id, never reused, and a shared liveness record that handles alias: Destroy marks
// it dead at once, while the memory stays valid until the deferred-destroy phase.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

namespace detail {
struct TweenState;
}

struct ObjectLife {
    std::atomic<bool> alive{true};
    // The first of the active tweens that target the object (a list through the tween states,
    // kept by the tween runner on the main thread).
    mutable detail::TweenState* tweens = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return id_; }
    // False from the moment the object is destroyed.
    bool alive() const { return life_->alive.load(std::memory_order_acquire); }
    // The liveness record; outlives the object.
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // The type's simple name as its type record gives it.
    virtual std::string TypeNameOf() const;
    virtual std::string ObjectName() const { return TypeNameOf(); }

protected:
    friend class World;
    void MarkDead() { life_->alive.store(false, std::memory_order_release); }

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

// True when `p` is null or points to an engine object that has been destroyed.
inline bool IsDead(const Object* p) { return p == nullptr || !p->alive(); }

}  // namespace Engine
