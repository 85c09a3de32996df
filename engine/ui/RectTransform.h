#pragma once
// The layout rectangle of a UI object, beside the object's Transform. Its rectangle follows the
// parent's: size = parent size * (anchorMax - anchorMin) + sizeDelta, and the pivot sits at
// anchoredPosition from the anchor point (the anchors' point under the pivot). The root rect of a
// screen-space canvas covers the screen: its size is the screen size / the canvas scale factor.
//
// World space of screen-space canvases is in screen pixels (x right, y up from the bottom-left);
// a world-space canvas composes the Transforms above it. Every write keeps the Transform's
// local x, y (and, for a screen-space root, its position and scale) in step with the layout.
// A write that changes sizes raises OnRectSizeChanged on the active, enabled components of each
// object of the subtree whose rect size changed, after the whole subtree is updated.
// Changes made around the setters (re-parenting or moving through the Transform, scaler fields,
// enabling canvases) mark the rect dirty; the UI's frame pass lays out only dirty subtrees.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

namespace detail {
// Bumped when a canvas or rect is made or freed and when any Transform changes parent.
inline std::uint64_t g_layoutGeneration = 1;
// Rects marked dirty and not yet laid out (read by every anchored write).
inline std::size_t g_dirtyRectCount = 0;
}  // namespace detail

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // anchoredPosition with the Transform's local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Through the Transform.
    const Vector3& localScale() const;
    void SetLocalScale(const Vector3& s);

    // In local space: the pivot is the origin.
    Rect rect() const;
    // Keeps the anchors and makes the rect `size` long on the axis (sizeDelta adjusts).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Local point (relative to the pivot) to world space.
    Vector3 TransformPoint(const Vector3& local) const;
    // World point to local space (relative to the pivot); a zero scale axis maps to 0.
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // The pivot in world space.
    Vector3 worldPosition() const { return TransformPoint(Vector3::zero); }
    // Moves the pivot to a world point (through anchoredPosition and the Transform's local z).
    void SetWorldPosition(const Vector3& world);
    // Local position the layout gives the Transform (z is the Transform's).
    Vector3 LayoutLocalPosition() const;

    // The RectTransform of the parent object; null when the parent has none.
    const RectTransform* parentRect() const;
    // True for the root rect of an enabled screen-space canvas.
    bool IsScreenRoot() const;
    // Re-parents (world position not kept: the layout decides) and refreshes the subtree.
    void SetParent(Transform* parent);

    // Brings the Transforms of the subtree in step with the layout; with `raise`, the objects
    // whose rect size changed since the previous refresh get OnRectSizeChanged.
    void Refresh(bool raise = true);
    // Queues the subtree for the next frame pass (Canvas::UpdateDirtyCanvases).
    void MarkDirty();
    bool dirty() const { return dirty_; }

    RectTransform();
    ~RectTransform() override;
    void OnCreate() override;
    static void DeclareFields(Serial::TableBuilder<RectTransform>& t);

private:
    friend class Canvas;
    static std::vector<Ref<RectTransform>> TakeDirtyRects();
    // The enabled screen-space root canvas on this object, or null.
    const Canvas* ScreenRootCanvas() const;
    const Canvas* OwnCanvas() const;
    // rect() and LayoutLocalPosition() given the parent's rect (null: no parent rect) and the
    // object's screen root canvas (ScreenRootCanvas(), looked up once by the caller).
    Rect RectIn(const Rect* parent, const Canvas* screenRoot) const;
    Vector3 LayoutLocalPositionIn(const Rect* parent, const Canvas* screenRoot) const;
    // The parent rect's point under the pivot (zero without a parent rect).
    Vector2 AnchorPointIn(const Rect* parent) const;
    void SyncTransform();
    void SyncTransformIn(const Rect* parent, const Canvas* screenRoot);
    // An anchored-position write placed against the parent's rect of the last layout; false
    // when that layout may be stale (see laid*_).
    bool SyncPositionFromLastLayout();
    // Whether parentRect() would still return parentRect_, and so laidHasParent_ still holds.
    bool LaidParentHolds() const;
    void SetClean();
    // transform(), kept: the object's Transform never changes.
    Transform& OwnTransform() {
        if (!transform_) transform_ = &transform();
        return *transform_;
    }
    const Transform& OwnTransform() const { return transform_ ? *transform_ : transform(); }
    void Changed(bool sizes);
    void Collect(std::vector<RectTransform*>& changed, bool raise);

    // What an anchored-position write reads, together (see SyncPositionFromLastLayout).
    Vector2 anchoredPosition_;
    // The anchor point of the last layout: the parent rect's point under the pivot (zero without
    // a parent rect), valid while the layout generation is laidGen_ and no rect waits for the
    // frame pass.
    Vector2 laidAnchor_;
    std::uint64_t laidGen_ = 0;
    Transform* transform_ = nullptr;  // transform(), kept: the object's Transform never changes
    // Looked up again when a canvas, a rect or a parent changes anywhere (a generation count);
    // parentLife_ is parentRect_'s liveness record.
    mutable const RectTransform* parentRect_ = nullptr;
    mutable const ObjectLife* parentLife_ = nullptr;
    mutable std::uint64_t parentGen_ = 0;
    bool live_ = false;  // OnCreate ran: size changes are tracked and raised
    // Whether the last layout saw a parent rect and whether it was a screen root.
    bool laidHasParent_ = false;
    bool laidScreenRoot_ = false;
    bool dirty_ = false;  // queued for the frame pass
    bool tracked_ = false;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 lastSize_;
    mutable const Canvas* canvas_ = nullptr;
    mutable std::uint64_t canvasGen_ = 0;
};

namespace detail {
inline void BumpLayoutGeneration() { ++g_layoutGeneration; }
}

inline bool RectTransform::LaidParentHolds() const {
    if (parentGen_ == laidGen_ && (!parentLife_ || parentLife_->alive.load(std::memory_order_acquire)))
        return laidHasParent_ == (parentRect_ != nullptr);
    return laidHasParent_ == (parentRect() != nullptr);
}

// SyncTransformIn(laid parent, no screen root) without its records of the layout, which stay as
// they are: only the position is written. A screen root's place does not follow its anchored
// position; a rect waiting for the frame pass (here or anywhere above) or a change of structure
// makes the last layout stale. The parent rect may have been destroyed since (its record tells at
// once, the generation only once it is freed).
inline bool RectTransform::SyncPositionFromLastLayout() {
    if (laidGen_ != detail::g_layoutGeneration || laidScreenRoot_ || detail::g_dirtyRectCount != 0) return false;
    if (!LaidParentHolds()) return false;
    Transform& t = OwnTransform();
    const bool position = t.layoutDrivesPosition(), scale = t.layoutDrivesScale();
    const Vector2 xy = laidAnchor_ + anchoredPosition_;
    t.SetLayoutDriven(false, false);
    t.SetLocalPosition({xy.x, xy.y, t.localPosition().z});
    if (live_) t.SetLayoutDriven(true, false);
    else t.SetLayoutDriven(position, scale);
    return true;
}

inline void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    if (!SyncPositionFromLastLayout()) SyncTransform();
}

// Sends OnRectSizeChanged to the live, active and enabled components of `object`, catching and
// logging what they throw.
void RaiseRectSizeChanged(GameObject& object);

}  // namespace Engine
