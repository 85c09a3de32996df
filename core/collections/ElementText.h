#pragma once
// The ordinary text of a collection element or key: the composite-format "{0}" text for values the
// interpreter knows (numbers, bool, text, enums by member name, types with ToString()), the type's
// name for anything else.
#include <string>

#include "engine/core/Format.h"
#include "engine/core/TypeName.h"

namespace Vankit::Core::detail {

template <class T>
std::string ElementText(const T& value) {
    if constexpr (Engine::detail::FormatArg<T>) return Engine::ToText(Engine::FormatValue(value));
    else return Engine::TypeName<T>();
}

}  // namespace Vankit::Core::detail
