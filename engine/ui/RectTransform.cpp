/*
 * Lays out UI rects: anchors, pivot, size delta and the parent's rect give each rect's size and
 * local position, which are written into the ordinary Transform. Changes that can affect sizes go
 * through Refresh, which walks the subtree, syncs each Transform and raises size events at the
 * end. Changes made on the Transform itself arrive through a hook that marks rects dirty on a
 * process-wide queue, emptied by TakeDirtyRects. Parent and canvas lookups are cached against a
 * global layout generation, so a hierarchy change has to bump it before they are read again.
 */
#include "engine/ui/RectTransform.h"

#include <exception>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
Vector2 Mul(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpV(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// Handlers may add, disable or destroy components, so the targets are copied into Refs first and
// each is checked again just before its call.
void RaiseRectSizeChanged(GameObject& object) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components())
        if (c->alive() && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Log::Guard([c] { c->OnRectSizeChanged(); });
    }
}

namespace {
// Position and scale writes made by the layout itself (the z kept beside a layout write too) are
// not changes to lay out again.
struct LayoutWrite {
    // Saves both flags and clears them; the destructor puts the saved values back, also when the
    // write throws.
    explicit LayoutWrite(Transform& t)
        : t_(t), position_(t.layoutDrivesPosition()), scale_(t.layoutDrivesScale()) {
        t_.SetLayoutDriven(false, false);
    }
    ~LayoutWrite() { t_.SetLayoutDriven(position_, scale_); }
    Transform& t_;
    bool position_, scale_;
};

// Holds Refs because a queued rect may be destroyed before the queue is taken.
struct DirtyState {
    std::vector<Ref<RectTransform>> queue;
};
DirtyState& D() {
    static DirtyState* s = [] {
        auto* state = new DirtyState();
        ProcessState::Register("Engine.Ui.DirtyRects", [state] {
            *state = DirtyState{};
            detail::g_dirtyRectCount = 0;
        });
        return state;
    }();
    return *s;
}

// Told by every Transform that changes parent, and by position and scale writes on rect objects.
void OnTransformChanged(Transform& t, Transform::Change change) {
    // Bumped before the lookups below, since a new parent can change the cached parent rect of any
    // rect that moved with it.
    if (change == Transform::Change::Parent) detail::BumpLayoutGeneration();
    if (auto* r = t.gameObject().GetComponent<RectTransform>()) {
        // A position write snaps back to the layout; scale is the layout's on a screen root only.
        if (change != Transform::Change::Scale || r->IsScreenRoot()) r->MarkDirty();
    } else if (change == Transform::Change::Parent && t.childCount() > 0) {
        // A plain object: the canvases below it may have become nested, or roots.
        for (Canvas* c : Canvas::AllCanvases())
            if (c->transform().IsChildOf(t))
                if (auto* cr = c->rectTransform()) cr->MarkDirty();
    }
}
}  // namespace

// Each constructor installs the same hook, so it is in place once a first rect exists. The bump
// makes rects that cached a different parent answer, null included, look again.
RectTransform::RectTransform() {
    Transform::SetChangedHook(&OnTransformChanged);
    detail::BumpLayoutGeneration();
}

// SetClean gives back this rect's share of the dirty count; the bump keeps children from using
// their cached pointer to it.
RectTransform::~RectTransform() {
    SetClean();
    detail::BumpLayoutGeneration();
}

// The flag keeps repeated marks from queueing the rect again. SetClean does not remove the queue
// entry, so a rect cleaned and marked anew can be in the queue twice, and whoever takes the queue
// must expect stale and repeated entries.
void RectTransform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    D().queue.emplace_back(this);
    ++detail::g_dirtyRectCount;
}

void RectTransform::SetClean() {
    if (!dirty_) return;
    dirty_ = false;
    if (detail::g_dirtyRectCount > 0) --detail::g_dirtyRectCount;  // a process reset may have dropped the count
}

// Hands over the entries only. The dirty flags and the count stay until SetClean runs on each
// rect.
std::vector<Ref<RectTransform>> RectTransform::TakeDirtyRects() {
    std::vector<Ref<RectTransform>> out = std::move(D().queue);
    D().queue.clear();
    return out;
}

