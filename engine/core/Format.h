#pragma once
// Composite formatting that writes the system's own value texts, invariant culture:
//   Format("{0} of {1,4:F1} {{ok}}", 3, 2.25) == "3 of  2.3 {ok}"
// Items are "{index[,alignment][:format]}" (negative alignment pads on the right); "{{" and "}}"
// are literal braces. Numbers take standard formats (F, N, D, G, E, P, X, R with an optional
// precision) and custom patterns of 0 # . , % with quoted or escaped literals and ';' sections.
// Values: bool ("True"/"False"), integers, float and double (shortest round-trip text by default),
// text, enums (by name), and any type with a ToString() member. Ties round half away from zero
// on the exact binary value; custom patterns first read a double to 15 significant digits (a
// float to 7), so "{0:0.00}" of 1.005 is "1.01" while "{0:F2}" is "1.00".
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/EnumNames.h"

namespace Engine {

// A bad composite text or a format that does not fit the value.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class FormatValue;

namespace detail {
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept FormatArg = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                    std::is_convertible_v<const T&, std::string_view> || HasToString<T>;
}  // namespace detail

// One type-erased value of a format call.
class FormatValue {
public:
    enum class Kind { Bool, Signed, Unsigned, Float, Double, Text, Enum };

    FormatValue() : kind_(Kind::Text) {}

    template <class T>
        requires(detail::FormatArg<T> && !std::is_same_v<T, FormatValue>)
    FormatValue(const T& v) {  // NOLINT: implicit on purpose, so values pass straight in
        if constexpr (std::is_same_v<T, bool>) {
            kind_ = Kind::Bool;
            int_ = v ? 1 : 0;
        } else if constexpr (std::is_same_v<T, char>) {
            kind_ = Kind::Text;
            text_.assign(1, v);
        } else if constexpr (std::is_integral_v<T>) {
            bytes_ = static_cast<int>(sizeof(T));
            if constexpr (std::is_signed_v<T>) {
                kind_ = Kind::Signed;
                int_ = static_cast<std::int64_t>(v);
            } else {
                kind_ = Kind::Unsigned;
                uint_ = static_cast<std::uint64_t>(v);
            }
        } else if constexpr (std::is_same_v<T, float>) {
            kind_ = Kind::Float;
            double_ = v;
        } else if constexpr (std::is_floating_point_v<T>) {
            kind_ = Kind::Double;
            double_ = static_cast<double>(v);
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            kind_ = Kind::Enum;
            bytes_ = static_cast<int>(sizeof(U));
            text_ = EnumToString(v);
            if constexpr (std::is_signed_v<U>) int_ = static_cast<std::int64_t>(v);
            else {
                uint_ = static_cast<std::uint64_t>(v);
                unsignedEnum_ = true;
            }
        } else if constexpr (std::is_pointer_v<T>) {
            kind_ = Kind::Text;
            if (v) text_ = v;  // a null text writes nothing
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            kind_ = Kind::Text;
            text_ = std::string_view(v);
        } else {
            kind_ = Kind::Text;
            text_ = v.ToString();
        }
    }

    Kind kind() const { return kind_; }
    // The item text for a format ("" = the plain "{0}" text). Throws FormatError.
    std::string ToText(std::string_view format = {}) const;

private:
    Kind kind_;
    std::int64_t int_ = 0;
    std::uint64_t uint_ = 0;
    double double_ = 0.0;
    int bytes_ = 0;  // width of an integer or enum, for hexadecimal
    bool unsignedEnum_ = false;
    std::string text_;
};

// Formats with a span of values; the variadic Format forwards here.
std::string FormatValues(std::string_view composite, std::span<const FormatValue> args);

template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatValues(composite, {});
    } else {
        const FormatValue values[] = {FormatValue(args)...};
        return FormatValues(composite, values);
    }
}

// The "{0}" text of one value.
inline std::string ToText(const FormatValue& value) { return value.ToText(); }
// The "{0:format}" text of one value.
inline std::string ToText(const FormatValue& value, std::string_view format) { return value.ToText(format); }

}  // namespace Engine
