/*
 * Picks a type's short name at compile time through one chain of checks, from built-in types
 * through containers and declared names to the demangled name. Containers and arrays recurse into
 * their element type and append "[]", so nesting shows as repeated brackets. The traits in detail
 * recognise the containers and supply that element type.
 */
#pragma once
// Short type names as the system writes them: "Int32", "Single", "String", "<T>[]",
// a type's declared name (`kTypeName`), an enum's declared name, else the demangled simple name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Engine {

// "ns::Outer::Name<args>" -> "Name"; takes a mangled name from typeid.
std::string DemangledSimpleName(const char* mangledName);

namespace detail {
// Elem exists only in the matching specialisations, so it can be named only in a branch where
// value is already known to be true.
template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type { using Elem = U; };
template <class T> struct IsStdArray : std::false_type {};
template <class U, std::size_t N> struct IsStdArray<std::array<U, N>> : std::true_type { using Elem = U; };
// An inherited kTypeName also satisfies this, so a derived type without its own gets its base's
// name.
template <class T> concept HasTypeName = requires { { T::kTypeName } -> std::convertible_to<std::string_view>; };
}  // namespace detail

// References and outer const are stripped first, so const int& and int give the same name. The
// first matching branch wins. For std::vector<std::array<float, 3>> the vector branch asks for the
// array's name, which is "Single" + "[]", and the result is "Single[][]". A char pointer is
// "String", but a char array such as a literal's type reaches the array branch and gives "Char[]".
template <class T>
std::string TypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return "Boolean";
    else if constexpr (std::is_same_v<U, char>) return "Char";
    else if constexpr (std::is_same_v<U, std::int8_t>) return "SByte";
    else if constexpr (std::is_same_v<U, std::uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<U, std::int16_t>) return "Int16";
    else if constexpr (std::is_same_v<U, std::uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<U, std::int32_t>) return "Int32";
    else if constexpr (std::is_same_v<U, std::uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<U, long long> || std::is_same_v<U, long>) return "Int64";
    else if constexpr (std::is_same_v<U, unsigned long long> || std::is_same_v<U, unsigned long>) return "UInt64";
    else if constexpr (std::is_same_v<U, float>) return "Single";
    else if constexpr (std::is_same_v<U, double>) return "Double";
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                       std::is_same_v<U, const char*> || std::is_same_v<U, char*>) return "String";
    else if constexpr (detail::IsVector<U>::value) return TypeName<typename detail::IsVector<U>::Elem>() + "[]";
    else if constexpr (detail::IsStdArray<U>::value) return TypeName<typename detail::IsStdArray<U>::Elem>() + "[]";
    else if constexpr (std::is_array_v<U>) return TypeName<std::remove_extent_t<U>>() + "[]";
    else if constexpr (detail::HasTypeName<U>) return std::string(U::kTypeName);
    else if constexpr (std::is_enum_v<U> && EnumTable<U>::defined) return std::string(EnumTable<U>::typeName);
    else return DemangledSimpleName(typeid(U).name());
}

}  // namespace Engine
