#pragma once
// Pointer events over the UI. Tests and input scripts drive them with screen points (pixels,
// y up). A raycast collects the raycast-target graphics under the point on active screen-space
// canvases, skipping those under a canvas group that does not block raycasts, and orders them
// topmost first: higher sorting layer, then higher sorting order, then later in draw order
// (depth-first over the hierarchy). Events go to the topmost hit: each event to every active,
// enabled component implementing its handler interface on the first object, from the hit
// upwards, that has one.
//
// Down: enter/exit for the hovered change, then IPointerDownHandler; the pressed object is the
// down handler's object (else the click handler's). Up: IPointerUpHandler on the pressed object,
// then IPointerClickHandler when the click handler under the pointer is the one found at the down.
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class Canvas;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    GameObject* pointerCurrentRaycast = nullptr;  // the topmost hit, null over nothing
    GameObject* pointerEnter = nullptr;           // the hovered hit
    GameObject* pointerPress = nullptr;           // the object that took the down
    GameObject* rawPointerPress = nullptr;        // the hit at the down
    GameObject* pointerClick = nullptr;           // the click handler found at the down
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the graphic's nearest canvas
    int sortingLayer = 0;      // index in SortingLayers
    int sortingOrder = 0;
    int depth = 0;             // draw order: later is drawn above
    Vector2 screenPosition;
};

class PointerEvents {
public:
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    // Hover only: enter/exit.
    static void Move(const Vector2& screenPoint, int pointerId = 0);
    static void Down(const Vector2& screenPoint, int pointerId = 0);
    static void Up(const Vector2& screenPoint, int pointerId = 0);
    // Down then Up at the same point.
    static void Click(const Vector2& screenPoint, int pointerId = 0);
    // The hovered hit of the pointer (null over nothing).
    static GameObject* Hovered(int pointerId = 0);
    // True while the pointer is over any raycast target.
    static bool IsPointerOverGameObject(int pointerId = 0);

    // The first object from `object` upwards with an active, enabled component that is an H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object);
    // Calls fn on each active, enabled H of `object`; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* object, F fn);
};

template <class H>
GameObject* PointerEvents::GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (const auto& c : o->components())
            if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

template <class H, class F>
bool PointerEvents::Execute(GameObject* object, F fn) {
    if (!object || !object->alive()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Log::Guard([&] { fn(*dynamic_cast<H*>(c)); });
    }
    return !targets.empty();
}

}  // namespace Engine
