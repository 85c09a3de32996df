/*
 * Keeps the process-wide list of active canvases and the sorting layer names, and decides which
 * rects get laid out and when. Activation and deactivation maintain the list, which AllCanvases()
 * filters for the layout passes. The setters refresh the canvas's own rect at once, while
 * UpdateDirtyCanvases() picks up what was only marked dirty. Scale factor and sorting are not
 * cached: each query walks up the Transform parents again, so reparenting or disabling a canvas
 * shows in the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
struct CanvasState {
    std::vector<Ref<Canvas>> active;  // in the order they became active
    std::vector<std::string> layers{"Default", "UI"};
};
// Created on first use and never deleted. A process reset assigns a fresh CanvasState into the
// same object, so the reference stays valid while the list empties and the layers return to their
// defaults.
CanvasState& S() {
    static CanvasState* s = [] {
        auto* state = new CanvasState();
        ProcessState::Register("Engine.Ui.Canvases", [state] { *state = CanvasState{}; });
        return state;
    }();
    return *s;
}
}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    if (auto* r = rectTransform()) r->Refresh(true);
}

// A nested canvas ignores its own scaler and set value. The recursive call goes one level deep,
// since the root found by the loop has no parent. On a root, a scaler result of 0 or less falls
// through to scaleFactor_, and a non-positive scaleFactor_ gives 1, so the result is always above
// 0.
float Canvas::scaleFactor() const {
    if (const Canvas* parent = parentCanvas()) {
        const Canvas* root = parent;
        while (const Canvas* up = root->parentCanvas()) root = up;
        return root->scaleFactor();
    }
    if (const auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const float f = scaler->ComputeScaleFactor();
        if (f > 0) return f;
    }
    return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    if (auto* r = rectTransform()) r->Refresh(true);
}

const Canvas* Canvas::EnabledCanvasOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->alive())
            if (const auto* canvas = detail::CastComponent<const Canvas>(c.get()); canvas && canvas->enabled())
                return canvas;
    return nullptr;
}

// Starts at the parent, so a canvas never finds itself. Disabled canvases are passed over: with A
// above B above C and B disabled, C's parent is A.
const Canvas* Canvas::parentCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = EnabledCanvasOn(t->gameObject())) return c;
    return nullptr;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* up = c->parentCanvas()) c = up;
    return c;
}

// Climbs until a canvas overrides sorting or is a root. The isRootCanvas() test also guarantees
// that parentCanvas() is not null in the recursive call.
const std::string& Canvas::EffectiveSortingLayerName() const {
    if (overrideSorting || isRootCanvas()) return sortingLayerName;
    return parentCanvas()->EffectiveSortingLayerName();
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return parentCanvas()->EffectiveSortingOrder();
}

RectTransform* Canvas::rectTransform() { return gameObject().GetComponent<RectTransform>(); }
const RectTransform* Canvas::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (const auto& ref : S().active)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases())
        if (c->isRootCanvas())
            if (auto* r = c->rectTransform()) r->Refresh(true);
}

void Canvas::UpdateDirtyCanvases() {
    const std::vector<Canvas*> active = AllCanvases();
    // Catches factors that changed without a setter, such as after a screen resize. It runs before
    // the queue is taken so that these rects join this pass. laidOutFactor_ starts at 0, which
    // scaleFactor() never returns, so a screen root not yet laid out always counts as changed.
    for (Canvas* c : active)
        if (c->isScreenSpace() && c->isRootCanvas() && c->scaleFactor() != c->laidOutFactor_)
            if (auto* r = c->rectTransform()) r->MarkDirty();
    std::vector<Ref<RectTransform>> queue = RectTransform::TakeDirtyRects();
    for (const auto& ref : queue) {
        RectTransform* r = ref.get();
        // An entry can be gone or already clean by its turn, for example after the Refresh of an
        // earlier one.
        if (!r || !r->dirty()) continue;
        // A dirty rect above is laid out with its subtree; a rect under no active canvas waits
        // for a setter, as the frame pass only reaches what the canvases hold.
        bool covered = false, reached = false;
        // The walk starts at the rect's own object, because a canvas there counts as reaching it,
        // but the dirty test skips that object or the rect would cover itself. With a dirty panel
        // and a dirty label inside it, the label is skipped and the panel's Refresh handles both,
        // whichever is queued first.
        for (const Transform* t = &r->transform(); t && !covered; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (t != &r->transform())
                if (const auto* up = g.GetComponent<RectTransform>(); up && up->dirty()) covered = true;
            if (!reached)
                if (const auto* c = g.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) reached = true;
        }
        if (covered) continue;
        if (!reached) {
            r->SetClean();
            continue;
        }
        r->Refresh(true);
    }
}

Canvas::Canvas() { detail::BumpLayoutGeneration(); }
Canvas::~Canvas() { detail::BumpLayoutGeneration(); }

void Canvas::OnCreate() {
    Ui::Install();
}

void Canvas::OnActivated() {
    auto& list = S().active;
    // Dropping any old entry first prevents duplicates and moves a reactivated canvas to the end,
    // which keeps the list in activation order. Dead references are pruned along the way.
    std::erase_if(list, [this](const Ref<Canvas>& r) { return !r.get() || r.get() == this; });
    list.emplace_back(this);
    if (auto* r = rectTransform()) r->Refresh(false);
}

void Canvas::OnDeactivated() {
    std::erase_if(S().active, [this](const Ref<Canvas>& r) { return !r.get() || r.get() == this; });
    if (auto* r = rectTransform()) r->MarkDirty();  // a disabled canvas no longer covers the screen
}

void Canvas::DeclareFields(Serial::TableBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("vertexColorAlwaysGammaSpace", &Canvas::vertexColorAlwaysGammaSpace)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor_);
}

void SortingLayers::Set(std::vector<std::string> names) { S().layers = std::move(names); }
const std::vector<std::string>& SortingLayers::Names() { return S().layers; }
// An unknown name gives 0, the same as the first entry: with the default list "UI" gives 1 and
// "Other" gives 0. An empty list also gives 0, so the result is not proof that the name exists.
int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = S().layers;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

}  // namespace Engine