const RectTransform* RectTransform::parentRect() const {
    // The generation is compared first: a destroyed parent has bumped it, so alive() is not called
    // on a freed pointer. Null is cached as well.
    if (parentGen_ != detail::g_layoutGeneration || (parentRect_ && !parentRect_->alive())) {
        const Transform* p = transform().parent();
        parentRect_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
        parentLife_ = parentRect_ ? parentRect_->Life().get() : nullptr;
        parentGen_ = detail::g_layoutGeneration;
    }
    return parentRect_;
}

const Canvas* RectTransform::OwnCanvas() const {
    // Null is a cached answer here too, so a canvas added later is seen only after the generation
    // moves.
    if (canvasGen_ != detail::g_layoutGeneration || (canvas_ && !canvas_->alive())) {
        canvas_ = gameObject().GetComponent<Canvas>();
        canvasGen_ = detail::g_layoutGeneration;
    }
    return canvas_;
}

// Only the canvas pointer is cached. Its enabled state, mode and root status are read on each
// call, so switching one of them takes effect at once.
const Canvas* RectTransform::ScreenRootCanvas() const {
    const Canvas* c = OwnCanvas();
    return c && c->enabled() && c->isScreenSpace() && c->isRootCanvas() ? c : nullptr;
}

bool RectTransform::IsScreenRoot() const { return ScreenRootCanvas() != nullptr; }

Rect RectTransform::RectIn(const Rect* parent, const Canvas* screenRoot) const {
    if (screenRoot) {
        const float f = screenRoot->scaleFactor();
        const float w = static_cast<float>(Screen::width()) / f, h = static_cast<float>(Screen::height()) / f;
        return {-w / 2, -h / 2, w, h};
    }
    const Vector2 parentSize = parent ? parent->size() : Vector2{};
    const Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Recurses upwards until a screen root or a rect without a parent rect; nothing is stored, so the
// result does not depend on Transforms being in sync.
Rect RectTransform::rect() const {
    if (const Canvas* root = ScreenRootCanvas()) return RectIn(nullptr, root);
    const RectTransform* p = parentRect();
    if (!p) return RectIn(nullptr, nullptr);
    const Rect pr = p->rect();
    return RectIn(&pr, nullptr);
}

// The pivot picks the spot between the anchors. For a parent running from -100 with width 200,
// anchors 0 and 1 and pivot 0.25 give -50.
Vector2 RectTransform::AnchorPointIn(const Rect* parent) const {
    if (!parent) return {};
    return parent->min() + Mul(parent->size(), LerpV(anchorMin_, anchorMax_, pivot_));
}

// The layout decides x and y only; z is read back from the Transform and kept. A screen root sits
// at the centre of the screen in pixels.
Vector3 RectTransform::LayoutLocalPositionIn(const Rect* parent, const Canvas* screenRoot) const {
    const float z = OwnTransform().localPosition().z;
    if (screenRoot) return {Screen::width() / 2.0f, Screen::height() / 2.0f, z};
    const Vector2 xy = AnchorPointIn(parent) + anchoredPosition_;
    return {xy.x, xy.y, z};
}

Vector3 RectTransform::LayoutLocalPosition() const {
    if (const Canvas* root = ScreenRootCanvas()) return LayoutLocalPositionIn(nullptr, root);
    const RectTransform* p = parentRect();
    if (!p) return LayoutLocalPositionIn(nullptr, nullptr);
    const Rect pr = p->rect();
    return LayoutLocalPositionIn(&pr, nullptr);
}

// Climbs from this rect, applying scale, rotation, then position at each level, with positions
// computed from the layout instead of read from rect Transforms. A screen root ends the climb, so
// whatever is above it has no effect: at factor 2 on a 1920x1080 screen, (10, 0) in the root's
// space becomes (980, 540).
Vector3 RectTransform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* r = t == &transform() ? this : t->gameObject().GetComponent<RectTransform>();
        if (const Canvas* c = r ? r->ScreenRootCanvas() : nullptr) {
            const float f = c->scaleFactor();
            return {Screen::width() / 2.0f + p.x * f, Screen::height() / 2.0f + p.y * f, p.z * f};
        }
        const Vector3 lp = r ? r->LayoutLocalPosition() : t->localPosition();
        p = lp + t->localRotation() * Vector3::Scale(t->localScale(), p);
    }
    return p;
}

