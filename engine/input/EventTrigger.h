#pragma once
// A list of entries, each an event kind and what to call when the UI pointer raises it on this
// object: the bindings scene data gives, then the listeners code adds. The pointer events come
// from PointerEvents (tests, touches, input scripts). Entries run in list order; an entry added
// while an event is being handled is first called by the next event. Listeners may be bound to
// an owner object and are skipped once it is dead.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/EventBinding.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "EventTrigger";

    using Callback = std::function<void(PointerEventData&)>;
    struct Listener {
        Callback call;
        std::shared_ptr<ObjectLife> owner;  // null: unbound
    };
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::vector<EventBinding> callback;  // from scene data
        std::vector<Listener> listeners;     // added by code; not written to scene data

        // Adds a listener; with an owner it is skipped and dropped once the owner is dead.
        void AddListener(Callback call);
        void AddListener(const Object& owner, Callback call);
        static void DeclareFields(Serial::TableBuilder<Entry>& t);
    };

    std::vector<Entry> triggers;

    // Appends an entry for `type` with one listener.
    Entry& Add(EventTriggerType type, Callback call);
    Entry& Add(EventTriggerType type, const Object& owner, Callback call);

    void OnPointerEnter(PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }

    static void DeclareFields(Serial::TableBuilder<EventTrigger>& t);

private:
    void Raise(EventTriggerType type, PointerEventData& data);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::EventTriggerType, "EventTriggerType",
                  {Engine::EventTriggerType::PointerEnter, "PointerEnter"},
                  {Engine::EventTriggerType::PointerExit, "PointerExit"},
                  {Engine::EventTriggerType::PointerDown, "PointerDown"},
                  {Engine::EventTriggerType::PointerUp, "PointerUp"},
                  {Engine::EventTriggerType::PointerClick, "PointerClick"})
