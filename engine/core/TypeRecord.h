#pragma once
// Type records: one per component, record, data asset and serialisable struct. A record holds
// the type's simple name, base record, factory, field-table slot, named operations, the
// lifecycle steps the type implements, its execution order and (for components) routines by name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/TypeName.h"

namespace Engine {

class Component;
class Object;
class Routine;

// Lifecycle steps that the frame loop keeps per-step lists for.
enum StepBits : std::uint32_t {
    kStepTick = 1u << 0,
    kStepFixedTick = 1u << 1,
    kStepLateTick = 1u << 2,
    kStepGui = 1u << 3,
    kStepRectSizeChanged = 1u << 4,
    // Physics callbacks, one bit each, so a phase is delivered only to the types that take it.
    kStepTriggerEnter = 1u << 5,
    kStepTriggerStay = 1u << 6,
    kStepTriggerExit = 1u << 7,
    kStepCollisionEnter = 1u << 8,
    kStepCollisionStay = 1u << 9,
    kStepCollisionExit = 1u << 10,
    kStepPhysicsCallbacks = kStepTriggerEnter | kStepTriggerStay | kStepTriggerExit | kStepCollisionEnter |
                            kStepCollisionStay | kStepCollisionExit,  // overrides any of them
};

// The argument of a named operation: nothing, a text, an int, a float or an object.
using OperationArg = std::variant<std::monostate, std::string, int, float, Object*>;

enum class OperationArgKind { None, Text, Int, Float, Object };

struct NamedOperation {
    OperationArgKind kind = OperationArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

struct NamedRoutine {
    OperationArgKind kind = OperationArgKind::None;
    std::function<Routine(Component&, const OperationArg&)> start;
};

struct TypeRecord {
    std::string name;
    const TypeRecord* base = nullptr;
    std::function<std::unique_ptr<Component>()> createComponent;  // components only
    std::shared_ptr<void> fieldTable;                              // filled by the serial layer
    int executionOrder = 0;
    std::uint32_t steps = 0;
    std::map<std::string, NamedOperation, std::less<>> operations;
    std::map<std::string, NamedRoutine, std::less<>> routines;

    // Looks through this record, then its bases.
    const NamedOperation* FindOperation(std::string_view op) const;
    const NamedRoutine* FindRoutine(std::string_view routine) const;
    bool IsA(const TypeRecord& other) const;
};

namespace detail {
template <class T> concept HasExecutionOrder = requires { { T::kExecutionOrder } -> std::convertible_to<int>; };
}

// The record of T, made on first use with the name, order and (for components) the steps.
template <class T>
TypeRecord& RecordOf();

// Name → record lookup (component registry, class-name ids). Filled by Register… calls.
class TypeRegistry {
public:
    static TypeRegistry& Main();
    void Add(TypeRecord& record);
    const TypeRecord* Find(std::string_view name) const;
    // Registered names in order.
    std::vector<std::string> Names() const;
    void Clear();

private:
    std::map<std::string, TypeRecord*, std::less<>> byName_;
};

}  // namespace Engine
