#pragma once
// Where the save store keeps records: scrambled files, or entries of the preferences store.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Vankit::Core {

enum class DataSaveType : std::int32_t { File = 0, Preferences = 1 };

}  // namespace Vankit::Core

ENGINE_ENUM_NAMES(Vankit::Core::DataSaveType, "DataSaveType", {Vankit::Core::DataSaveType::File, "File"},
                  {Vankit::Core::DataSaveType::Preferences, "Preferences"})
