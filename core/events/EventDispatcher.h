#pragma once
// The process-wide publish/subscribe bus. Listeners register under a text key and take 0 to 3
// typed arguments; Dispatch calls, synchronously and in registration order, every listener of
// the key whose parameter types equal the dispatched argument types.
//
// Listener forms and their identity (what Remove and the duplicate check compare):
//   AddListener(name, target, &Class::Method)    (target object, member-pointer type, its bytes)
//   AddListener(name, &FreeFunction)              (function address)
//   AddListener(name, owner, tag, callable)       (owner object, tag)
// Targets and owners are identified by their most-derived address, so a listener added through
// one base can be removed through another. When the target (or owner) is an Engine::Object,
// the listener is skipped and dropped once that object is dead.
//
// Arguments decay; text (string literals, const char*, std::string_view) travels as
// std::string. Listener parameters are taken by value or by const reference.
//
// A dispatch calls the listeners registered when it starts: one added during it runs from the
// next dispatch, one removed during it (of any form, also by RemoveAllListeners) is not called
// for the rest of it. Add and remove cost O(1) amortized; a dispatch never allocates.
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/object/Object.h"

namespace Vankit::Core {

namespace detail {

template <class... D> struct Signature {};

template <class T>
inline constexpr bool IsText =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> ||
    std::is_same_v<T, char*>;

// The type an argument travels as.
template <class A>
using EventArg = std::conditional_t<IsText<std::decay_t<A>>, std::string, std::decay_t<A>>;

// The type a listener parameter receives; std::string_view parameters read the text argument.
template <class P>
struct ListenerArg {
    static_assert(!std::is_reference_v<P> || (std::is_lvalue_reference_v<P> && std::is_const_v<std::remove_reference_t<P>>),
                  "listener parameters are taken by value or by const reference");
    using D = std::decay_t<P>;
    static_assert(!std::is_same_v<D, const char*> && !std::is_same_v<D, char*>,
                  "take text as std::string or std::string_view");
    using type = std::conditional_t<std::is_same_v<D, std::string_view>, std::string, D>;
};
template <class P> using ListenerArgT = typename ListenerArg<P>::type;

template <class... P> struct ParamList { static constexpr std::size_t size = sizeof...(P); };

template <class M> struct MemberTraits;
#define VANKIT_MEMBER_TRAITS(CV, NOEXCEPT)                        \
    template <class R, class C, class... P>                       \
    struct MemberTraits<R (C::*)(P...) CV NOEXCEPT> {             \
        using Class = CV C;                                       \
        using Params = ParamList<P...>;                           \
    };
VANKIT_MEMBER_TRAITS(, )
VANKIT_MEMBER_TRAITS(const, )
VANKIT_MEMBER_TRAITS(, noexcept)
VANKIT_MEMBER_TRAITS(const, noexcept)
#undef VANKIT_MEMBER_TRAITS

// Parameter list of a callable: a function pointer or a class with one operator().
template <class F, class = void> struct CallableParams {
    static_assert(sizeof(F) == 0, "give the listener fixed parameter types (wrap it in std::function)");
};
template <class R, class... P> struct CallableParams<R (*)(P...)> { using type = ParamList<P...>; };
template <class R, class... P> struct CallableParams<R (*)(P...) noexcept> { using type = ParamList<P...>; };
template <class F>
struct CallableParams<F, std::void_t<decltype(&F::operator())>> {
    using type = typename MemberTraits<decltype(&F::operator())>::Params;
};

template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

// Most-derived address of an object seen through any of its bases.
template <class T>
const void* MostDerived(const T* p) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(p);
    else return static_cast<const void*>(p);
}

// Liveness record of an engine object, also when seen through a non-engine base.
template <class T>
std::shared_ptr<Engine::ObjectLife> LifeOf(const T* p) {
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return static_cast<const Engine::Object*>(p)->Life();
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* object = dynamic_cast<const Engine::Object*>(p);
        return object ? object->Life() : nullptr;
    } else {
        return nullptr;
    }
}

// "Action" or "Action<Int32, String>".
template <class... D>
std::string ActionName() {
    std::string text = "Action";
    if constexpr (sizeof...(D) > 0) {
        text += '<';
        bool first = true;
        ((text += (first ? "" : ", "), text += Engine::TypeName<D>(), first = false), ...);
        text += '>';
    }
    return text;
}

template <class A>
decltype(auto) ToEventArg(const A& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_array_v<A>) {
        return std::string(a);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return a ? std::string(a) : std::string();
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return std::string(a);
    } else {
        return (a);
    }
}

}  // namespace detail

class EventDispatcher {
public:
    // A type-erased listener with its signature and identity.
    class Listener {
    public:
        using Invoke = void (*)(const Listener&, const void* const* args);
        static constexpr std::size_t kCodeSize = 2 * sizeof(void*);

