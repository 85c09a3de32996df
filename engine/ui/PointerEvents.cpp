/*
 * Turns screen points into hover, press and click calls on UI objects. A raycast gathers graphics
 * from screen-space root canvases and sorts them; Move, Down and Up take the front hit, update the
 * state kept per pointer id and send calls through Execute. Hover changes are sent before the
 * press in Down but after the click in Up. The state holds Refs, because objects can die between
 * events.
 */
#include "engine/ui/PointerEvents.h"

#include <algorithm>
#include <map>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// What one pointer carries from event to event: rawPress is the hit itself, press the object that
// will get the up, click the handler that the up must find again for a click.
struct PointerState {
    Ref<GameObject> enter, press, rawPress, click;
    Vector2 pressPosition;
    bool eligibleForClick = false;
};
// Inserting another id into a std::map leaves references to its elements valid, so the `s` held by
// Move, Down and Up survives a handler that drives a new pointer.
std::map<int, PointerState>& Pointers() {
    static auto* m = [] {
        auto* p = new std::map<int, PointerState>();
        ProcessState::Register("Engine.Ui.Pointers", [p] { p->clear(); });
        return p;
    }();
    return *m;
}

GameObject* ParentOf(GameObject* o) {
    Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// An object's graphics come before its children's, and this order becomes the raycast depth. An
// inactive object cuts off its whole subtree.
void Walk(GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    for (Graphic* g : o.GetComponents<Graphic>()) out.push_back(g);
    for (Transform* child : o.transform().children()) Walk(child->gameObject(), out);
}

// A snapshot with raw pointers, so callers build a new one for each send, after updating `s`.
PointerEventData DataFor(const PointerState& s, int id, const Vector2& p, GameObject* current) {
    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.pressPosition = s.pressPosition;
    d.pointerCurrentRaycast = current;
    d.pointerEnter = s.enter.get();
    d.pointerPress = s.press.get();
    d.rawPointerPress = s.rawPress.get();
    d.pointerClick = s.click.get();
    d.eligibleForClick = s.eligibleForClick;
    return d;
}

GameObject* TopHit(const Vector2& p) {
    const auto hits = PointerEvents::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// True when `o` is `of` or an ancestor of it. A null `of` gives false, so moving off everything
// exits the full old chain.
bool InChain(GameObject* o, GameObject* of) {
    for (GameObject* x = of; x; x = ParentOf(x))
        if (x == o) return true;
    return false;
}

// Exit on the old chain below the shared ancestor, enter on the new chain below it.
void Hover(PointerState& s, int id, const Vector2& p, GameObject* hit) {
    GameObject* old = s.enter.get();
    if (old == hit) return;
    std::vector<Ref<GameObject>> exits, enters;
    // Moving from A/B/C to A/D exits C, then B, and enters D; A is in both chains and gets neither
    // call.
    for (GameObject* x = old; x && !InChain(x, hit); x = ParentOf(x)) exits.emplace_back(x);
    for (GameObject* x = hit; x && !InChain(x, old); x = ParentOf(x)) enters.emplace_back(x);
    // Stored before any handler runs, so the data already names the new hit and a nested Move onto
    // the same object returns early.
    s.enter = Ref<GameObject>(hit);
    for (const auto& r : exits) {
        PointerEventData d = DataFor(s, id, p, hit);
        PointerEvents::Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // The list was gathered from the hit upwards; walking it backwards enters ancestors before
    // descendants.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
        PointerEventData d = DataFor(s, id, p, hit);
        PointerEvents::Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}
}  // namespace

std::vector<RaycastResult> PointerEvents::RaycastAll(const Vector2& screenPoint) {
    std::vector<RaycastResult> hits;
    // Runs on across root canvases, so it also settles ties between graphics of different
    // canvases.
    int depth = 0;
    for (Canvas* root : Canvas::AllCanvases()) {
        // Nested canvases are reached by Walk from their root; starting from them too would list
        // their graphics twice.
        if (!root->isRootCanvas() || !root->isScreenSpace()) continue;
        std::vector<Graphic*> graphics;
        Walk(root->gameObject(), graphics);
        for (Graphic* g : graphics) {
            const int d = depth++;
            if (!g->enabled() || !g->raycastTarget) continue;
            if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
            if (!g->ContainsScreenPoint(screenPoint)) continue;
            // Not null here: ContainsScreenPoint has already refused graphics without a canvas.
            Canvas* c = g->canvas();
            RaycastResult r;
            r.gameObject = &g->gameObject();
            r.graphic = g;
            r.canvas = c;
            r.sortingLayer = SortingLayers::IndexOf(c->EffectiveSortingLayerName());
            r.sortingOrder = c->EffectiveSortingOrder();
            r.depth = d;
            r.screenPosition = screenPoint;
            hits.push_back(r);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

void PointerEvents::Move(const Vector2& p, int id) {
    auto& s = Pointers()[id];
    Hover(s, id, p, TopHit(p));
}

void PointerEvents::Down(const Vector2& p, int id) {
    auto& s = Pointers()[id];
    GameObject* hit = TopHit(p);
    Hover(s, id, p, hit);
    s.pressPosition = p;
    s.rawPress = Ref<GameObject>(hit);
    s.click = Ref<GameObject>(GetEventHandler<IPointerClickHandler>(hit));
    s.eligibleForClick = true;
    GameObject* downTarget = GetEventHandler<IPointerDownHandler>(hit);
    // Without a down handler the click handler's object stands in, so Up can still send it
    // IPointerUpHandler.
    s.press = Ref<GameObject>(downTarget ? downTarget : s.click.get());
    PointerEventData d = DataFor(s, id, p, hit);
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void PointerEvents::Up(const Vector2& p, int id) {
    auto& s = Pointers()[id];
    GameObject* hit = TopHit(p);
    {
        PointerEventData d = DataFor(s, id, p, hit);
        Execute<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    GameObject* clickNow = GetEventHandler<IPointerClickHandler>(hit);
    // Compares handlers, not hits: pressing a button's label and releasing on its icon clicks when
    // both lead up to the same handler. The null test stops a release over nothing from matching a
    // press that found no handler.
    if (s.eligibleForClick && s.click.get() && s.click.get() == clickNow) {
        PointerEventData d = DataFor(s, id, p, hit);
        Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // Cleared only after both sends, whose data still describes the press. A second Up without a
    // Down then finds no click to send.
    s.eligibleForClick = false;
    s.press = nullptr;
    s.rawPress = nullptr;
    s.click = nullptr;
    Hover(s, id, p, hit);
}

void PointerEvents::Click(const Vector2& p, int id) {
    Down(p, id);
    Up(p, id);
}

GameObject* PointerEvents::Hovered(int id) {
    // Uses find, so asking about an unknown pointer does not create state for it.
    auto& m = Pointers();
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.enter.get();
}

bool PointerEvents::IsPointerOverGameObject(int id) { return Hovered(id) != nullptr; }

}  // namespace Engine
