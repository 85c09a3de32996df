#pragma once
// A registered type's field table with the typed casts the serial layer needs (filled by
// RegisterComponent / RegisterType in engine/scene/ComponentRegistry.h), for code that reads and
// writes registered types without registering any.
#include <memory>

#include "engine/serial/Fwd.h"

namespace Engine {

class Component;
struct TypeRecord;

struct FieldBinding {
    const TypeRecord* record = nullptr;
    const Serial::FieldTable* table = nullptr;  // never null once bound
    // Components: the object the table reads and writes, from the component.
    void* (*componentFields)(Component&) = nullptr;
    // Data types: a new value with its defaults, held as the registered type.
    std::shared_ptr<void> (*createData)() = nullptr;
    // Data types: the object the table reads and writes, from a pointer to the registered type.
    void* (*dataFields)(void*) = nullptr;
    // Data types: a value of the registered type seen as `target` (the type or one of its
    // registered bases); null when it is not one.
    std::shared_ptr<void> (*upcast)(const std::shared_ptr<void>&, const TypeRecord& target) = nullptr;
};

// Null for a record that was never registered through RegisterComponent / RegisterType.
const FieldBinding* FieldsOf(const TypeRecord& record);

}  // namespace Engine
