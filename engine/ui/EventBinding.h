#pragma once
// A call written in scene data: {target object, component type, operation, argument}. The
// operation is a named operation of the component's type record; it gets the argument its kind
// takes (stringArgument, intArgument, floatArgument or objectArgument).
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

struct EventBinding {
    Ref<GameObject> target;
    std::string component;  // type name
    std::string operation;
    std::string stringArgument;
    int intArgument = 0;
    float floatArgument = 0;
    Ref<GameObject> objectArgument;

    static void DeclareFields(Serial::TableBuilder<EventBinding>& t);
};

// Calls each binding in order. A dead target, a missing component or operation logs the error
// "Event binding '<Component>.<operation>' on '<object>' has no receiver" and the rest still run;
// what an operation throws is logged.
void InvokeBindings(const std::vector<EventBinding>& bindings);
// An event that raises an int: operations taking an int get `raised` in place of the binding's
// own argument. False when an operation threw (it is logged; the rest still run).
bool InvokeBindings(const std::vector<EventBinding>& bindings, int raised);

}  // namespace Engine