        bool SameAs(const Listener& other) const;
        bool Dead() const { return life_ && !life_->alive.load(std::memory_order_acquire); }
        std::type_index Signature() const { return signature_; }

    private:
        friend class EventDispatcher;
        Listener(std::type_index signature, std::type_index kind) : signature_(signature), kind_(kind) {}

        std::type_index signature_;
        std::type_index kind_;            // member-pointer type, function-pointer type, or callable
        const void* object_ = nullptr;    // most-derived target or owner
        alignas(void*) unsigned char code_[kCodeSize] = {};
        std::size_t codeSize_ = 0;
        std::string tag_;
        void* target_ = nullptr;          // the target as the member's class
        std::shared_ptr<void> callable_;
        std::shared_ptr<Engine::ObjectLife> life_;
        Invoke invoke_ = nullptr;
    };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The shared dispatcher, created on first use.
    static EventDispatcher& Instance();

    // Member function of a target object (pointer or reference).
    template <class Target, class M>
        requires std::is_member_function_pointer_v<M>
    void AddListener(std::string_view name, Target* target, M method) {
        Add(name, MakeMember(target, method));
    }
    template <class Target, class M>
        requires(std::is_member_function_pointer_v<M> && !std::is_pointer_v<Target>)
    void AddListener(std::string_view name, Target& target, M method) {
        AddListener(name, &target, method);
    }
    // Free function or static member.
    template <class R, class... P>
    void AddListener(std::string_view name, R (*function)(P...)) {
        Add(name, MakeFunction(function));
    }
    // Any callable (lambda, std::function), identified by (owner, tag).
    template <class Owner, class F>
    void AddListener(std::string_view name, const Owner* owner, std::string_view tag, F&& callable) {
        Add(name, MakeCallable(owner, tag, std::forward<F>(callable)));
    }

    template <class Target, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(std::string_view name, Target* target, M method) {
        Remove(name, MakeMember(target, method).get());
    }
    template <class Target, class M>
        requires(std::is_member_function_pointer_v<M> && !std::is_pointer_v<Target>)
    void RemoveListener(std::string_view name, Target& target, M method) {
        RemoveListener(name, &target, method);
    }
    template <class R, class... P>
    void RemoveListener(std::string_view name, R (*function)(P...)) {
        Remove(name, MakeFunction(function).get());
    }
    template <class Owner>
    void RemoveListener(std::string_view name, const Owner* owner, std::string_view tag) {
        Listener l(typeid(void), typeid(CallableKind));
        l.object_ = owner ? detail::MostDerived(owner) : nullptr;
        l.tag_ = std::string(tag);
        Remove(name, &l);
    }
    // Same identity as the three-argument form; the callable is not used.
    template <class Owner, class F>
    void RemoveListener(std::string_view name, const Owner* owner, std::string_view tag, F&& /*callable*/) {
        RemoveListener(name, owner, tag);
    }

    // Drops the key with all its listeners.
    void RemoveAllListeners(std::string_view name);
    // Empties the whole bus.
    void RemoveAllListeners();

    template <class... A>
    void Dispatch(std::string_view name, const A&... args) {
        static_assert(sizeof...(A) <= 3, "events carry at most three arguments");
        DispatchAs<detail::EventArg<A>...>(name, detail::ToEventArg(args)...);
    }

    // Listeners of the key that a dispatch would call: removed ones and those whose target
    // (or owner) died are not counted.
    bool HasListeners(std::string_view name) const;
    int GetListenerCount(std::string_view name) const;

    // Told the name of every dispatch (with or without listeners), on the dispatching thread,
    // before the listeners run; tools such as the input-script player wait on it. One observer;
    // null removes it. A process reset removes it too.
    using DispatchObserver = std::function<void(std::string_view)>;
    void SetDispatchObserver(DispatchObserver observer);

private:
    struct CallableKind {};
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Entry;
    struct Sequence;
    class SequenceRef;
    struct Slot;
    struct Garbage;
    using Map = std::unordered_map<std::string, std::unique_ptr<Slot>, TextHash, std::equal_to<>>;

    // A null listener is passed as nullptr.
    void Add(std::string_view name, std::unique_ptr<Listener> listener);
    void Remove(std::string_view name, const Listener* listener);
    void DispatchErased(std::string_view name, std::type_index signature, const void* const* args,
                        std::string (*actionName)());
    // After a dispatch that met removed or dead listeners: compacts the key's sequence when no
    // dispatch holds it, and drops the key when nothing is left.
    void Tidy(std::string_view name);
    static std::size_t IdentityHash(const Listener& listener);
    static std::vector<std::shared_ptr<Entry>>& Writable(Slot& slot, Garbage& garbage);
    static void Compact(Slot& slot, Garbage& garbage);

