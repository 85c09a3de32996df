#pragma once
// Weak handles to engine objects. A Ref aliases the liveness of the object that owns the
// target (a component, a game object, or a component seen through an interface).
// `->` and `*` on a dead Ref throw MissingObjectError; get() returns null instead.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/object/Object.h"

namespace Engine {

class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& typeName);
    const std::string& ObjectType() const { return type_; }

private:
    std::string type_;
};

// Simple name of a dynamic type, for messages about objects that may be gone.
std::string TypeNameFromInfo(const std::type_info& info);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.life()), info_(other.info()) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_.reset();
        info_ = nullptr;
        if (!target) return;
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) owner = target;
        else if constexpr (std::is_polymorphic_v<T>) owner = dynamic_cast<const Object*>(target);
        if (owner) {
            life_ = owner->Life();
            info_ = &typeid(*owner);
        } else {
            info_ = &typeid(T);
        }
    }

    // True while the target is alive.
    bool alive() const { return ptr_ && (!life_ || life_->alive.load(std::memory_order_acquire)); }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    // True when the Ref was set to a target at some point (alive or not).
    bool assigned() const { return ptr_ != nullptr; }

    T* raw() const { return ptr_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    const std::type_info* info() const { return info_; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return !alive(); }

private:
    T& Checked() const {
        if (!alive()) throw MissingObjectError(info_ ? TypeNameFromInfo(*info_) : TypeNameFromInfo(typeid(T)));
        return *ptr_;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
    const std::type_info* info_ = nullptr;
};

}  // namespace Engine
