#pragma once
// Components: behaviour attached to a game object. The lifecycle steps are public virtuals;
// a type's record notes which of Tick/FixedTick/LateTick/Gui/OnRectSizeChanged it overrides,
// so the frame loop only visits components that implement a step. This header declares the
// game object only: code that reaches the object, the transform or sibling components includes
// engine/scene/GameObject.h.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeRecord.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineOwner.h"

namespace Engine {

class GameObject;
class Transform;
class Routine;
class Collider;
struct Collision;

class Component : public RoutineOwner {
public:
    Component();
    ~Component() override;

    // A const component hands out its object, transform and siblings as const.
    GameObject& gameObject() { return *object_; }
    const GameObject& gameObject() const { return *object_; }
    Transform& transform();
    const Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a live object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    std::string TypeNameOf() const override;
    std::string ObjectName() const override;
    const TypeRecord& Record() const { return *record_; }

    template <class T> T* GetComponent();
    template <class T> const T* GetComponent() const;
    template <class T> Ref<T> GetRef();
    template <class T> T* GetComponentInChildren(bool includeInactive = false);
    template <class T> const T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent();
    template <class T> const T* GetComponentInParent() const;

    // Routines owned by this component; they end when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine registered by name in the type record (StartRoutine(name) of the system).
    RoutineHandle StartRoutine(std::string_view name, OperationArg arg = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed calls of this type's named operations (see Invokes.h).
    void Invoke(std::string_view op, float seconds);
    void InvokeRepeating(std::string_view op, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view op) const;

    // Lifecycle steps.
    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void OnStart() {}
    virtual void Tick() {}
    virtual void FixedTick() {}
    virtual void LateTick() {}
    virtual void Gui() {}
    virtual void OnRectSizeChanged() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}
    // Physics callbacks (engine/physics), inside the fixed step after the simulation: to the
    // components of the collider's object and of its attached body's object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    // Logs why a routine cannot start here (destroyed, inactive) and answers false then.
    bool CanStartRoutine() const;
    GameObject* object_ = nullptr;
    const TypeRecord* record_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool active_ = false;      // OnActivated ran without a matching OnDeactivated
    bool started_ = false;     // OnStart ran
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool inTickLists_ = false;
    // Position in each step list (World's slot indexes; kNoSlot when absent).
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    std::uint32_t stepSlots_[5] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
};

namespace detail {
template <class T> concept TickIsBase = requires { requires std::is_same_v<decltype(&T::Tick), void (Component::*)()>; };
template <class T> concept FixedTickIsBase = requires { requires std::is_same_v<decltype(&T::FixedTick), void (Component::*)()>; };
template <class T> concept LateTickIsBase = requires { requires std::is_same_v<decltype(&T::LateTick), void (Component::*)()>; };
template <class T> concept GuiIsBase = requires { requires std::is_same_v<decltype(&T::Gui), void (Component::*)()>; };
template <class T> concept RectIsBase = requires { requires std::is_same_v<decltype(&T::OnRectSizeChanged), void (Component::*)()>; };
template <class T> concept TriggerEnterIsBase = requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; };
template <class T> concept TriggerStayIsBase = requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; };
template <class T> concept TriggerExitIsBase = requires { requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; };
template <class T> concept CollisionEnterIsBase = requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>; };
template <class T> concept CollisionStayIsBase = requires { requires std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>; };
template <class T> concept CollisionExitIsBase = requires { requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>; };

// Steps T overrides. An override that cannot be named from here (not public) counts as implemented.
template <class T>
constexpr std::uint32_t StepsOf() {
    std::uint32_t s = 0;
    if constexpr (!TickIsBase<T>) s |= kStepTick;
    if constexpr (!FixedTickIsBase<T>) s |= kStepFixedTick;
    if constexpr (!LateTickIsBase<T>) s |= kStepLateTick;
    if constexpr (!GuiIsBase<T>) s |= kStepGui;
    if constexpr (!RectIsBase<T>) s |= kStepRectSizeChanged;
    if constexpr (!TriggerEnterIsBase<T>) s |= kStepTriggerEnter;
    if constexpr (!TriggerStayIsBase<T>) s |= kStepTriggerStay;
    if constexpr (!TriggerExitIsBase<T>) s |= kStepTriggerExit;
    if constexpr (!CollisionEnterIsBase<T>) s |= kStepCollisionEnter;
    if constexpr (!CollisionStayIsBase<T>) s |= kStepCollisionStay;
    if constexpr (!CollisionExitIsBase<T>) s |= kStepCollisionExit;
    return s;
}
}  // namespace detail

template <class T>
TypeRecord& RecordOf() {
    static TypeRecord record = [] {
        TypeRecord r;
        r.name = TypeName<T>();
        if constexpr (detail::HasExecutionOrder<T>) r.executionOrder = T::kExecutionOrder;
        if constexpr (std::is_base_of_v<Component, T>) {
            r.steps = detail::StepsOf<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                r.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
        return r;
    }();
    return record;
}

}  // namespace Engine

namespace Engine {

namespace detail {
// GameObject named through T: a body that uses it is checked where the template is used (with
// engine/scene/GameObject.h included), so this header needs only the declaration.
template <class T>
struct Deferred {
    using Object = GameObject;
};
}  // namespace detail

template <class T> T* Component::GetComponent() {
    typename detail::Deferred<T>::Object* o = object_;
    return o->template GetComponent<T>();
}
template <class T> const T* Component::GetComponent() const {
    const typename detail::Deferred<T>::Object& o = gameObject();
    return o.template GetComponent<T>();
}
template <class T> Ref<T> Component::GetRef() { return Ref<T>(GetComponent<T>()); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) {
    typename detail::Deferred<T>::Object* o = object_;
    return o->template GetComponentInChildren<T>(includeInactive);
}
template <class T> const T* Component::GetComponentInChildren(bool includeInactive) const {
    const typename detail::Deferred<T>::Object& o = gameObject();
    return o.template GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() {
    typename detail::Deferred<T>::Object* o = object_;
    return o->template GetComponentInParent<T>();
}
template <class T> const T* Component::GetComponentInParent() const {
    const typename detail::Deferred<T>::Object& o = gameObject();
    return o.template GetComponentInParent<T>();
}

}  // namespace Engine
