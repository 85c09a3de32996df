#pragma once
// The base of every saved record: the time of its last save and a dirty flag.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/IData.h"
#include "engine/serial/Fwd.h"
#include "engine/time/Clock.h"

namespace Vankit::Core {

class DataBase : public IData {
public:
    // Ticks (100 ns units since 0001-01-01 00:00) of the local wall-clock time of the last save;
    // 0 until the first save.
    std::int64_t LastSavedTime = 0;
    // Set by SetDirty; nothing clears it.
    bool IsDirty = false;

    std::string Key() const override = 0;
    void SetLastSavedTime() override;
    std::int64_t GetLastSavedTime() const override;
    virtual void SetDirty();

    // Ticks of a local time in the Clock::LocalNow form, and of the engine clock's local time now.
    static std::int64_t TicksOf(Engine::UtcTime localTime);
    static std::int64_t NowTicks();

    // Keys of the record types whose instance has been cached since the start (or the last reset),
    // in the order they were first cached.
    static const std::vector<std::string>& CachedRecordTypes();
    static void NoteCached(const std::string& key);

    static void DeclareFields(Engine::Serial::TableBuilder<DataBase>& t);
};

}  // namespace Vankit::Core
