/*
 * Builds the error message for access through a dead Ref from a type name alone, since the object
 * may be gone.
 */
#include "engine/object/Ref.h"

#include "engine/core/TypeName.h"

namespace Engine {

MissingObjectError::MissingObjectError(const std::string& typeName)
    : std::runtime_error("The object of type '" + typeName +
                         "' has been destroyed but you are still trying to access it."),
      type_(typeName) {}

std::string TypeNameFromInfo(const std::type_info& info) { return DemangledSimpleName(info.name()); }

}  // namespace Engine
