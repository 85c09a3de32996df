/*
 * Stamps records with their save time and keeps one process-wide list of the record types cached
 * so far. Data<T> adds to that list through NoteCached, and a process state reset empties it.
 */
#include "core/data/DataBase.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

namespace {
// Built on first use and never deleted, so the reset callback's pointer and the references
// CachedRecordTypes hands out stay valid.
std::vector<std::string>& Cached() {
    static std::vector<std::string>* cached = [] {
        auto* v = new std::vector<std::string>();
        Engine::ProcessState::Register("Vankit.Data.CachedRecordTypes", [v] { v->clear(); });
        return v;
    }();
    return *cached;
}
}  // namespace

void DataBase::SetLastSavedTime() { LastSavedTime = NowTicks(); }

std::int64_t DataBase::GetLastSavedTime() const { return LastSavedTime; }

void DataBase::SetDirty() { IsDirty = true; }

std::int64_t DataBase::TicksOf(Engine::UtcTime localTime) { return Engine::ToTicks(localTime); }

std::int64_t DataBase::NowTicks() { return Engine::LocalNowTicks(); }

const std::vector<std::string>& DataBase::CachedRecordTypes() { return Cached(); }

void DataBase::NoteCached(const std::string& key) {
    auto& v = Cached();
    // Keeps first-cached order without duplicates: noting A, B, A leaves A, B.
    if (std::find(v.begin(), v.end(), key) == v.end()) v.push_back(key);
}

void DataBase::DeclareFields(Engine::Serial::TableBuilder<DataBase>& t) {
    t.Field("LastSavedTime", &DataBase::LastSavedTime).Field("IsDirty", &DataBase::IsDirty);
}

}  // namespace Vankit::Core