    template <class... D>
    void DispatchAs(std::string_view name, const D&... args) {
        const std::array<const void*, sizeof...(D) + 1> ptrs{static_cast<const void*>(&args)..., nullptr};
        DispatchErased(name, typeid(detail::Signature<D...>), ptrs.data(), &detail::ActionName<D...>);
    }

    template <class Target, class M>
    static std::unique_ptr<Listener> MakeMember(Target* target, M method) {
        using Traits = detail::MemberTraits<M>;
        using Class = typename Traits::Class;
        static_assert(std::is_convertible_v<Target*, Class*>, "the target does not have this member function");
        static_assert(sizeof(M) <= Listener::kCodeSize);
        if (target == nullptr || method == nullptr) return nullptr;
        auto l = std::unique_ptr<Listener>(
            new Listener(SignatureOf(typename Traits::Params{}), typeid(M)));
        Class* asClass = target;
        l->object_ = detail::MostDerived(asClass);
        std::memcpy(l->code_, &method, sizeof(M));
        l->codeSize_ = sizeof(M);
        l->target_ = const_cast<void*>(static_cast<const void*>(asClass));
        l->life_ = detail::LifeOf(asClass);
        l->invoke_ = InvokeMember<Class, M>(typename Traits::Params{});
        return l;
    }

    template <class R, class... P>
    static std::unique_ptr<Listener> MakeFunction(R (*function)(P...)) {
        using F = R (*)(P...);
        if (function == nullptr) return nullptr;
        auto l = std::unique_ptr<Listener>(new Listener(SignatureOf(detail::ParamList<P...>{}), typeid(F)));
        std::memcpy(l->code_, &function, sizeof(F));
        l->codeSize_ = sizeof(F);
        l->invoke_ = &CallFunction<R, P...>;
        return l;
    }

    template <class Owner, class F>
    static std::unique_ptr<Listener> MakeCallable(const Owner* owner, std::string_view tag, F&& callable) {
        using Fn = std::decay_t<F>;
        using Params = typename detail::CallableParams<Fn>::type;
        if constexpr (detail::IsStdFunction<Fn>::value || std::is_pointer_v<Fn>) {
            if (!callable) return nullptr;
        }
        auto l = std::unique_ptr<Listener>(new Listener(SignatureOf(Params{}), typeid(CallableKind)));
        if (owner) {
            l->object_ = detail::MostDerived(owner);
            if constexpr (!std::is_void_v<Owner>) l->life_ = detail::LifeOf(owner);
        }
        l->tag_ = std::string(tag);
        l->callable_ = std::make_shared<Fn>(std::forward<F>(callable));
        l->invoke_ = InvokeCallable<Fn>(Params{});
        return l;
    }

    template <class... P>
    static std::type_index SignatureOf(detail::ParamList<P...>) {
        static_assert(sizeof...(P) <= 3, "listeners take at most three arguments");
        return typeid(detail::Signature<detail::ListenerArgT<P>...>);
    }

    template <class Class, class M, class... P>
    static Listener::Invoke InvokeMember(detail::ParamList<P...>) {
        return &CallMember<Class, M, P...>;
    }
    template <class Fn, class... P>
    static Listener::Invoke InvokeCallable(detail::ParamList<P...>) {
        return &CallCallable<Fn, P...>;
    }

    template <class Class, class M, class... P>
    static void CallMember(const Listener& l, const void* const* args) {
        M method;
        std::memcpy(&method, l.code_, sizeof(M));
        Class* target = static_cast<Class*>(l.target_);
        CallWith<P...>(args, std::index_sequence_for<P...>{},
                       [&](const auto&... a) { (target->*method)(a...); });
    }
    template <class R, class... P>
    static void CallFunction(const Listener& l, const void* const* args) {
        R (*function)(P...);
        std::memcpy(&function, l.code_, sizeof(function));
        CallWith<P...>(args, std::index_sequence_for<P...>{}, [&](const auto&... a) { function(a...); });
    }
    template <class Fn, class... P>
    static void CallCallable(const Listener& l, const void* const* args) {
        Fn& fn = *static_cast<Fn*>(l.callable_.get());
        CallWith<P...>(args, std::index_sequence_for<P...>{}, [&](const auto&... a) { fn(a...); });
    }
    template <class... P, std::size_t... I, class Call>
    static void CallWith(const void* const* args, std::index_sequence<I...>, Call&& call) {
        (void)args;
        call(*static_cast<const detail::ListenerArgT<P>*>(args[I])...);
    }

    mutable std::mutex lock_;
    Map listeners_;
    std::shared_ptr<const DispatchObserver> observer_;  // guarded by lock_
};

}  // namespace Vankit::Core
