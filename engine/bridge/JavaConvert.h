#pragma once
// C++ values to and from Java values. Arguments: bool, int, long / long long, float, double,
// text (std::string, string_view, const char*), std::vector<int>, std::vector<long long> (or
// <long>), JavaObject, std::shared_ptr<P> with P a JavaProxy, nullptr. Results: the same types,
// void, or JavaValue itself. Other types do not compile (a short is not a Java int here).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/bridge/JavaValue.h"

namespace Engine {

class JavaObject;
class JavaProxy;

namespace detail {

// Wraps an engine-side proxy as a Java object implementing its interface.
JavaRef ProxyObject(std::shared_ptr<JavaProxy> proxy);

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Elem = T; };
template <class> inline constexpr bool kUnsupported = false;

template <class T>
JavaValue ToJava(T&& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, JavaValue>) return v;
    else if constexpr (std::is_same_v<U, bool>) return JavaValue(v);
    else if constexpr (std::is_same_v<U, int>) return JavaValue(v);
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return JavaValue(static_cast<long long>(v));
    else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) return JavaValue(v);
    else if constexpr (std::is_same_v<U, std::nullptr_t>) return JavaValue::Null();
    else if constexpr (std::is_convertible_v<const U&, std::string_view>) return JavaValue(std::string(std::string_view(v)));
    else if constexpr (std::is_same_v<U, std::vector<int>> || std::is_same_v<U, std::vector<long long>>) return JavaValue(U(v));
    else if constexpr (std::is_same_v<U, std::vector<long>>) return JavaValue(std::vector<long long>(v.begin(), v.end()));
    else if constexpr (std::is_same_v<U, JavaObject>) return JavaValue(v.Instance());
    else if constexpr (IsSharedPtr<U>::value) {
        static_assert(std::is_base_of_v<JavaProxy, typename IsSharedPtr<U>::Elem>,
                      "only proxies (std::shared_ptr<JavaProxy subclass>) pass as shared pointers");
        return JavaValue(ProxyObject(v));
    } else static_assert(kUnsupported<U>, "this type does not cross the Java bridge");
}

// The Java kind a result type reads; nullopt for void and JavaValue (anything goes).
template <class R>
constexpr std::optional<JavaKind> KindOf() {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<U> || std::is_same_v<U, JavaValue>) return std::nullopt;
    else if constexpr (std::is_same_v<U, bool>) return JavaKind::Boolean;
    else if constexpr (std::is_same_v<U, int>) return JavaKind::Int;
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return JavaKind::Long;
    else if constexpr (std::is_same_v<U, float>) return JavaKind::Float;
    else if constexpr (std::is_same_v<U, double>) return JavaKind::Double;
    else if constexpr (std::is_same_v<U, std::string>) return JavaKind::String;
    else if constexpr (std::is_same_v<U, std::vector<int>>) return JavaKind::IntArray;
    else if constexpr (std::is_same_v<U, std::vector<long long>> || std::is_same_v<U, std::vector<long>>) return JavaKind::LongArray;
    else if constexpr (std::is_same_v<U, JavaObject>) return JavaKind::Object;
    else static_assert(kUnsupported<U>, "this type does not cross the Java bridge");
}

template <class R>
R FromJava(JavaValue&& v) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<U>) return;
    else if constexpr (std::is_same_v<U, JavaValue>) return std::move(v);
    else if constexpr (std::is_same_v<U, bool>) return v.AsBoolean();
    else if constexpr (std::is_same_v<U, int>) return v.AsInt();
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return static_cast<U>(v.AsLong());
    else if constexpr (std::is_same_v<U, float>) return v.AsFloat();
    else if constexpr (std::is_same_v<U, double>) return v.AsDouble();
    else if constexpr (std::is_same_v<U, std::string>) return v.AsString();
    else if constexpr (std::is_same_v<U, std::vector<int>>) return v.AsIntArray();
    else if constexpr (std::is_same_v<U, std::vector<long long>>) return v.AsLongArray();
    else if constexpr (std::is_same_v<U, std::vector<long>>) return U(v.AsLongArray().begin(), v.AsLongArray().end());
    else if constexpr (std::is_same_v<U, JavaObject>) return U::FromRef(v.AsObject());
    else static_assert(kUnsupported<U>, "this type does not cross the Java bridge");
}

}  // namespace detail
}  // namespace Engine
