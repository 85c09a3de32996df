#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace Engine {

namespace {
// Type-level facts, like the records: never reset.
std::map<const TypeRecord*, FieldBinding>& Bindings() {
    static auto* bindings = new std::map<const TypeRecord*, FieldBinding>();
    return *bindings;
}
}  // namespace

const FieldBinding* FieldsOf(const TypeRecord& record) {
    auto& all = Bindings();
    auto it = all.find(&record);
    return it == all.end() ? nullptr : &it->second;
}

namespace detail {
void Bind(const FieldBinding& binding) { Bindings()[binding.record] = binding; }
}  // namespace detail

}  // namespace Engine