// Collects the levels on the way up, then undoes them from the top down, reversing TransformPoint.
// The screen root is left out of the chain because its scale and centring are undone separately.
Vector3 RectTransform::InverseTransformPoint(const Vector3& world) const {
    std::vector<const Transform*> chain;
    const RectTransform* screenRoot = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        if (r && r->IsScreenRoot()) {
            screenRoot = r;
            break;
        }
        chain.push_back(t);
    }
    // A zero scale has no inverse; the axis becomes 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vector3 p = world;
    if (screenRoot) {
        const float f = screenRoot->ScreenRootCanvas()->scaleFactor();
        p = {div(p.x - Screen::width() / 2.0f, f), div(p.y - Screen::height() / 2.0f, f), div(p.z, f)};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        const RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        const Vector3 lp = r ? r->LayoutLocalPosition() : t->localPosition();
        // Position, rotation and scale come off in the opposite order to the one TransformPoint
        // applies them in.
        const Vector3 q = Quaternion::Inverse(t->localRotation()) * (p - lp);
        const Vector3& s = t->localScale();
        p = {div(q.x, s.x), div(q.y, s.y), div(q.z, s.z)};
    }
    return p;
}

// `d` is the distance to the goal in the rect's own space. Its own scale and rotation turn that
// into the parent's space, in which anchoredPosition is measured. The z part goes to the
// Transform, as the layout has no z of its own.
void RectTransform::SetWorldPosition(const Vector3& world) {
    const Vector3 d = InverseTransformPoint(world);
    const Vector3 shift = transform().localRotation() * Vector3::Scale(transform().localScale(), d);
    Vector3 lp = transform().localPosition();
    lp.z += shift.z;
    {
        LayoutWrite write(transform());
        transform().SetLocalPosition(lp);
    }
    SetAnchoredPosition(anchoredPosition_ + Vector2(shift.x, shift.y));
}

// Goes round the rect from bottom left to top left, top right and bottom right. Neighbours in the
// array share an edge, which Graphic's hit test needs.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[i];
}

// Equal values are not filtered out: each call lays out the whole subtree again.
void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Changed(true);
}
// The size stays the same, but the rect's minimum moves relative to the pivot, and children are
// placed from it, so they need a new layout too.
void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    Changed(true);
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Changed(true);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Vector3 lp = transform().localPosition();
    lp.z = v.z;
    {
        LayoutWrite write(transform());
        transform().SetLocalPosition(lp);
    }
    SetAnchoredPosition({v.x, v.y});
}

// With anchoredPosition 10, sizeDelta 40 and pivot 0.5, offsetMin is -10 and offsetMax 30.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vector2::one - pivot_); }

// Moves one corner and holds the other. From the numbers above, setting 0 gives d = 10, sizeDelta
// 30 and anchoredPosition 15, and offsetMax is still 30.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Mul(d, Vector2::one - pivot_);
    Changed(true);
}
// Here offsetMin holds: the position gains d times the pivot, just what the larger sizeDelta takes
// off again.
void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Mul(d, pivot_);
    Changed(true);
}

const Vector3& RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vector3& s) { transform().SetLocalScale(s); }  // a screen root is re-synced

// Solves RectIn's size formula for sizeDelta: width 120 in a parent 200 wide with an anchor span
// of 0.5 needs 20. Without a parent rect, sizeDelta becomes the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    if (axis == Axis::Horizontal) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    Changed(true);
}

void RectTransform::SetParent(Transform* parent) {
    // The hook bumps the layout generation on a parent change, so the Refresh that follows finds
    // the new parent rect.
    transform().SetParent(parent, false);
    Refresh(true);
}

void RectTransform::SyncTransformIn(const Rect* parent, const Canvas* screenRoot) {
    laidHasParent_ = parent != nullptr;
    laidAnchor_ = AnchorPointIn(parent);
    laidScreenRoot_ = screenRoot != nullptr;
    laidGen_ = detail::g_layoutGeneration;
    // The layout's own writes are no changes to lay out again (LayoutWrite, inline: this runs for
    // every tweened anchored position).
    Transform& t = OwnTransform();
    const bool position = t.layoutDrivesPosition(), scale = t.layoutDrivesScale();
    t.SetLayoutDriven(false, false);
    t.SetLocalPosition(LayoutLocalPositionIn(parent, screenRoot));
    if (screenRoot) {
        // The factor becomes the root's scale, so children can be laid out in canvas units, and it
        // is noted on the canvas as the one last laid out.
        const float f = screenRoot->scaleFactor();
        t.SetLocalScale({f, f, f});
        const_cast<Canvas*>(screenRoot)->laidOutFactor_ = f;
    }
    // Scale belongs to the layout on a screen root only.
    if (live_) t.SetLayoutDriven(true, screenRoot != nullptr);
    else t.SetLayoutDriven(position, scale);
}

