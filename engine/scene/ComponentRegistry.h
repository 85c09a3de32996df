#pragma once
// Registration of component and data types with their field tables.
//
//   Engine::RegisterComponent<Health>(registry);           // a component, base Component
//   Engine::RegisterComponent<Boss, Enemy>(registry);      // base Enemy (register Enemy first)
//   Engine::RegisterType<LevelTable>(registry);            // a data asset type
//
// Registration fills RecordOf<T>(): the field table (TableOf<T>() when T declares fields, else its
// base's table, else an empty one) in `fieldTable`, the base record, and adds the record to the
// registry under its name. A type's table chains to its base's table when the base has one and T's
// DeclareFields did not name a base itself. The binding (table plus the typed casts the serial
// layer needs) is kept per record and survives process resets, like the records themselves.
// Main thread only.
#include <memory>
#include <type_traits>

#include "engine/core/TypeRecord.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldBinding.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

namespace detail {
void Bind(const FieldBinding& binding);

template <class T>
const Serial::FieldTable& EmptyTable() {
    static const Serial::FieldTable* table = [] {
        auto* t = new Serial::FieldTable();
        t->typeName = TypeName<T>();
        return t;
    }();
    return *table;
}

// The binding of a base type: its registered one, else one made from its own DeclareFields.
template <class B>
const FieldBinding* BaseBinding() {
    if (const FieldBinding* b = FieldsOf(RecordOf<B>())) return b;
    if constexpr (Serial::HasFieldTable<B>) {
        FieldBinding b;
        b.record = &RecordOf<B>();
        b.table = &Serial::TableOf<B>();
        if constexpr (std::is_base_of_v<Component, B>)
            b.componentFields = [](Component& c) -> void* { return static_cast<B*>(&c); };
        else
            b.dataFields = [](void* p) -> void* { return p; };
        Bind(b);
        return FieldsOf(RecordOf<B>());
    }
    return nullptr;
}

// Chains a table that names no base to the base's table (tables are built once, before use).
inline void ChainToBase(const Serial::FieldTable& table, const FieldBinding* base) {
    if (!table.base && base && base->table != &table && !base->table->members.empty())
        const_cast<Serial::FieldTable&>(table).base = base->table;
}

inline void PublishTable(TypeRecord& record, const Serial::FieldTable* table) {
    record.fieldTable = std::shared_ptr<void>(const_cast<Serial::FieldTable*>(table), [](void*) {});
}
}  // namespace detail

template <class T, class Base = Component>
void RegisterComponent(TypeRegistry& registry) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterComponent takes a component type");
    static_assert(std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, T>);
    TypeRecord& record = RecordOf<T>();
    FieldBinding b;
    b.record = &record;
    const FieldBinding* base = nullptr;
    if constexpr (!std::is_same_v<Base, Component>) {
        record.base = &RecordOf<Base>();
        base = detail::BaseBinding<Base>();
    }
    if constexpr (Serial::HasFieldTable<T>) {
        b.table = &Serial::TableOf<T>();
        detail::ChainToBase(*b.table, base);
        b.componentFields = [](Component& c) -> void* { return static_cast<T*>(&c); };
    } else {
        if (base) {
            b.table = base->table;
            b.componentFields = base->componentFields;
        } else {
            b.table = &detail::EmptyTable<T>();
            b.componentFields = [](Component& c) -> void* { return static_cast<T*>(&c); };
        }
    }
    detail::PublishTable(record, b.table);
    detail::Bind(b);
    registry.Add(record);
}

template <class T, class Base = void>
void RegisterType(TypeRegistry& registry) {
    static_assert(!std::is_base_of_v<Component, T>, "components register with RegisterComponent");
    static_assert(std::is_default_constructible_v<T>);
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>);
    TypeRecord& record = RecordOf<T>();
    FieldBinding b;
    b.record = &record;
    const FieldBinding* base = nullptr;
    if constexpr (!std::is_void_v<Base>) {
        record.base = &RecordOf<Base>();
        base = detail::BaseBinding<Base>();
    }
    b.createData = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    if constexpr (Serial::HasFieldTable<T>) {
        b.table = &Serial::TableOf<T>();
        detail::ChainToBase(*b.table, base);
        b.dataFields = [](void* p) -> void* { return p; };
    } else {
        if (base) {
            b.table = base->table;
            if constexpr (!std::is_void_v<Base>)
                b.dataFields = [](void* p) -> void* {
                    return FieldsOf(RecordOf<Base>())->dataFields(static_cast<Base*>(static_cast<T*>(p)));
                };
        } else {
            b.table = &detail::EmptyTable<T>();
            b.dataFields = [](void* p) -> void* { return p; };
        }
    }
    b.upcast = [](const std::shared_ptr<void>& p, const TypeRecord& target) -> std::shared_ptr<void> {
        if (&target == &RecordOf<T>()) return p;
        if constexpr (!std::is_void_v<Base>) {
            std::shared_ptr<void> asBase = std::static_pointer_cast<Base>(std::static_pointer_cast<T>(p));
            if (&target == &RecordOf<Base>()) return asBase;
            const FieldBinding* bb = FieldsOf(RecordOf<Base>());
            if (bb && bb->upcast) return bb->upcast(asBase, target);
        }
        return nullptr;
    };
    detail::PublishTable(record, b.table);
    detail::Bind(b);
    registry.Add(record);
}

}  // namespace Engine
