/*
 * Carries a message from the calling thread to the components of a named object. SendMessage moves
 * its texts into a closure on the main thread queue, so the object is looked up only when the
 * queue runs it. Deliver then goes through the object's components, and Argument converts the text
 * separately for each operation found.
 */
#include "engine/scene/Messages.h"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/TypeRecord.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/MainThreadQueue.h"

namespace Engine {

namespace {
// The whole text must be the number: "12" reads as 12, while "", " 12", "+12" and "12px" give
// nothing, as does a value out of N's range.
template <class N>
std::optional<N> Number(const std::string& text) {
    N value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// False when the text does not read as the operation's number.
bool Argument(OperationArgKind kind, const std::string& text, OperationArg& out) {
    switch (kind) {
        // The text is ignored here, so a message with a text still reaches an operation that takes
        // nothing.
        case OperationArgKind::None: out = std::monostate{}; return true;
        case OperationArgKind::Text: out = text; return true;
        case OperationArgKind::Int:
            if (auto v = Number<int>(text)) out = *v;
            else return false;
            return true;
        case OperationArgKind::Float:
            if (auto v = Number<float>(text)) out = *v;
            else return false;
            return true;
        // The cast selects the variant's Object* alternative, which ArgumentAs in Operations.h
        // looks for by type.
        case OperationArgKind::Object: out = static_cast<Object*>(nullptr); return true;
    }
    return false;
}

void Deliver(const std::string& objectName, const std::string& op, const std::string& text) {
    GameObject* target = World::Main().FindObject(objectName);
    if (!target) {
        Log::Error("SendMessage '" + op + "': no active object named '" + objectName + "'");
        return;
    }
    // The receivers as they are now: one that adds or destroys components changes nobody's turn.
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> receivers;
    // The shared life record outlasts the component, so its flag can be read before the raw
    // pointer is touched.
    for (const auto& c : target->components()) receivers.emplace_back(c.get(), c->Life());
    bool received = false;
    for (const auto& [c, life] : receivers) {
        if (!life->alive.load() || !target->alive()) continue;
        const NamedOperation* named = c->Record().FindOperation(op);
        if (!named || !named->call) continue;
        // Set before the text is converted, so a bad number logs its own error without a second
        // one about a missing receiver.
        received = true;
        OperationArg arg;
        // Converted per receiver, since components may declare the same operation with different
        // kinds: "5" can arrive as a text on one and as an int on another.
        if (!Argument(named->kind, text, arg)) {
            Log::Error("SendMessage '" + op + "' to '" + objectName + "': '" + text + "' is not a number", objectName);
            continue;
        }
        Component* receiver = c;  // a structured binding cannot be captured by every compiler
        Log::Guard([&] { named->call(*receiver, arg); }, [receiver] { return receiver->ObjectName(); });
    }
    if (!received) Log::Error("SendMessage '" + op + "' has no receiver on '" + objectName + "'", objectName);
}
}  // namespace

void SendMessage(std::string objectName, std::string op, std::string text) {
    MainThreadQueue::Main().Post([objectName = std::move(objectName), op = std::move(op), text = std::move(text)] {
        Deliver(objectName, op, text);
    });
}

}  // namespace Engine