void RectTransform::SyncTransform() {
    if (const Canvas* root = ScreenRootCanvas()) return SyncTransformIn(nullptr, root);
    const RectTransform* p = parentRect();
    if (!p) return SyncTransformIn(nullptr, nullptr);
    const Rect pr = p->rect();
    SyncTransformIn(&pr, nullptr);
}

// A move alone changes neither this rect nor its children's local positions, so one Transform
// write is enough. Anything that may alter the rect goes through the subtree.
void RectTransform::Changed(bool sizes) {
    if (!sizes) {
        SyncTransform();
        return;
    }
    Refresh(true);
}

// Depth first, each rect laid out from its parent's rect (computed once, passed down).
void RectTransform::Collect(std::vector<RectTransform*>& changed, bool raise) {
    // A Transform still to visit. Below an object without a RectTransform the parent index is -1,
    // which agrees with parentRect() giving null there.
    struct Item {
        Transform* t;
        std::ptrdiff_t parent;  // index of the parent's rect in `rects`, or -1
    };
    std::vector<Rect> rects;
    std::vector<Item> pending;
    auto visit = [&](RectTransform& r, const Rect* parent) {
        const Canvas* root = r.ScreenRootCanvas();
        // A screen root takes its rect from the screen, so the parent's rect is withheld from it.
        r.SyncTransformIn(root ? nullptr : parent, root);
        const Rect mine = r.RectIn(root ? nullptr : parent, root);
        if (r.live_) {
            const Vector2 size = mine.size();
            // The first pass over a live rect only records its size, as there is no earlier one to
            // compare with. With `raise` false the size is still recorded, and later passes
            // compare against it.
            if (r.tracked_ && raise && !size.Equals(r.lastSize_)) changed.push_back(&r);
            r.lastSize_ = size;
            r.tracked_ = true;
        }
        r.SetClean();
        rects.push_back(mine);
        const auto slot = static_cast<std::ptrdiff_t>(rects.size() - 1);
        const auto& kids = r.transform().children();
        // Pushed in reverse so that the stack hands the first child back first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back({*it, slot});
    };
    {
        // The walk starts in the middle of a hierarchy, so the rect above it has to be computed
        // here.
        const RectTransform* p = ScreenRootCanvas() ? nullptr : parentRect();
        if (p) {
            const Rect pr = p->rect();
            visit(*this, &pr);
        } else {
            visit(*this, nullptr);
        }
    }
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        if (auto* r = item.t->gameObject().GetComponent<RectTransform>()) {
            if (item.parent >= 0) {
                // Copied so that the pointer given to visit does not point into the vector visit
                // appends to.
                const Rect pr = rects[static_cast<std::size_t>(item.parent)];
                visit(*r, &pr);
            } else {
                visit(*r, nullptr);
            }
            continue;
        }
        const auto& kids = item.t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back({*it, -1});
    }
}

// Layout finishes for the whole subtree before the first event, so handlers see final rects. The
// raw pointers become Refs before any handler runs, because one handler may destroy an object
// still waiting for its event.
void RectTransform::Refresh(bool raise) {
    std::vector<RectTransform*> changed;
    Collect(changed, raise);
    std::vector<Ref<GameObject>> objects;
    for (RectTransform* r : changed) objects.emplace_back(&r->gameObject());
    for (const auto& o : objects)
        if (GameObject* g = o.get(); g && g->activeInHierarchy() && !g->isTemplate()) RaiseRectSizeChanged(*g);
}

void RectTransform::OnCreate() {
    // Set before Refresh: only live rects record their size and turn on the layout-driven flags.
    live_ = true;
    Refresh(false);  // from here on the layout drives the Transform
}

// Reading fills the members without the setters and so without a layout pass; the values reach the
// Transform at the next sync.
void RectTransform::DeclareFields(Serial::TableBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace Engine
