#pragma once
// What the save store needs of a record.
#include <cstdint>
#include <string>

namespace Vankit::Core {

class IData {
public:
    virtual ~IData() = default;
    // The record's key: its type name, also its file and entry name.
    virtual std::string Key() const = 0;
    // Stamps the current local time (ticks) as the time of the last save.
    virtual void SetLastSavedTime() = 0;
    virtual std::int64_t GetLastSavedTime() const = 0;
};

}  // namespace Vankit::Core
