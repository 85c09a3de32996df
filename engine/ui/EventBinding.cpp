/*
 * Runs calls that scene data spells out by name. Both InvokeBindings overloads feed Run, which
 * looks up object, component and operation again on each invocation, so nothing resolved is kept
 * between events. The overloads differ in whether the event's int is handed on and whether the
 * caller learns of a throw.
 */
#include "engine/ui/EventBinding.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

void EventBinding::DeclareFields(Serial::TableBuilder<EventBinding>& t) {
    t.Field("target", &EventBinding::target)
        .Field("component", &EventBinding::component)
        .Field("operation", &EventBinding::operation)
        .Field("stringArgument", &EventBinding::stringArgument)
        .Field("intArgument", &EventBinding::intArgument)
        .Field("floatArgument", &EventBinding::floatArgument)
        .Field("objectArgument", &EventBinding::objectArgument);
}

namespace {
// `raised`: the event's own int value, which operations taking an int receive instead of the
// binding's argument. False when an operation threw.
bool Run(const std::vector<EventBinding>& bindings, const int* raised) {
    const std::vector<EventBinding> calls = bindings;  // a call may change the list
    bool clean = true;
    for (const EventBinding& b : calls) {
        GameObject* o = b.target.get();
        Component* c = o ? o->GetComponentByName(b.component) : nullptr;
        // Null passes down the three lookups, so a dead target, an absent component and an unknown
        // operation all end in the one test of op.
        const NamedOperation* op = c ? c->Record().FindOperation(b.operation) : nullptr;
        if (!op) {
            Log::Error("Event binding '" + b.component + "." + b.operation + "' on '" + (o ? o->name() : "null") +
                       "' has no receiver");
            // Leaves `clean` as it is: the result reports throws, not bindings without a receiver.
            continue;
        }
        OperationArg arg;
        switch (op->kind) {
            case OperationArgKind::Text: arg = b.stringArgument; break;
            // With raised = 7 and intArgument = 3 the operation gets 7; with a null `raised` it
            // gets 3.
            case OperationArgKind::Int: arg = raised ? *raised : b.intArgument; break;
            case OperationArgKind::Float: arg = b.floatArgument; break;
            case OperationArgKind::Object: arg = static_cast<Object*>(b.objectArgument.get()); break;
            case OperationArgKind::None: break;
        }
        if (!Log::Guard([&] { op->call(*c, arg); })) clean = false;
    }
    return clean;
}
}  // namespace

void InvokeBindings(const std::vector<EventBinding>& bindings) { Run(bindings, nullptr); }

bool InvokeBindings(const std::vector<EventBinding>& bindings, int raised) { return Run(bindings, &raised); }

}  // namespace Engine
