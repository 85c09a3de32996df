#pragma once
// Enum-name tables. Declare at global scope, after the enum:
//   ENGINE_ENUM_NAMES(Ns::EColor, "EColor", {Ns::EColor::Red, "Red"}, {Ns::EColor::Blue, "Blue"})
// EnumToString gives the first member name of a value, or its decimal digits when it names none.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

template <class E>
struct EnumTable {
    static constexpr bool defined = false;
};

template <class E>
std::string EnumToString(E value) {
    static_assert(std::is_enum_v<E>);
    if constexpr (EnumTable<E>::defined) {
        for (const auto& [v, name] : EnumTable<E>::entries)
            if (v == value) return std::string(name);
    }
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) return std::to_string(static_cast<long long>(value));
    else return std::to_string(static_cast<unsigned long long>(value));
}

// Reads a member name (exact, or ignoring ASCII case when asked).
template <class E>
std::optional<E> EnumFromString(std::string_view text, bool ignoreCase = false) {
    static_assert(EnumTable<E>::defined, "enum has no name table");
    auto eq = [&](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (ignoreCase) {
                x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
                y = static_cast<char>(std::tolower(static_cast<unsigned char>(y)));
            }
            if (x != y) return false;
        }
        return true;
    };
    for (const auto& [v, name] : EnumTable<E>::entries)
        if (eq(name, text)) return v;
    return std::nullopt;
}

// True when the value names a declared member.
template <class E>
bool EnumIsDefined(E value) {
    if constexpr (EnumTable<E>::defined) {
        for (const auto& [v, name] : EnumTable<E>::entries)
            if (v == value) return true;
    }
    return false;
}

}  // namespace Engine

#define ENGINE_ENUM_NAMES(E, NAME, ...)                                               \
    namespace Engine {                                                                \
    template <>                                                                       \
    struct EnumTable<E> {                                                             \
        static constexpr bool defined = true;                                         \
        static constexpr std::string_view typeName = NAME;                            \
        static constexpr std::pair<E, std::string_view> entries[] = {__VA_ARGS__};    \
    };                                                                                \
    }
