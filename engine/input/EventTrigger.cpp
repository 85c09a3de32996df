/*
 * Runs what is registered for a pointer event: for each matching entry, the scene bindings first
 * and then the code listeners. These calls may destroy or disable the trigger or edit its lists,
 * so Raise works on copies and checks its state again between entries.
 */
#include "engine/input/EventTrigger.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

void EventTrigger::Entry::AddListener(Callback call) {
    // An empty callback is ignored, though Add still appends its entry.
    if (call) listeners.push_back({std::move(call), nullptr});
}

void EventTrigger::Entry::AddListener(const Object& owner, Callback call) {
    if (call) listeners.push_back({std::move(call), owner.Life()});
}

void EventTrigger::Entry::DeclareFields(Serial::TableBuilder<Entry>& t) {
    t.Field("eventID", &Entry::eventID).Field("callback", &Entry::callback);
}

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type, Callback call) {
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.AddListener(std::move(call));
    // The reference points into triggers and is good only until that vector reallocates.
    return e;
}

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type, const Object& owner, Callback call) {
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.AddListener(owner, std::move(call));
    return e;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& data) {
    Ref<EventTrigger> self(this);
    // Entries and listeners present now; what the calls add waits for the next event.
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!self.get() || !isActiveAndEnabled() || i >= triggers.size()) return;
        if (triggers[i].eventID != type) continue;
        // Copies, because a call may change the entry's own lists while they are being walked.
        const std::vector<EventBinding> bindings = triggers[i].callback;
        const std::vector<Listener> listeners = triggers[i].listeners;
        InvokeBindings(bindings);
        for (const Listener& l : listeners) {
            // Tested just before each call, so an owner killed by an earlier listener is skipped
            // within the same event.
            if (l.owner && !l.owner->alive.load(std::memory_order_acquire)) continue;
            Log::Guard([&] { l.call(data); });
        }
        if (!self.get() || i >= triggers.size()) return;
        std::erase_if(triggers[i].listeners, [](const Listener& l) {
            return l.owner && !l.owner->alive.load(std::memory_order_acquire);
        });
    }
}

void EventTrigger::DeclareFields(Serial::TableBuilder<EventTrigger>& t) { t.Field("triggers", &EventTrigger::triggers); }

}  // namespace Engine
