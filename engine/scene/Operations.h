#pragma once
// Named operations from member functions, on the record of the member's class:
//
//   Engine::AddOperation<&Popup::EndEventAnimOpenPopup>("EndEventAnimOpenPopup");
//   Engine::AddOperation<&Base::Open, Derived>("Open");   // on Derived's record
//
// The member takes nothing or one text (std::string by value or const reference, or
// std::string_view), int, float or Object*; its parameter gives the operation's argument kind and
// a result is dropped. The call throws std::invalid_argument for a receiver that is not a T (the
// record's class) and for an argument of another kind; the callers' boundaries log it. Adding a
// name again replaces the operation. Main thread only, like the records.
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/TypeName.h"
#include "engine/core/TypeRecord.h"
#include "engine/scene/Component.h"

namespace Engine {

namespace detail {
template <class M>
struct OperationMember;
template <class C, class R>
struct OperationMember<R (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <class C, class R>
struct OperationMember<R (C::*)() noexcept> : OperationMember<R (C::*)()> {};
template <class C, class R, class A>
struct OperationMember<R (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct OperationMember<R (C::*)(A) noexcept> : OperationMember<R (C::*)(A)> {};

template <class A>
constexpr OperationArgKind KindOf() {
    if constexpr (std::is_void_v<A>) return OperationArgKind::None;
    else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) return OperationArgKind::Text;
    else if constexpr (std::is_same_v<A, int>) return OperationArgKind::Int;
    else if constexpr (std::is_same_v<A, float>) return OperationArgKind::Float;
    else if constexpr (std::is_same_v<A, Object*>) return OperationArgKind::Object;
    else static_assert(sizeof(A) == 0, "a named operation takes nothing, a text, an int, a float or an Object*");
}

constexpr const char* KindName(OperationArgKind kind) {
    switch (kind) {
        case OperationArgKind::None: return "nothing";
        case OperationArgKind::Text: return "a text";
        case OperationArgKind::Int: return "an int";
        case OperationArgKind::Float: return "a float";
        case OperationArgKind::Object: return "an object";
    }
    return "?";
}

[[noreturn]] inline void WrongReceiver(const std::string& type, const std::string& name, const Component& receiver) {
    throw std::invalid_argument("Operation '" + type + "." + name + "' called on a '" + receiver.Record().name +
                                "', which is not a '" + type + "'");
}
[[noreturn]] inline void WrongArgument(const std::string& type, const std::string& name, OperationArgKind kind) {
    throw std::invalid_argument("Operation '" + type + "." + name + "' takes " + KindName(kind) +
                                " and was given something else");
}

// The argument of the variant's kind, as the member takes it.
template <class A>
decltype(auto) ArgumentAs(const OperationArg& arg, const std::string& type, const std::string& name) {
    using Held = std::conditional_t<std::is_same_v<A, std::string_view>, std::string, A>;
    const Held* held = std::get_if<Held>(&arg);
    if (!held) WrongArgument(type, name, KindOf<A>());
    return *held;
}
}  // namespace detail

template <auto Member, class T = typename detail::OperationMember<decltype(Member)>::Class>
void AddOperation(std::string name) {
    using Traits = detail::OperationMember<decltype(Member)>;
    using Arg = typename Traits::Arg;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the receiver type must have the member");
    static_assert(std::is_base_of_v<Component, T>, "named operations are called on components");
    NamedOperation op;
    op.kind = detail::KindOf<Arg>();
    op.call = [name](Component& c, const OperationArg& arg) {
        T* self = dynamic_cast<T*>(&c);
        if (!self) detail::WrongReceiver(TypeName<T>(), name, c);
        if constexpr (std::is_void_v<Arg>) {
            (self->*Member)();
        } else {
            (self->*Member)(detail::ArgumentAs<Arg>(arg, TypeName<T>(), name));
        }
    };
    RecordOf<T>().operations[std::move(name)] = std::move(op);
}

}  // namespace Engine
