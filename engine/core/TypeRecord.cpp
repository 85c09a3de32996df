/*
 * Resolves named operations and routines by walking a record's base chain up to null, so the
 * nearest record that has the name wins. The registry maps names to records that other code owns.
 */
#include "engine/core/TypeRecord.h"

#include "engine/core/ProcessState.h"

namespace Engine {

const NamedOperation* TypeRecord::FindOperation(std::string_view op) const {
    for (const TypeRecord* r = this; r; r = r->base) {
        auto it = r->operations.find(op);
        if (it != r->operations.end()) return &it->second;
    }
    return nullptr;
}

const NamedRoutine* TypeRecord::FindRoutine(std::string_view routine) const {
    for (const TypeRecord* r = this; r; r = r->base) {
        auto it = r->routines.find(routine);
        if (it != r->routines.end()) return &it->second;
    }
    return nullptr;
}

bool TypeRecord::IsA(const TypeRecord& other) const {
    for (const TypeRecord* r = this; r; r = r->base)
        if (r == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Main() {
    // The registry is allocated once and not deleted here. The registered callback empties it in
    // place, so references returned earlier stay valid.
    static TypeRegistry* registry = [] {
        auto* r = new TypeRegistry();
        ProcessState::Register("Engine.TypeRegistry", [r] { r->Clear(); });
        return r;
    }();
    return *registry;
}

// Adding a second record under the same name replaces the first. Only the pointer is kept, so a
// record must outlive its entry.
void TypeRegistry::Add(TypeRecord& record) { byName_[record.name] = &record; }

const TypeRecord* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [name, record] : byName_) names.push_back(name);
    return names;
}

void TypeRegistry::Clear() { byName_.clear(); }

}  // namespace Engine
